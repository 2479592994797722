#!/usr/bin/env bash
# The real zcti4 in a real X server (Xvfb), driven with xdotool, against the
# fakecti program: the licence step, then the main window. Screenshots of
# both go into SCREENS_DIR.
#
#   window_acceptance.sh BUILD_DIR SOURCE_DIR SCREENS_DIR
#
# Runs itself again under xvfb-run when no display is set.
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
mkdir -p "$3"
SCREENS=$(cd "$3" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb 1024x768 "$0" "$BUILD" "$SOURCE" "$SCREENS"

ROOT=$(mktemp -d)
FAKE_PID=""
APP_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$FAKE_PID" ] && kill "$FAKE_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$ROOT"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- fakecti"; cat "$ROOT/fakecti.out" 2>/dev/null || true
  echo "--- zcti4 (last lines)"; tail -n 40 "$ROOT/zcti4.err" 2>/dev/null || true
  exit 1
}


# The CTI side.
"$BUILD/tests/support/fakecti/fakecti" --port 0 --script "$SOURCE/tests/support/fakecti/session.script" \
  >"$ROOT/fakecti.out" 2>&1 &
FAKE_PID=$!
wait_for "$ROOT/fakecti.out" '^listening ' 20 || fail "fakecti did not start"
ADDRESS=$(sed -n 's/^listening //p' "$ROOT/fakecti.out")

# A settings file of an earlier run without the licence accepted.
mkdir -p "$ROOT/settings" "$ROOT/data" "$ROOT/run" "$ROOT/tmp"
chmod 700 "$ROOT/run"
printf '[CTI]\nZaddress=%s\nuser=201\nLanguage=0\n' "$ADDRESS" >"$ROOT/settings/zcti.ini"

XDG_DATA_HOME="$ROOT/data" XDG_RUNTIME_DIR="$ROOT/run" TMPDIR="$ROOT/tmp" LC_ALL=C LANG=C \
  MVTEST_DISABLE_SINGLETON=1 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  "$BUILD/zcti4" -o "$ROOT/settings" -s >"$ROOT/zcti4.out" 2>"$ROOT/zcti4.err" &
APP_PID=$!

LICENCE=$(find_window 30 "licenza d'uso") \
  || fail "no licence window"
sleep 0.5
shoot "$LICENCE" 01-licence
xdotool windowfocus --sync "$LICENCE" key Return

MAIN=$(find_window 30 '^Zeltrona CTI 4( (Free|Pro|Phone))?( - disconnesso)?$') \
  || fail "no main window after the licence"
wait_for "$ROOT/zcti4.err" 'void ZPGui::start()' 10 || fail "the window did not start"
# The program reaches the server and checks its certificate: the fake's test
# CA is none of the system's or the PBX's, so the program refuses it.
wait_for "$ROOT/zcti4.err" 'SSL error' 20 || fail "the program did not check the CTI server's certificate"
! grep -q '^request ' "$ROOT/fakecti.out" || fail "a request passed an untrusted server"
sleep 0.5
shoot "$MAIN" 02-main-window

# The dial field has the focus first: letters are refused, keypad keys kept.
xdotool windowfocus --sync "$MAIN" type --delay 50 '12a3#'
sleep 0.3
shoot "$MAIN" 03-main-window-dialled

kill -TERM "$APP_PID"
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 0 ] || fail "zcti4 ended with $status"
grep -q 'eulaOk=true' "$ROOT/settings/zcti.ini" || fail "licence acceptance not stored"
grep -q 'void ZPGui::initLogger(const QString &, const QString &, const WriterConfig \*) Starting' \
  "$ROOT/settings/zphone.log" || fail "no logger start line"
grep -q 'Now destroying logger and exiting.' "$ROOT/settings/zphone.log" || fail "the window was not destroyed"
echo "PASS"
