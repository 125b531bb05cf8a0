# The two commands: `make run` starts the program, `make test` runs every test.
# Both install the Debian packages they need first (scripts/install-deps.sh): `make run`
# only what building and running takes, `make test` the test tools as well.
# `make install` (PREFIX, default /usr/local; DESTDIR honoured) and `make package` (a .deb).
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
PREFIX ?= /usr/local

.PHONY: run test bench fuzz deps test-deps configure build install package clean

deps:
	@bash scripts/install-deps.sh run

test-deps:
	@bash scripts/install-deps.sh test

# Tests and benchmarks are built when their frameworks are installed (always after `make test`).
configure = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(1) >/dev/null

build: deps
	@$(call configure)
	@cmake --build $(BUILD)

run: build
	@bash scripts/run.sh $(BUILD)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	@cd $(BUILD) && cpack -G DEB

test: test-deps
	@$(call configure,-DVANTORA_TESTS=ON -DVANTORA_BENCH=ON)
	@cmake --build $(BUILD)
	@cd $(BUILD) && ctest --output-on-failure -j2
	@$(MAKE) --no-print-directory fuzz

fuzz: test-deps
	@bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: test-deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build-bench
	@bash scripts/bench.sh build-bench

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) build-bench
