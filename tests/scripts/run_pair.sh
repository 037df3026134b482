#!/usr/bin/env bash
# Two or three games at once against the same server, each with a data folder of its
# own (phones), each playing its script; the set holds when every one does. The scripts
# meet through what each waits for on its screen. Run under with_server.sh, which names
# the data folder; each game's output is printed as it comes, marked with its side
# (a, b, c in the order of the scripts). A side's script X.script that holds is followed
# by X.next.script when there is one: that phone's next start, with the same data folder
# (a game closed in the middle of something and opened again), started "# start-after:
# SECONDS" of real time later when it says so (the phone stayed closed that long).
#   run_pair.sh GAME [GAME OPTIONS...] SCRIPT_A SCRIPT_B [SCRIPT_C]
set -uo pipefail
game=${1:?game}
shift
# The scripts are the trailing words that name .script files.
scripts=()
while [ $# -gt 0 ] && [[ ${*: -1} == *.script ]]; do
  scripts=("${*: -1}" "${scripts[@]}")
  set -- "${@:1:$#-1}"
done
[ ${#scripts[@]} -ge 2 ] && [ ${#scripts[@]} -le 3 ] || { echo "two or three scripts are needed" >&2; exit 2; }
options=("$@")
base=${DF_DATA_DIR:?run this under with_server.sh}
sides=(a b c)
pids=()
for i in "${!scripts[@]}"; do
  side=${sides[i]}
  mkdir -p "$base/$side"
  # Every phone trusts the server's authority, found beside the server's data.
  ln -sfn "$base/server" "$base/$side/server"
  next_start=${scripts[i]%.script}.next.script
  (
    DF_DATA_DIR="$base/$side" DF_KEY_DIR="$base/$side/keys" "$game" "${options[@]}" --script "${scripts[i]}" || exit 1
    [ -f "$next_start" ] || exit 0
    sleep "$(sed -n 's/^# start-after: \([0-9]*\)$/\1/p' "$next_start" | head -n 1 | grep . || echo 0)"
    echo "next start: $next_start"
    DF_DATA_DIR="$base/$side" DF_KEY_DIR="$base/$side/keys" "$game" "${options[@]}" --script "$next_start"
  ) > >(sed -u "s/^/[$side] /") 2>&1 &
  pids+=($!)
done
code=0
for pid in "${pids[@]}"; do
  wait "$pid" || code=1
done
exit $code
