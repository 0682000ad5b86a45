# The two set-up commands are `make run` and `make test`; the rest are for
# developers. Every build goes through CMake and Ninja.

BUILD        ?= build
ASAN_BUILD   ?= build-asan
BENCH_BUILD  ?= build-bench
CMAKE_FLAGS  ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
JOBS         ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60

.PHONY: run test test-sanitize bench fuzz prerequisites clean

run: $(BUILD)/build.ninja
	cmake --build $(BUILD) --target tavrino
	./$(BUILD)/tavrino

test: $(BUILD)/build.ninja
	cmake --build $(BUILD)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: prerequisites
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRINO_SANITIZE=ON
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

bench: prerequisites
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRINO_BENCH=ON -DTAVRINO_TESTS=OFF
	cmake --build $(BENCH_BUILD)
	$(BENCH_BUILD)/bench/tavrino_bench

fuzz: prerequisites
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh

$(BUILD)/build.ninja: CMakeLists.txt | prerequisites
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

# Names every missing tool or library with the Debian package that provides it.
prerequisites:
	@missing=""; \
	command -v g++ >/dev/null 2>&1        || missing="$$missing g++"; \
	command -v cmake >/dev/null 2>&1      || missing="$$missing cmake"; \
	command -v ninja >/dev/null 2>&1      || missing="$$missing ninja-build"; \
	command -v pkg-config >/dev/null 2>&1 || missing="$$missing pkg-config"; \
	command -v tmux >/dev/null 2>&1       || missing="$$missing tmux"; \
	pkg-config --exists ncursesw 2>/dev/null || missing="$$missing libncurses-dev"; \
	[ -f /usr/include/gtest/gtest.h ]     || missing="$$missing libgtest-dev"; \
	if [ -n "$$missing" ]; then \
		echo "Missing prerequisites; install them with:"; \
		echo "  apt-get install$$missing"; \
		exit 1; \
	fi

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) build-fuzz
