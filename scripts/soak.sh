#!/usr/bin/env bash
# The soak check: 1,000 seeded matches against the bot per mode on the release
# build, each ending with a result its mode allows and replaying to the same
# checksum. The modes (each in two halves) run side by side.
set -euo pipefail
bin=build/release/bin/soak_matches
count=${SOAK_MATCHES:-1000}
half=$((count / 2))
pids=()
for mode in goaltowin regulartime penalty knockout; do
  "$bin" "$mode" 1 "$half" & pids+=($!)
  "$bin" "$mode" $((half + 1)) $((count - half)) & pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ "$status" = 0 ] && echo "soak: every match ended and replayed" || echo "soak: FAILED"
exit "$status"
