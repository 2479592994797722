#!/usr/bin/env bash
# The real zcti4 on a Spanish system in a real X server (Xvfb): a newcomer's
# licence window shows the Spanish agreement, is shot into SCREENS_DIR and
# accepted with Return; the acceptance is stored.
#
#   licence_window.sh BUILD_DIR SOURCE_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
mkdir -p "$3"
SCREENS=$(cd "$3" && pwd)

. "$SOURCE/tests/mainwindow/screens.sh"
under_xvfb 1024x768 "$0" "$BUILD" "$SOURCE" "$SCREENS"

ROOT=$(mktemp -d)
APP_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$ROOT"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- zcti4 (last lines)"; tail -n 40 "$ROOT/zcti4.err" 2>/dev/null || true
  exit 1
}

mkdir -p "$ROOT/settings" "$ROOT/data" "$ROOT/run" "$ROOT/tmp"
chmod 700 "$ROOT/run"
# No server to reach: the window after the licence stays disconnected.
printf '[CTI]\nZaddress=127.0.0.1:9\nuser=201\n' >"$ROOT/settings/zcti.ini"

XDG_DATA_HOME="$ROOT/data" XDG_RUNTIME_DIR="$ROOT/run" TMPDIR="$ROOT/tmp" LC_ALL=es_ES.UTF-8 LANG=es_ES.UTF-8 \
  MVTEST_DISABLE_SINGLETON=1 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  "$BUILD/zcti4" -o "$ROOT/settings" -s >"$ROOT/zcti4.out" 2>"$ROOT/zcti4.err" &
APP_PID=$!

LICENCE=$(find_window 30 "contrato de licencia") || fail "no Spanish licence window"
wait_for "$ROOT/zcti4.err" 'Asking for licence acceptance:.*ZCTI_EULA_ESP.txt' 10 \
  || fail "the Spanish agreement was not the one shown"
sleep 0.5
shoot "$LICENCE" 38-es-licence
xdotool windowfocus --sync "$LICENCE" key Return
wait_for "$ROOT/zcti4.err" 'void ZPGui::start()' 30 || fail "no main window after the licence"

kill -TERM "$APP_PID"
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 0 ] || fail "zcti4 ended with $status"
grep -q 'eulaOk=true' "$ROOT/settings/zcti.ini" || fail "licence acceptance not stored"
echo "PASS"
