#!/usr/bin/env bash
# Runs the game: the windowed client when it is built, else the headless match runner.
set -euo pipefail
bin=build/release/bin
if [ -x "$bin/discfootball" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export SDL_VIDEODRIVER=offscreen
  fi
  exec "$bin/discfootball" "$@"
elif [ -x "$bin/discfootball-sim" ]; then
  exec "$bin/discfootball-sim" "$@"
else
  echo "run: no game executable was built" >&2
  exit 1
fi
