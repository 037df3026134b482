#!/usr/bin/env bash
# Runs the game: in a window when a display is present; without one, a match
# against the bot played headless by the match runner (arguments go to the game).
set -euo pipefail
bin=build/release/bin
have_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }
if [ -x "$bin/discfootball" ] && { have_display || [ "$#" -gt 0 ]; }; then
  exec "$bin/discfootball" "$@"
elif [ -x "$bin/discfootball-sim" ]; then
  echo "run: no display - playing a match against the bot headless (discfootball-sim)" >&2
  exec "$bin/discfootball-sim"
else
  echo "run: no game executable was built" >&2
  exit 1
fi
