# The newcomer's entry points: `make run` and `make test`.
BUILD      ?= build
BUILD_RUN  ?= build-run
BUILD_SAN  ?= build-sanitize
BUILD_FUZZ ?= build-fuzz
# How long `make fuzz` runs each fuzzing target, in seconds.
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# The project's own builds: warnings are errors, tests and benchmarks built.
OWN_BUILD  := -DTARVIK_WERROR=ON -DBUILD_TESTING=ON -DTARVIK_BUILD_BENCH=ON

.PHONY: deps deps-run build program run test test-sanitize fuzz bench format tidy install clean

# What the checks need as well as the program (scripts/install-deps).
deps:
	./scripts/install-deps test

deps-run:
	./scripts/install-deps run

# The whole project: the program, its tests and its benchmarks.
build: deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(OWN_BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, in a build of its own: no tests, no benchmarks, and
# nothing of the test tier needed.
program: deps-run
	cmake -S . -B $(BUILD_RUN) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBUILD_TESTING=OFF -DTARVIK_BUILD_BENCH=OFF
	cmake --build $(BUILD_RUN) -j $(JOBS) --target tarvik

run: program
	./scripts/prepare-demo
	cd demo && ../$(BUILD_RUN)/src/app/tarvik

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

# Formats the sources with .clang-format (scripts/format --check only looks).
format: deps
	./scripts/format

# clang-tidy with .clang-tidy over src/, from the compile commands of $(BUILD).
tidy: build
	BUILD=$(BUILD) ./scripts/tidy

install: program
	cmake --install $(BUILD_RUN)

clean:
	rm -rf $(BUILD) $(BUILD_RUN) $(BUILD_SAN) $(BUILD_FUZZ) build-release
