# Two commands on a fresh Debian machine:
#   make run    installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every test,
#               plain and under AddressSanitizer + UndefinedBehaviorSanitizer
JOBS := $(shell nproc)

.PHONY: run test deps-run deps-test build build-asan unit unit-asan

run: deps-run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j$(JOBS) --target rockhail
	./build/game/rockhail

test: deps-test unit unit-asan

deps-run:
	tools/install-deps.sh run

deps-test:
	tools/install-deps.sh test

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j$(JOBS)

unit: build
	cd build && ctest --output-on-failure -j$(JOBS)

build-asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRH_SANITIZE=ON
	cmake --build build-asan -j$(JOBS)

unit-asan: build-asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)
