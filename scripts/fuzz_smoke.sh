#!/usr/bin/env bash
# Runs each fuzz target (fuzz_*) for a short while; any crash fails the run.
set -euo pipefail
shopt -s nullglob
secs="${1:-20}"
for f in build/fuzz/bin/fuzz_*; do
  name=$(basename "$f")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/corpus/${name#fuzz_}"
  dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  echo "== $name for ${secs}s"
  "$f" -max_total_time="$secs" -print_final_stats=1 "${dirs[@]}" 2>&1 | tail -n 5
  [ "${PIPESTATUS[0]}" = 0 ] || { echo "fuzz: $name failed" >&2; exit 1; }
done
