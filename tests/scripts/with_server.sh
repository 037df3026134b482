#!/usr/bin/env bash
# Runs a command against a fresh local server: a throwaway data folder (the game's
# and the server's), a certificate authority made for it, the server on a free
# loopback port in the "local" environment. The server is stopped and the folder
# removed when the command ends; the command's exit code is returned. With --stopped
# the server is stopped once it has answered, before the command runs: the game
# finds its services set up but gone (a lost connection). With --player NAME PASSWORD
# that player is registered on the server first (a script that starts at the log-in;
# given again, each is). With --met ONE TWO GAME COUNT the server's records hold COUNT
# finished games of GAME between those two registered players (the games a league
# counts between members), as if they had been played.
# Each --next SCRIPT runs the command again on that script once the one before held,
# with the same data folder: the game's next start. --stop-before-next stops the
# server before those next starts. The text of each "# canary: TEXT" line of the
# script must be in no file of the data folder (the game's, the server's data and its
# log) once the command is done. Each "# server-holds: SQL" line is a query of the
# server's game records that must answer at least one row once the command is done
# (what the phones sent reached the server and was kept).
# A script's "# clock:" and "# league-window:" lines set the server's clock and a friends
# league's daily window (see below).
#   with_server.sh [--stopped] [--player NAME PASSWORD]... [--met ONE TWO GAME COUNT]... [--next SCRIPT]...
#                  [--stop-before-next]
#                  SERVER_BINARY COMMAND... (the command's last word is its script)
set -euo pipefail
stopped=
players=()
met=()
next=()
stop_before_next=
while :; do
  case "${1:-}" in
    --stopped) stopped=1; shift ;;
    --next) next+=("${2:?script}"); shift 2 ;;
    --stop-before-next) stop_before_next=1; shift ;;
    --player) players+=("${2:?name}" "${3:?password}"); shift 3 ;;
    --met) met+=("${2:?player}" "${3:?player}" "${4:?game}" "${5:?count}"); shift 5 ;;
    *) break ;;
  esac
done
server=${1:?server binary}
shift
# A run that was killed outright (a time-out) could not clean up: its folder,
# named after its process, goes once that process is gone.
for left in "${TMPDIR:-/tmp}"/df_script.p*.*; do
  [ -d "$left" ] || continue
  owner=${left##*/df_script.p}
  owner=${owner%%.*}
  case "$owner" in '' | *[!0-9]*) continue ;; esac
  kill -0 "$owner" 2>/dev/null || rm -rf "$left"
done
data=$(mktemp -d "${TMPDIR:-/tmp}/df_script.p$$.XXXXXX")
server_pid=
pusher_pid=
finish() {
  if [ -n "$pusher_pid" ]; then kill -TERM "$pusher_pid" 2>/dev/null || true; wait "$pusher_pid" 2>/dev/null || true; fi
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$data"
}
trap finish EXIT
stop_server() {
  kill -TERM "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=
}
# "# sandbox-code: DIGITS" gives every one-time code the server sends (a script types
# it); "# gallery: FILE" is the picture the gallery picker hands the game (a file the
# script writes, relative to the folder the game runs in).
script_file=${*: -1}
# A script's "# NAME: VALUE" header (nothing when the command is not a script file).
header() {
  if [ -f "$script_file" ]; then sed -n "s/^# $1: //p" "$script_file" | head -n 1; fi
}
sandbox_code=$(header sandbox-code)
if [ -n "$sandbox_code" ]; then export DF_SANDBOX_CODE="$sandbox_code"; fi
# "# party-code: CODE" is the code the first tournament party of the run is given (one
# phone makes it, another types it).
party_code=$(header party-code)
if [ -n "$party_code" ]; then export DF_PARTY_CODE="$party_code"; fi
gallery=$(header gallery)
if [ -n "$gallery" ]; then export DF_GALLERY_IMAGE="$PWD/$gallery"; fi
# "# links-opener: print_link.sh" (a program of this folder) opens the links the game
# hands outside it: that one writes them to the output, where "# output:" lines look
# for them. By default nothing opens.
links_opener=$(header links-opener)
if [ -n "$links_opener" ]; then links_opener="$(cd "$(dirname "$0")" && pwd)/$links_opener"; fi
# "# verification: asked" has the player ask for identity verification the server's
# own way before the game starts (two pictures uploaded, then the request they back),
# so the server holds the account as pending, as after the verification page.
verification=$(header verification)
# "# push: TOPIC|TITLE|BODY" has the operator send that push message once the game's
# device has subscribed to TOPIC (the server logs each subscription).
push=$(header push)
# "# clock: YYYY-MM-DDTHH:MM:SS" starts the server's clock at that UTC time (it runs on
# from there); "# league-window: CARD HH:MM HH:MM" gives that friends league a daily
# window (UTC) its games are played in.
clock=$(header clock)
league_window=$(header league-window)
# "# commentator: NAME" has the operator grant that registered player the right to
# comment watched matches (discfootball-server --grant-commentator) before the game starts.
commentator=$(header commentator)
# "# absent-after: MS" is how long the server lets a match side send nothing before it
# counts as gone (the match's disconnect rules): for a script whose subject is not
# presence, so that a loaded machine's pauses are not taken for lost connections.
# "# tournaments: FILE" (a file of this folder) is the server's tournament seed in place of
# content/server's; "# signed-up: ID" signs every registered player up for tournament ID
# by the server's own route before the game starts (a tournament that starts soon).
tournaments=$(header tournaments)
if [ -n "$tournaments" ]; then export DF_TOURNAMENTS_FILE="$(cd "$(dirname "$0")" && pwd)/$tournaments"; fi
signed_up=$(header signed-up)
server_args=()
absent_after=$(header absent-after)
if [ -n "$absent_after" ]; then server_args+=(--absent-after "$absent_after"); fi
if [ -n "$clock" ]; then server_args+=(--clock "$clock"); fi
tls="$data/server/tls"
"$server" --make-local-ca "$tls" >/dev/null
# The operator's key is made for this run; only this script knows it.
push_key="$data/server/push.key"
head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$push_key"
: >"$data/server.out"
# The server ends with this script, however it ends (setpriv: a signal when its parent dies).
setpriv --pdeathsig TERM "$server" --data "$data/server" --port 0 --no-sync --tls-cert "$tls/server.pem" --tls-key "$tls/server.key" \
  --push-operator-key-file "$push_key" ${server_args[@]+"${server_args[@]}"} >"$data/server.out" 2>"$data/server.log" &
