# Two commands on a fresh Debian machine:
#   make run    installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every test: the
#               plain pass in the players' build (Release) with GCC, then under
#               AddressSanitizer + UndefinedBehaviorSanitizer with clang, both
#               with warnings as errors, then the audio and sound tests under
#               ThreadSanitizer
# and for a system-wide game:
#   make install [PREFIX=/usr/local] [DESTDIR=...]   installs the game
#   make install-dev [PREFIX=...] [DESTDIR=...]      installs the runtime as a library
#   make package                                      makes the Debian packages
#   make docs                                         the runtime's reference (build/docs/)
JOBS := $(shell nproc)

.PHONY: run test deps-run deps-test build build-asan unit unit-asan build-tsan unit-tsan fuzz \
	install install-dev package docs
PREFIX ?= /usr/local

run: deps-run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j$(JOBS) --target rockhail
	./build/game/rockhail

test: deps-test unit unit-asan unit-tsan

deps-run:
	tools/install-deps.sh run

deps-test:
	tools/install-deps.sh test

# The reference is built too, its warnings errors.
build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DRH_WERROR=ON
	cmake --build build -j$(JOBS)
	cmake --build build --target docs

unit: build
	cd build && ctest --output-on-failure -j$(JOBS)

install: deps-run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j$(JOBS) --target rockhail rockhail_data
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)" --component game

# The runtime for programs of one's own: headers, libraries, CMake package,
# pkg-config files.
LIBRARY_TARGETS := rockhail_runtime_sdl rockhail_runtime_headless rockhail_public_headers rockhail_data
install-dev: deps-run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j$(JOBS) --target $(LIBRARY_TARGETS)
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)" --component dev

# The runtime's reference, from its public headers: build/docs/html/index.html.
docs:
	tools/install-deps.sh docs
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build --target docs

# The .debs land in build/: the game's and the runtime's development package.
package: deps-run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j$(JOBS) --target rockhail $(LIBRARY_TARGETS)
	cd build && cpack -G DEB

# CMake starts a build directory afresh, without the options given, when it
# was made with another spelling of the compiler: the checks below say so
# rather than run the plain build under the sanitizer's name.
build-asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRH_SANITIZE=ON -DRH_WERROR=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	@grep -q '^RH_SANITIZE:BOOL=ON' build-asan/CMakeCache.txt || \
		{ echo "build-asan lost RH_SANITIZE (made before with another compiler): remove it and run again" >&2; exit 1; }
	cmake --build build-asan -j$(JOBS)

unit-asan: build-asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)

# The output's mixer runs on a thread of its own: the tests that share the
# audio state with it, under ThreadSanitizer, in a build of their own.
TSAN_TESTS := platform_audio_tests sdl_audio_tests sound_tests

build-tsan:
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRH_TSAN=ON -DRH_WERROR=ON -DRH_BENCH=OFF
	@grep -q '^RH_TSAN:BOOL=ON' build-tsan/CMakeCache.txt || \
		{ echo "build-tsan lost RH_TSAN (made before with another compiler): remove it and run again" >&2; exit 1; }
	cmake --build build-tsan -j$(JOBS) --target $(TSAN_TESTS)

unit-tsan: build-tsan
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 \
		ctest --output-on-failure -j$(JOBS) -R '^(platform_audio|sdl_audio|sound)_tests$$'

# The fuzzers (clang, libFuzzer), each run in turn for FUZZ_SECONDS under
# libFuzzer's memory limits; e.g. make fuzz FUZZERS=sprite_fuzz FUZZ_SECONDS=600
FUZZERS := bmp_fuzz png_fuzz wav_fuzz sprite_fuzz
FUZZ_SECONDS := 60
FUZZ_LIMITS := -rss_limit_mb=2048 -malloc_limit_mb=64

fuzz:
	tools/install-deps.sh fuzz
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DRH_FUZZ=ON -DRH_TESTS=OFF -DRH_BENCH=OFF
	cmake --build build-fuzz -j$(JOBS) --target $(FUZZERS)
	for f in $(FUZZERS); do \
		build-fuzz/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) $(FUZZ_LIMITS) \
			build-fuzz/fuzz/$${f}_corpus || exit 1; \
	done
