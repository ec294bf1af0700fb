# Two commands on a fresh Debian machine:
#   make run    installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every test: the
#               plain pass in the players' build (Release) with GCC, then under
#               AddressSanitizer + UndefinedBehaviorSanitizer with clang, both
#               with warnings as errors
# and for a system-wide game:
#   make install [PREFIX=/usr/local] [DESTDIR=...]   installs the game
#   make package                                      makes the Debian package
JOBS := $(shell nproc)

.PHONY: run test deps-run deps-test build build-asan unit unit-asan install package
PREFIX ?= /usr/local

run: deps-run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j$(JOBS) --target rockhail
	./build/game/rockhail

test: deps-test unit unit-asan

deps-run:
	tools/install-deps.sh run

deps-test:
	tools/install-deps.sh test

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DRH_WERROR=ON
	cmake --build build -j$(JOBS)

unit: build
	cd build && ctest --output-on-failure -j$(JOBS)

install: deps-run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j$(JOBS) --target rockhail rockhail_data
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# The .deb lands in build/.
package: deps-run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j$(JOBS) --target rockhail rockhail_data
	cd build && cpack -G DEB

build-asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRH_SANITIZE=ON -DRH_WERROR=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-asan -j$(JOBS)

unit-asan: build-asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)
