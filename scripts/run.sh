#!/usr/bin/env bash
# Runs the game against the local services: starts discfootball-server in the
# background (data and certificates under the player data folder), waits for
# its health route, runs the game in the "local" environment, and stops the
# server when the game exits. Without a display (and no arguments), a match
# against the bot is played headless by the match runner instead.
#   DF_SERVER_PORT  port of the local server (47100)
#   DF_SERVER_URL   play against another server instead (nothing is started)
set -euo pipefail
bin=build/release/bin
have_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }

if ! { [ -x "$bin/discfootball" ] && { have_display || [ "$#" -gt 0 ]; }; }; then
  if [ -x "$bin/discfootball-sim" ]; then
    echo "run: no display - playing a match against the bot headless (discfootball-sim)" >&2
    exec "$bin/discfootball-sim"
  fi
  echo "run: no game executable was built" >&2
  exit 1
fi

data="${DF_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/discfootball}"
export DF_ENVIRONMENT=local
if [ -n "${DF_SERVER_URL:-}" ]; then
  echo "run: playing against $DF_SERVER_URL" >&2
  exec "$bin/discfootball" "$@"
fi

port="${DF_SERVER_PORT:-47100}"
tls="$data/server/tls"
mkdir -p "$data/server"
"$bin/discfootball-server" --make-local-ca "$tls" >/dev/null
log="$data/server/server.log"
"$bin/discfootball-server" --data "$data/server" --port "$port" \
  --tls-cert "$tls/server.pem" --tls-key "$tls/server.key" >>"$log" 2>&1 &
server_pid=$!
stop_server() { kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; }
trap stop_server EXIT

url="https://127.0.0.1:$port"
for _ in $(seq 1 100); do
  if curl -fsS --cacert "$tls/ca.pem" "$url/health" >/dev/null 2>&1; then break; fi
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "run: the local server did not start; see $log" >&2
    exit 1
  fi
  sleep 0.1
done
echo "run: local server at $url (log: $log)" >&2

export DF_SERVER_URL="$url"
export DF_WORLDTIME_URL="$url/worldtime"
export DF_GEOLOCATION_URL="$url/geolocation"
"$bin/discfootball" "$@"
