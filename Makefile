# The newcomer's entry points: `make run` and `make test`.
BUILD      ?= build
BUILD_SAN  ?= build-sanitize
BUILD_FUZZ ?= build-fuzz
# How long `make fuzz` runs each fuzzing target, in seconds.
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# The project's own builds: warnings are errors, tests and benchmarks built.
OWN_BUILD  := -DTARVIK_WERROR=ON -DBUILD_TESTING=ON -DTARVIK_BUILD_BENCH=ON

.PHONY: deps build run test test-sanitize fuzz bench install clean

deps:
	./scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(OWN_BUILD)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./scripts/prepare-demo $(BUILD)
	cd demo && ../$(BUILD)/src/app/tarvik

test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(BUILD_SAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DTARVIK_SANITIZE=ON $(OWN_BUILD)
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The libFuzzer targets (fuzz/), built with clang in a configuration of their
# own, each run for FUZZ_SECONDS from its seed corpus (scripts/run-fuzz).
fuzz: deps
	cmake -S . -B $(BUILD_FUZZ) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DTARVIK_FUZZ=ON -DTARVIK_WERROR=ON -DBUILD_TESTING=OFF -DTARVIK_BUILD_BENCH=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzzers
	./scripts/run-fuzz $(BUILD_FUZZ) $(FUZZ_SECONDS)

bench: build
	./scripts/run-bench $(BUILD)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) build-release