server_pid=$!
url=
for _ in $(seq 1 100); do
  url=$(sed -n 's/^discfootball-server listening on \(https:\/\/127\.0\.0\.1:[0-9]*\).*/\1/p' "$data/server.out")
  [ -n "$url" ] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then cat "$data/server.log" >&2; echo "the server did not start" >&2; exit 1; fi
  sleep 0.1
done
[ -n "$url" ] || { echo "the server did not say where it listens" >&2; exit 1; }
for ((i = 0; i < ${#players[@]}; i += 2)); do
  player=${players[i]}
  password=${players[i + 1]}
  curl -fsS --cacert "$tls/ca.pem" --data-urlencode "userName=$player" --data-urlencode "password=$password" \
    --data-urlencode "confirmPassword=$password" --data-urlencode "countryOfRecidence=Kenya" \
    --data-urlencode "gender=Female" --data-urlencode "whatsapp=+254712345678" \
    "$url/api/auth/registerWithTavrim" >"$data/register.out" ||
    { echo "the player $player could not be registered" >&2; exit 1; }
  if [ "$verification" = asked ]; then
    call() { curl -fsS --cacert "$tls/ca.pem" -H "Content-Type: application/json" "$@"; }
    token=$(call --data "{\"userName\":\"$player\",\"password\":\"$password\",\"idempotentKey\":\"verify-login\"}" \
      "$url/api/auth/loginwithTavrin" | sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
    [ -n "$token" ] || { echo "the player could not log in to ask for verification" >&2; exit 1; }
    upload() {
      call -H "Authorization: b $token" \
        --data "{\"base64\":\"$(printf '%s picture' "$1" | base64)\",\"name\":\"$1.jpg\",\"idempotentKey\":\"verify-$1\"}" \
        "$url/api/uploadUserData" | sed -n 's/.*"url":"\([^"]*\)".*/\1/p'
    }
    id_picture=$(upload id)
    selfie=$(upload selfie)
    call -H "Authorization: b $token" \
      --data "{\"id_type\":\"national_id\",\"id_number\":\"12345678\",\"url\":\"$id_picture\",\"selfie\":\"$selfie\"}" \
      "$url/api/userVerification" | grep -q '"success":true' || { echo "the verification request was refused" >&2; exit 1; }
    call -H "Authorization: b $token" --data '{}' "$url/api/auth/logout" >/dev/null
  fi
done
if [ -n "$signed_up" ]; then
  for ((i = 0; i < ${#players[@]}; i += 2)); do
    token=$(curl -fsS --cacert "$tls/ca.pem" -H "Content-Type: application/json" \
      --data "{\"userName\":\"${players[i]}\",\"password\":\"${players[i + 1]}\",\"loginType\":\"mobile\"}" \
      "$url/api/auth/loginwithTavrin" | sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
    curl -fsS --cacert "$tls/ca.pem" -X POST -H "Authorization: Bearer $token" "$url/tournaments/$signed_up/signup" | grep -q '"status":true' ||
      { echo "the player ${players[i]} could not sign up for tournament $signed_up" >&2; exit 1; }
  done
fi
for ((i = 0; i < ${#met[@]}; i += 4)); do
  python3 - "$data/server/game/game.sqlite" "${met[@]:i:4}" <<'PY' || { echo "the games met could not be stored" >&2; exit 1; }
import sqlite3, sys
db, one, two, game, count = sys.argv[1:6]
c = sqlite3.connect(db, timeout=10)
ids = [c.execute("SELECT id FROM players WHERE user_name = ?", (n,)).fetchone() for n in (one, two)]
if None in ids:
    sys.exit("a player who met is not registered")
for _ in range(int(count)):
    c.execute("INSERT INTO matches (player_one, player_two, player_one_id, player_two_id, match_type, card_id, created_by, "
              "created_at, status, p1_goal, p2_goal, winner_name, duration, is_valid, finished_at) "
              "VALUES (?, ?, ?, ?, 'pwfLeague', ?, ?, 0, 'finished', 1, 0, ?, 120, 1, 0)",
              (one, two, ids[0][0], ids[1][0], game, ids[0][0], one))
c.commit()
PY
done
if [ -n "$league_window" ]; then
  read -r window_card window_from window_to <<<"$league_window"
  python3 - "$data/server/game/game.sqlite" "$window_card" "$window_from" "$window_to" <<'PY' ||
import sqlite3, sys
db, card, start, end = sys.argv[1:5]
c = sqlite3.connect(db, timeout=10)
changed = c.execute("UPDATE cards SET details = json_set(details, '$.pwfStartPlayableTime', ?, '$.pwfEndPlayableTime', ?) "
                    "WHERE id = ? AND bet_type = 'pwfLeague'", (start, end, card)).rowcount
c.commit()
if changed != 1:
    sys.exit("no friends league " + card)
PY
    { echo "the league's window could not be set" >&2; exit 1; }
fi
if [ -n "$commentator" ]; then
  "$server" --data "$data/server" --grant-commentator "$commentator" >/dev/null ||
    { echo "the commentator's right could not be granted" >&2; exit 1; }
fi
if [ -n "$stopped" ]; then stop_server; fi
if [ -n "$push" ]; then
  IFS='|' read -r push_topic push_title push_body <<<"$push"
  (
    until grep -qF "push: a device subscribed to $push_topic" "$data/server.log" 2>/dev/null; do sleep 0.2; done
    body=$(printf '{"topic":"%s","title":"%s","body":"%s"}' "$push_topic" "$push_title" "$push_body")
    curl -fsS --cacert "$tls/ca.pem" -H "Content-Type: application/json" -H "Operator-Key: $(cat "$push_key")" \
      --data "$body" "$url/push/send" >"$data/push.out" || echo "the push message could not be sent" >&2
  ) &
  pusher_pid=$!
fi
# Links the game opens go to `true` (no browser starts in a test run).
export DF_DATA_DIR="$data" DF_KEY_DIR="$data/keys" DF_ENVIRONMENT=local DF_SERVER_URL="$url" DF_LINKS_OPENER="${links_opener:-true}"
set +e
"$@"
code=$?
set -e
# "# damage-before-next: KEY" turns that value of the game's settings file into a list
# before each next start; the game must then have kept those very bytes aside (as
# settings.json.corrupt) before it wrote the file again.
damaged_key=$(header damage-before-next)
for script in "${next[@]}"; do
  [ "$code" -eq 0 ] || break
  if [ -n "$stop_before_next" ] && [ -n "$server_pid" ]; then stop_server; fi
  if [ -n "$damaged_key" ]; then
    python3 - "$data/settings.json" "$damaged_key" <<'PY' || code=1
import json, sys
path, key = sys.argv[1:3]
with open(path) as f:
    doc = json.load(f)
if key not in doc["values"]:
    sys.exit("the settings file holds no " + key + " to damage")
doc["values"][key]["value"] = [doc["values"][key]["value"]]
with open(path, "w") as f:
    json.dump(doc, f)
PY
    [ "$code" -eq 0 ] || break
    cp "$data/settings.json" "$data/settings.damaged"
  fi
  echo "next start: $script"
  set +e
  "${@:1:$#-1}" "$script"
  code=$?
  set -e
done
if [ -n "$server_pid" ]; then stop_server; fi
if [ -n "$damaged_key" ] && [ "$code" -eq 0 ] && ! cmp -s "$data/settings.damaged" "$data/settings.json.corrupt"; then
  echo "the damaged settings were not kept aside as settings.json.corrupt" >&2
  code=1
fi
while IFS= read -r canary; do
  if grep -rlaF -- "$canary" "$data"; then
    echo "\"$canary\" is in the files above" >&2
    code=1
  fi
done < <(if [ -f "$script_file" ]; then sed -n 's/^# canary: //p' "$script_file"; fi)
while IFS= read -r query; do
  [ "$code" -eq 0 ] || break
  python3 - "$data/server/game/game.sqlite" "$query" <<'PY' || code=1
import sqlite3, sys
db, query = sys.argv[1:3]
if sqlite3.connect(db, timeout=10).execute(query).fetchone() is None:
    sys.exit("the server holds no record for: " + query)
PY
done < <(if [ -f "$script_file" ]; then sed -n 's/^# server-holds: //p' "$script_file"; fi)
exit $code
