#!/usr/bin/env bash
# The call history of the real program survives a SIGKILL: zcti4_testpbx logs
# in to fakecti, which pushes 800 calls in batches; 5 s after the last batch
# the program is killed. Its store is then opened by the program again,
# logged in to a server that sends no history: all 800 calls are there. Then
# the same with the kill right after the last batch, before the store is
# written back: the working copy left behind is taken back.
#
#   history_kill.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
. "$(dirname "$0")/screens.sh"

CA="$BUILD/generated/test-cert/test-pbx-root-ca.pem"
[ -x "$BUILD/zcti4_testpbx" ] || { echo "zcti4_testpbx is not built"; exit 1; }
[ -f "$CA" ] && [ -f "$CA.key" ] || { echo "no test PBX CA in $BUILD/generated/test-cert"; exit 1; }

ROOT=$(mktemp -d)
FAKE_PID=""
APP_PID=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  [ -n "$APP_PID" ] && kill -9 "$APP_PID" 2>/dev/null || true
  [ -n "$FAKE_PID" ] && kill "$FAKE_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${HISTORY_KILL_KEEP:-}" ] && echo "kept $ROOT" || rm -rf "$ROOT"
}
trap cleanup EXIT
LOG="$ROOT/settings/zphone.log"
fail() {
  echo "FAIL: $*"
  echo "--- zphone.log (last lines)"; tail -n 30 "$LOG" 2>/dev/null || true
  echo "--- linkoraDbLog.txt (last lines)"; tail -n 20 "$ROOT/settings/linkoraDbLog.txt" 2>/dev/null || true
  exit 1
}
mark() { MARK=$({ wc -l <"$LOG"; } 2>/dev/null || echo 0); }
log_new() { # text seconds
  for _ in $(seq $(($2 * 10))); do
    tail -n +"$((MARK + 1))" "$LOG" 2>/dev/null | grep -q -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# A call of 201 a few minutes ago (older calls than a month are dropped at open).
call() { # uid
  printf '<Call><EntryUid>%s</EntryUid><Caller>06%05d</Caller><Called>201</Called><Direction>1</Direction><Status>8</Status><Date>%s</Date></Call>' \
    "$1" "$1" "$(date -d "-$((900 - $1)) minutes" '+%Y-%m-%d %H:%M:%S')"
}
cat >"$ROOT/session.script" <<EOF
certificate trusted
banner 6.1 4.0
login accept exten=201 first=Mario last=Rossi
keepalive auto
on GetPhonebook send <PhoneBookList><PhoneBook><PhoneBookFolder>Public</PhoneBookFolder></PhoneBook></PhoneBookList>
EOF
start_fake() {
  [ -p "$ROOT/commands" ] || mkfifo "$ROOT/commands"
  "$BUILD/tests/support/fakecti/fakecti" --port 0 --script "$ROOT/session.script" --ca-cert "$CA" --ca-key "$CA.key" \
    --commands <"$ROOT/commands" >"$ROOT/fakecti.out" 2>&1 &
  FAKE_PID=$!
  exec 3>"$ROOT/commands"
  wait_for "$ROOT/fakecti.out" '^listening ' 20 || fail "fakecti did not start"
  mkdir -p "$ROOT/settings" "$ROOT/data" "$ROOT/run" "$ROOT/tmp" "$ROOT/cache"
  chmod 700 "$ROOT/run"
  printf '[CTI]\nZaddress=%s\nuser=201\nLanguage=0\neulaOk=true\nLicense=0\n' \
    "$(sed -n 's/^listening //p' "$ROOT/fakecti.out")" >"$ROOT/settings/zcti.ini"
}
stop_fake() {
  exec 3>&-
  kill "$FAKE_PID" 2>/dev/null || true
  wait "$FAKE_PID" 2>/dev/null || true
  FAKE_PID=""
}
start_program() {
  mark
  QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$ROOT/data" XDG_RUNTIME_DIR="$ROOT/run" TMPDIR="$ROOT/tmp" \
    XDG_CACHE_HOME="$ROOT/cache" LC_ALL=C LANG=C MVTEST_DISABLE_SINGLETON=1 \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    "$BUILD/zcti4_testpbx" -o "$ROOT/settings" -s -p secret >>"$ROOT/zcti4.out" 2>>"$ROOT/zcti4.err" &
  APP_PID=$!
  log_new 'Successfully Connected to ZedaraziZID with username 201' 30 || fail "no login"
}
kill_program() {
  kill -9 "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
}
# push_calls FIRST LAST: the calls in batches of 100, one message each.
push_calls() {
  local from=$1 to=$2 batch uid xml
  for ((batch = from; batch <= to; batch += 100)); do
    xml="<CallList>"
    for ((uid = batch; uid < batch + 100 && uid <= to; ++uid)); do xml+=$(call "$uid"); done
    printf 'send %s</CallList>\n' "$xml" >&3
  done
}
# reopened N: the program, started again against a server that sends no
# history, shows N calls from its store.
reopened() {
  start_fake
  start_program
  log_new "New CDR model has $1 rows" 30 || fail "the reopened store does not show $1 calls"
  kill -TERM "$APP_PID"
  wait "$APP_PID" || fail "the program did not end cleanly"
  APP_PID=""
  stop_fake
  grep -q 'damaged\|Damaged' "$ROOT/settings/linkoraDbLog.txt" && fail "the store was damaged"
  echo "reopened: $1 calls"
}

# 1. Killed 5 s after the last batch: the stored file has them all.
start_fake
start_program
push_calls 1 800
log_new 'New CDR model has 800 rows' 60 || fail "the program did not take the 800 calls"
sleep 5
kill_program
stop_fake
[ -s "$ROOT/settings/cdr.db" ] || fail "no stored file after the kill"
reopened 800

# 2. Killed at once after 100 more: the working copy of the killed run is taken back.
start_fake
start_program
log_new 'New CDR model has 800 rows' 30 || fail "the store did not open with 800 calls"
mark
push_calls 801 900
log_new 'New CDR model has 900 rows' 30 || fail "the program did not take 100 more calls"
kill_program
stop_fake
reopened 900
echo "PASS"
