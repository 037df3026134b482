# The two everyday commands: `make run` (play) and `make test` (check everything).
SHELL := /bin/bash
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all release deps run test test-clang bench fuzz fuzz-smoke clean

all: release

deps:
	bash scripts/deps.sh

release:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: deps release
	bash scripts/run.sh $(ARGS)

test: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

test-clang: deps
	cmake --preset clang >/dev/null
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang

bench: deps release
	bash scripts/bench.sh

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

fuzz-smoke: fuzz
	bash scripts/fuzz_smoke.sh $(or $(SECONDS_EACH),20)

clean:
	rm -rf build
