# The two set-up commands are `make run` and `make test`; the rest are for
# developers. Every build goes through CMake and Ninja. Each command first has
# scripts/prerequisites install what it needs (see scripts/prerequisites.list).

BUILD        ?= build
ASAN_BUILD   ?= build-asan
BENCH_BUILD  ?= build-bench
WERROR       ?= OFF
CMAKE_FLAGS  ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRINO_WERROR=$(WERROR)
# The compiler of the sanitizer build; CI uses clang there, g++ for the rest.
SANITIZE_CXX ?=
JOBS         ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
PREREQ       := scripts/prerequisites

.PHONY: run test test-sanitize bench fuzz deb format format-check clean

# Started from here, the program finds the data files the build placed beside it.
run:
	@$(PREREQ) run
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target tavrino
	./$(BUILD)/tavrino

# Configured again each time: a build tree set up by `make run` before
# GoogleTest was installed then gains its tests.
test:
	@$(PREREQ) test
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD)
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	@$(PREREQ) test
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRINO_SANITIZE=ON \
		-DTAVRINO_WERROR=$(WERROR) $(if $(SANITIZE_CXX),-DCMAKE_CXX_COMPILER=$(SANITIZE_CXX))
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure --no-tests=error -j $(JOBS)

bench:
	@$(PREREQ) bench
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRINO_BENCH=ON -DTAVRINO_TESTS=OFF
	cmake --build $(BENCH_BUILD)
	$(BENCH_BUILD)/bench/tavrino_bench

fuzz:
	@$(PREREQ) fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh

# Every C++ source in the project's clang-format style (.clang-format).
SOURCES = $(shell git ls-files '*.cpp' '*.h')

format:
	clang-format -i $(SOURCES)

format-check:
	@$(PREREQ) ci
	clang-format --dry-run --Werror $(SOURCES)

# A Debian package, installed under /usr, in $(DEB_BUILD); lintian must find
# no error in it (its warnings are printed).
DEB_BUILD ?= build-deb
deb:
	@$(PREREQ) deb
	cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DTAVRINO_TESTS=OFF
	cmake --build $(DEB_BUILD)
	cd $(DEB_BUILD) && cpack -G DEB
	lintian --fail-on error $(DEB_BUILD)/tavrino_*.deb
	@ls $(DEB_BUILD)/*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(DEB_BUILD) build-fuzz
