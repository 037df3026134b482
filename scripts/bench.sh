#!/usr/bin/env bash
# Runs every benchmark executable (bench_*) of the release build.
set -euo pipefail
shopt -s nullglob
found=0
for b in build/release/bin/bench_*; do
  found=1
  echo "== $(basename "$b")"
  "$b"
done
[ "$found" = 1 ] || echo "bench: no benchmarks built"
