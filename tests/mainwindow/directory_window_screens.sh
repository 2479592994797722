#!/usr/bin/env bash
# The window's call history under Xvfb with its real context menu opened by a
# right click through xdotool; the window's own grabs of its contacts, history
# and filter window besides. Pictures go to SCREENS_DIR.
#
#   directory_window_screens.sh BUILD_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
SCREENS=$(cd "$2" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb 1024x768 "$0" "$BUILD" "$SCREENS"

WORK=$(mktemp -d)
APP_PID=""
cleanup() { [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

ZCTI_LIVE_SCREENS="$WORK" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent LC_ALL=C \
  "$BUILD/tests/mainwindow/tst_zpguidirectory" screens >"$WORK/log" 2>&1 &
APP_PID=$!
deadline=$((SECONDS + 60))
until [ -f "$WORK/ready" ]; do
  [ $SECONDS -lt $deadline ] || { cat "$WORK/log"; fail "the window did not come up"; }
  kill -0 "$APP_PID" 2>/dev/null || { cat "$WORK/log"; fail "the test ended early"; }
  sleep 0.5
done
window=$(find_window 30 "^zcti-directory-live\$") || fail "no window"
read -r x y <"$WORK/ready"
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" "$x" "$y" click 1
sleep 0.3
xdotool mousemove --window "$window" "$x" "$y" click 3
sleep 1
ffmpeg -loglevel error -y -f x11grab -video_size 1024x768 -i "${DISPLAY}+0,0" -frames:v 1 \
  "$SCREENS/34-window-history-menu-xvfb.png" || fail "no screenshot"
echo "screenshot $SCREENS/34-window-history-menu-xvfb.png (1024x768)"
xdotool key Escape
touch "$WORK/done"
wait "$APP_PID" || { cat "$WORK/log"; fail "the test failed"; }
APP_PID=""
cp "$WORK"/33-window-*.png "$SCREENS/"
ls "$WORK"/33-window-*.png | sed 's/^/screenshot /'
echo "PASS"
