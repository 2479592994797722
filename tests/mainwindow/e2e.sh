# Shared by the end-to-end scripts of this folder (sourced after screens.sh):
# the real program built to trust the test PBX CA (zcti4_testpbx), logged in
# to the fakecti program, which signs its certificate with that CA, serves a
# session script and runs the commands the script pushes (send <xml>).
#
# Needs BUILD, SOURCE and SCREENS; E2E_LANGUAGE the interface language (0 Italian, 1 English,
# 2 Spanish; default 0); E2E_DIAGNOSTICS the program's diagnostics (default
# widgets); E2E_PROGRAM may name another copy of the
# program, E2E_LOGS more files whose last lines a failure shows. e2e_start SCRIPT MODE starts both sides in
# $ROOT and sets MAIN to the main window once it is logged in (e2e_fake SCRIPT
# starts only the fake); then:
#   push XML               the fake sends XML (put in its envelope)
#   mark                   remembers where the program's output is now
#   position_since NAME    the centre "X Y" of widget NAME reported after the mark
#   shown NAME             waits until it is (fails after 20 s)
#   gone NAME              waits until it is no longer shown (after the mark)
#   click NAME             clicks it where it is shown now (waits until it is)
#   requested TEXT [N]     waits until the program sent TEXT N times (default 1) in all
#   log_has TEXT           waits for TEXT in the window's log (zphone.log)
#   e2e_stop               ends the program, which must end cleanly

ROOT=$(mktemp -d)
FAKE_PID=""
APP_PID=""
OUT="$ROOT/zcti4.err"
MARK=0

e2e_cleanup() {
  exec 3>&- 2>/dev/null || true
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$FAKE_PID" ] && kill "$FAKE_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${E2E_KEEP:-}" ] && echo "kept $ROOT" || rm -rf "$ROOT"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- fakecti"; cat "$ROOT/fakecti.out" 2>/dev/null || true
  echo "--- zcti4 (last lines)"; grep -v '^AT ' "$OUT" 2>/dev/null | tail -n 40 || true
  echo "--- zphone.log (last lines)"; tail -n 40 "$ROOT/settings/zphone.log" 2>/dev/null || true
  for log in ${E2E_LOGS:-}; do
    echo "--- $(basename "$log") (last lines)"; tail -n 30 "$log" 2>/dev/null || true
  done
  exit 1
}

# e2e_fake SCRIPT: only the fake, its address in ADDRESS.
e2e_fake() {
  local ca="$BUILD/generated/test-cert/test-pbx-root-ca.pem"
  [ -x "$BUILD/zcti4_testpbx" ] || fail "zcti4_testpbx is not built"
  [ -f "$ca" ] && [ -f "$ca.key" ] || fail "no test PBX CA in the build tree"
  mkfifo "$ROOT/commands"
  "$BUILD/tests/support/fakecti/fakecti" --port 0 --script "$1" --ca-cert "$ca" --ca-key "$ca.key" \
    --record "$ROOT/requests" --commands <"$ROOT/commands" >"$ROOT/fakecti.out" 2>&1 &
  FAKE_PID=$!
  exec 3>"$ROOT/commands"
  wait_for "$ROOT/fakecti.out" '^listening ' 20 || fail "fakecti did not start"
  ADDRESS=$(sed -n 's/^listening //p' "$ROOT/fakecti.out")
}

e2e_start() { # script mode [extra ini lines]
  e2e_fake "$1"
  local address=$ADDRESS

  mkdir -p "$ROOT/settings" "$ROOT/data" "$ROOT/run" "$ROOT/tmp"
  chmod 700 "$ROOT/run"
  printf '[CTI]\nZaddress=%s\nuser=201\nLanguage=%s\neulaOk=true\nLicense=%s\n%s\n' "$address" "${E2E_LANGUAGE:-0}" "$2" "${3:-}" \
    >"$ROOT/settings/zcti.ini"

  XDG_DATA_HOME="$ROOT/data" XDG_RUNTIME_DIR="$ROOT/run" TMPDIR="$ROOT/tmp" LC_ALL=C LANG=C \
    MVTEST_DISABLE_SINGLETON=1 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent ZCTI_DIAGNOSTICS=${E2E_DIAGNOSTICS:-widgets} \
    "${E2E_PROGRAM:-$BUILD/zcti4_testpbx}" -o "$ROOT/settings" -s -p secret >"$ROOT/zcti4.out" 2>"$OUT" &
  APP_PID=$!

  MAIN=$(find_window 30 '^Zeltrona CTI 4( (Free|Pro|Phone))?( - [a-z]+)?$') || fail "no main window"
  wait_for "$ROOT/fakecti.out" '^request 1 Login' 20 || fail "no login reached the fake"
  log_has 'Successfully Connected to ZedaraziZID with username 201'
}

push() { printf 'send %s\n' "$1" >&3; }
mark() { MARK=$(wc -l <"$OUT"); }

position_since() {
  local deadline=$((SECONDS + 20)) found
  while :; do
    found=$(tail -n +"$((MARK + 1))" "$OUT" | grep "^AT $1 " | tail -n 1 | cut -d' ' -f3,4) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}
shown() { position_since "$1" >/dev/null || fail "widget $1 not shown"; }
gone() {
  timeout 20 bash -c "until tail -n +$((MARK + 1)) '$OUT' | grep -qx 'GONE $1'; do sleep 0.1; done" \
    || fail "widget $1 still shown"
}

# The centre "X Y" of widget NAME if it is shown now: its last report with no GONE after it.
position_now() {
  awk -v name="$1" '$1 == "AT" && $2 == name { at = $3 " " $4 } $1 == "GONE" && $2 == name { at = "" }
    END { if (at == "") exit 1; print at }' "$OUT"
}

click() {
  local x y at="" deadline=$((SECONDS + 20))
  until at=$(position_now "$1"); do
    [ "$SECONDS" -ge "$deadline" ] && fail "widget $1 not shown"
    sleep 0.1
  done
  read -r x y <<<"$at"
  xdotool mousemove "$x" "$y" click 1
}

requested() { # text [count]
  local want=${2:-1} n
  for _ in $(seq 100); do
    n=$( (grep -oF -- "$1" "$ROOT/requests" 2>/dev/null || true) | wc -l)
    [ "$n" -ge "$want" ] && return 0
    sleep 0.1
  done
  fail "the fake did not get $want x $1 (got $n)"
}

log_has() { wait_for "$ROOT/settings/zphone.log" "$1" 20 || fail "not in the window's log: $1"; }

e2e_stop() {
  exec 3>&-
  kill -TERM "$APP_PID"
  local status=0
  wait "$APP_PID" || status=$?
  APP_PID=""
  [ "$status" -eq 0 ] || fail "zcti4_testpbx ended with $status"
  grep -q 'Now destroying logger and exiting.' "$ROOT/settings/zphone.log" || fail "the window was not destroyed"
}
