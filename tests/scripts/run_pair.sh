#!/usr/bin/env bash
# Two games at once against the same server, each with a data folder of its own (two
# phones), each playing its script; the pair holds when both do. The scripts meet
# through what each waits for on its screen. Run under with_server.sh, which names
# the data folder; each game's output is printed as it comes, marked with its side.
#   run_pair.sh GAME [GAME OPTIONS...] SCRIPT_A SCRIPT_B
set -uo pipefail
game=${1:?game}
shift
[ $# -ge 2 ] || { echo "two scripts are needed" >&2; exit 2; }
a=${*: -2:1}
b=${*: -1}
options=("${@:1:$#-2}")
base=${DF_DATA_DIR:?run this under with_server.sh}
pids=()
for side in a b; do
  mkdir -p "$base/$side"
  # Both phones trust the server's authority, found beside the server's data.
  ln -sfn "$base/server" "$base/$side/server"
  script=$a
  [ "$side" = b ] && script=$b
  DF_DATA_DIR="$base/$side" DF_KEY_DIR="$base/$side/keys" "$game" "${options[@]}" --script "$script" \
    > >(sed -u "s/^/[$side] /") 2>&1 &
  pids+=($!)
done
code=0
for i in 0 1; do
  wait "${pids[i]}" || code=1
done
exit $code
