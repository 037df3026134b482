#!/usr/bin/env bash
# Runs every benchmark executable (bench_*) of the release build. One that fails does not
# hide the figures of those after it: the failures are named at the end.
set -uo pipefail
shopt -s nullglob
found=0
failed=()
for b in build/release/bin/bench_*; do
  found=1
  echo "== $(basename "$b")"
  "$b" || failed+=("$(basename "$b")")
done
[ "$found" = 1 ] || { echo "bench: no benchmarks built"; exit 0; }
if [ "${#failed[@]}" -gt 0 ]; then
  echo "bench: failed: ${failed[*]}"
  exit 1
fi
