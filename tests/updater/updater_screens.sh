#!/usr/bin/env bash
# The update dialogs in a real X server (Xvfb) in each state against the test
# update server; xdotool finds each dialog, ffmpeg takes its picture into
# SCREENS_DIR, and the dialog is closed with the keyboard.
#
#   updater_screens.sh BUILD_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
SCREENS=$(cd "$2" && pwd)

. "$(dirname "$0")/../mainwindow/screens.sh"
under_xvfb 800x600 "$0" "$BUILD" "$SCREENS"

APP_PID=""
OUT=$(mktemp)
cleanup() { [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$OUT"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; tail -n 30 "$OUT"; exit 1; }

cases="check:checking updater:downloading check:refused-unsigned updater:refused-digests updater:refused-name"
# shellcheck disable=SC2086
"$BUILD/tests/updater/updatershots" $cases >"$OUT" 2>&1 &
APP_PID=$!
n=0
for case in $cases; do
  title="updater-${case%%:*}-${case#*:}"
  n=$((n + 1))
  window=$(find_window 60 "^$title\$") \
    || fail "no window $title"
  for _ in $(seq 1 300); do grep -q "^ready $title\$" "$OUT" && break; sleep 0.1; done
  grep -q "^ready $title\$" "$OUT" || fail "$title did not show its state"
  case $case in
    *downloading) sleep 3 ;;
    *) sleep 0.5 ;;
  esac
  shoot "$window" "$(printf '60-%02d' "$n")-$title"
  xdotool windowfocus --sync "$window" key Escape
  for _ in $(seq 1 150); do grep -q "^closed $title\$" "$OUT" && break; sleep 0.1; done
  grep -q "^closed $title\$" "$OUT" || fail "$title did not close"
done
wait "$APP_PID" || fail "updatershots failed"
APP_PID=""
echo "PASS"
