# The newcomer's entry points: `make run` and `make test`.
BUILD      ?= build
BUILD_SAN  ?= build-sanitize
JOBS       ?= $(shell nproc)
GENERATOR  := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# The project's own builds: warnings are errors, tests and benchmarks built.
OWN_BUILD  := -DTARVIK_WERROR=ON -DBUILD_TESTING=ON -DTARVIK_BUILD_BENCH=ON

.PHONY: deps build run test test-sanitize bench install clean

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

bench: build
	./scripts/run-bench $(BUILD)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) build-release
