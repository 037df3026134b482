#!/usr/bin/env bash
# Two games against one fresh server (with_server.sh), each playing its own script at
# once: ann's and bob's side of a tournament whose seed (tournament_match/cup.json)
# starts it soon after the server, and ann's look at a bracket cup of seven others and
# a double elimination of four. Both scripts must hold, then ann's game opened again.
#   tournament_match.sh SERVER GAME SIZE SHOTS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--games" ]; then
  game=$2 size=$3
  ca="$DF_DATA_DIR/server/tls/ca.pem"
  curl -fsS --cacert "$ca" --data-urlencode "userName=bob" --data-urlencode "password=pw-bob-1" \
    --data-urlencode "confirmPassword=pw-bob-1" --data-urlencode "countryOfRecidence=Kenya" \
    "$DF_SERVER_URL/api/auth/registerWithTavrim" >/dev/null
  # Seven more players sign up for the bracket cup (its third tournament) and the arena
  # (its fourth) through the server's own routes: a quarter-final round with a bye, its
  # later rounds to be played; the arena's first round of neighbours in the standings.
  for bot in cat dan eve fay gus hal ivy; do
    curl -fsS --cacert "$ca" --data-urlencode "userName=$bot" --data-urlencode "password=pw-$bot-1" \
      --data-urlencode "confirmPassword=pw-$bot-1" --data-urlencode "countryOfRecidence=Kenya" \
      "$DF_SERVER_URL/api/auth/registerWithTavrim" >/dev/null
    token=$(curl -fsS --cacert "$ca" -H "Content-Type: application/json" \
      -d "{\"userName\":\"$bot\",\"password\":\"pw-$bot-1\",\"loginType\":\"mobile\"}" \
      "$DF_SERVER_URL/api/auth/loginwithTavrin" | python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["token"])')
    # The first four also fill the double elimination (its fifth), whose rounds their absence ends.
    ids="3 4"
    case $bot in cat | dan | eve | fay) ids="3 4 5" ;; esac
    for id in $ids; do
      curl -fsS --cacert "$ca" -X POST -H "Authorization: Bearer $token" "$DF_SERVER_URL/tournaments/$id/signup" | grep -q '"status":true'
    done
  done
  pids=()
  for who in ann bob; do
    mkdir -p "$DF_DATA_DIR/$who"
    ln -s "$DF_DATA_DIR/server" "$DF_DATA_DIR/$who/server"
    DF_DATA_DIR="$DF_DATA_DIR/$who" DF_KEY_DIR="$DF_DATA_DIR/$who/keys" \
      "$game" --headless --size "$size" --script "$here/tournament_match/$who.script" >"$who.log" 2>&1 &
    pids+=($!)
  done
  code=0
  for i in 0 1; do
    wait "${pids[$i]}" || { code=1; echo "== the game of side $i failed:"; tail -40 "$([ $i = 0 ] && echo ann || echo bob).log"; }
  done
  # ann's game closed during the final's replay: opened again, it brings her back to that hub.
  if [ $code = 0 ]; then
    DF_DATA_DIR="$DF_DATA_DIR/ann" DF_KEY_DIR="$DF_DATA_DIR/ann/keys" \
      "$game" --headless --size "$size" --script "$here/tournament_match/ann.next.script" >ann.next.log 2>&1 ||
      { code=1; echo "== ann's game opened again failed:"; tail -40 ann.next.log; }
  fi
  # The match ran out: the room service ended the game as a time-out (each result page said so).
  if [ $code = 0 ] && ! grep -q "reached its deadline at step [0-9]* (a time-out)" "$DF_DATA_DIR/server.log"; then
    echo "the room service did not end the match as a time-out"
    code=1
  fi
  # Each played the final on the ticket his sign-up paid for: held, never bought again.
  for who in ann bob; do
    if [ $code = 0 ] && ! grep -q "PlayTournament: tournament-1$" "$who.log"; then
      echo "$who played the final without the tournament's ticket"
      code=1
    fi
    if [ $code = 0 ] && grep -q "purchase the match" "$who.log"; then
      echo "$who was asked to buy a ticket he held"
      code=1
    fi
  done
  # Each player is reminded of each tournament he signed up for five times, once.
  for who in ann bob; do
    for id in 1 2; do
      n=$(grep -c "notification [0-9]* on $id due .*: Tournament is About to Begin!" "$who.log" || true)
      if [ $code = 0 ] && [ "$n" != 5 ]; then
        echo "$who was reminded of tournament $id $n times, not 5"
        code=1
      fi
    done
  done
  exit $code
fi
server=${1:?server} game=${2:?game} size=${3:?size} shots=${4:?shots}
mkdir -p "$shots"
export DF_TOURNAMENTS_FILE="$here/tournament_match/cup.json"
cd "$shots"
exec bash "$here/with_server.sh" --player ann pw-ann-1 "$server" bash "$here/tournament_match.sh" --games "$game" "$size" "$here/tournament_match/bob.script"
