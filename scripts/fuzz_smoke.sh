#!/usr/bin/env bash
# Runs every fuzz target (fuzz_*) for a short while, several at once; any
# finding (crash, sanitizer report, leak, time-out) fails the run and leaves its
# reproducer in build/fuzz/findings/<target>/.
#   usage: scripts/fuzz_smoke.sh [SECONDS_EACH] [PARALLEL]
set -euo pipefail
shopt -s nullglob
secs="${1:-20}"
jobs="${2:-${FUZZ_JOBS:-4}}"
targets=(build/fuzz/bin/fuzz_*)
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets built" >&2; exit 1; }

run_one() {
  local f="$1" secs="$2"
  local name corpus seeds findings
  name=$(basename "$f")
  corpus="build/fuzz/corpus/$name"
  findings="build/fuzz/findings/$name"
  seeds="fuzz/corpus/${name#fuzz_}"
  mkdir -p "$corpus" "$findings"
  local dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  # Inputs up to 64 KiB, so that nesting and size limits are reached.
  if "$f" -max_total_time="$secs" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "${dirs[@]}" > "$findings/log.txt" 2>&1; then
    echo "== $name: ok ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$findings/log.txt" | grep -o '[0-9]*$') runs)"
  else
    echo "== $name: FAILED (reproducer and log in $findings/)" >&2
    tail -n 30 "$findings/log.txt" >&2
    return 1
  fi
}
export -f run_one

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$secs"
