# The two everyday commands: `make run` (play) and `make test` (check everything).
SHELL := /bin/bash
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all release deps run test test-whole test-clang bench soak fuzz fuzz-smoke clean

all: release

deps:
	bash scripts/deps.sh

release:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# Only what playing needs: the game, the local services, the headless match runner
# and the asset bundles (no tests, benches or tools).
RUN_TARGETS := discfootball discfootball-server discfootball-sim df_bundles

run: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target $(RUN_TARGETS)
	bash scripts/run.sh $(ARGS)

test: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

# Each test binary once more as a whole, in one process (after `make test`, on its build):
# what one test leaves behind for the next (a handler, a global) shows here.
test-whole: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug-whole

test-clang: deps
	cmake --preset clang >/dev/null
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang

bench: deps release
	bash scripts/bench.sh

# 1,000 seeded matches per mode against the bot on the release build (a few minutes of CPU, run side by side).
soak: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target soak_matches
	bash scripts/soak.sh

# Only the fuzz_* executables (and what they link) are built with the fuzzer's flags.
fuzz: deps
	cmake --preset fuzz >/dev/null
	targets=$$(ninja -C build/fuzz -t targets all | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p' | sort -u); \
	if [ -n "$$targets" ]; then cmake --build --preset fuzz -j $(JOBS) --target $$targets; else echo "fuzz: no targets"; fi

fuzz-smoke: fuzz
	bash scripts/fuzz_smoke.sh $(or $(SECONDS_EACH),20)

clean:
	rm -rf build
