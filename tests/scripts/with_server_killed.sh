#!/usr/bin/env bash
# with_server.sh killed outright, as a time-out does: its server ends with it,
# and the next run removes the folder it left behind.
#   with_server_killed.sh SERVER_BINARY
set -euo pipefail
server=${1:?server binary}
here=$(cd "$(dirname "$0")" && pwd)
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/df_killed.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

# The command notes the run's folder and kills the script that runs it.
"$here/with_server.sh" "$server" bash -c 'echo "$DF_DATA_DIR" >"$TMPDIR/left"; kill -KILL $PPID' || true
left=$(cat "$TMPDIR/left")
[ -d "$left" ] || { echo "the killed run left no folder to look at: $left"; exit 1; }
for _ in $(seq 1 200); do
  pgrep -f -- "--data $left/server" >/dev/null || break
  sleep 0.1
done
if pgrep -f -- "--data $left/server" >/dev/null; then echo "the server outlived the script that started it"; exit 1; fi

"$here/with_server.sh" "$server" true
if [ -d "$left" ]; then echo "the next run did not remove the folder left by the killed one"; exit 1; fi
