# Wraps CMake: `make demo` and `make test` are all a new user needs.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 30
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build test demo install check-asan fuzz bench clean

all: build

# A fresh machine first gets the packages it lacks (scripts/install-deps).
$(BUILD)/CMakeCache.txt:
	scripts/install-deps build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The tests use no network: what they read files with comes from
# scripts/install-deps test, and a test whose reader is missing is skipped
# with the reason.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	./examples/demo.sh $(BUILD)

install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
$(ASAN_BUILD)/CMakeCache.txt:
	scripts/install-deps build
	cmake -S . -B $(ASAN_BUILD) -DHOSHIZU_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)

check-asan: $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_TIME seconds (side by side), clang's libFuzzer
# with ASan and UBSan. Findings land in $(FUZZ_BUILD)/findings/.
$(FUZZ_BUILD)/CMakeCache.txt:
	scripts/install-deps all
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DHOSHIZU_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	./fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_TIME)

# The benchmarks, on a Release build of their own.
$(BENCH_BUILD)/CMakeCache.txt:
	scripts/install-deps all
	cmake -S . -B $(BENCH_BUILD) -DHOSHIZU_BENCH=ON -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

bench: $(BENCH_BUILD)/CMakeCache.txt
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./bench/run_benchmarks.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
