#!/usr/bin/env bash
# The directory trees with their row painters (every lamp and presence, the
# favourites, unconfirmed contacts), the contact edit dialog after a refused
# save and the call-history filter window, under Xvfb; xdotool drives each
# window and ffmpeg takes its picture into SCREENS_DIR.
#
#   directory_screens.sh BUILD_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
SCREENS=$(cd "$2" && pwd)

. "$(dirname "$0")/../mainwindow/screens.sh"
under_xvfb 1024x768 "$0" "$BUILD" "$SCREENS"

APP_PID=""
OUT=$(mktemp)
cleanup() { [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$OUT"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

shoot_screen() {
  ffmpeg -loglevel error -y -f x11grab -video_size 1024x768 -i "${DISPLAY}+0,0" -frames:v 1 "$SCREENS/$1.png" \
    || fail "no screenshot $1"
  echo "screenshot $SCREENS/$1.png (1024x768)"
}

start() {
  LC_ALL=C QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    "$BUILD/tests/widgets/directoryshots" "$1" "$2" >"$OUT" 2>/dev/null &
  APP_PID=$!
  window=$(find_window 30 "^$2\$") || fail "no window $2"
  sleep 1
}

stop() {
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
}

# Clicks the point the program printed, in window coordinates.
click_printed() {
  local x y
  read -r _ x y < <(grep '^click ' "$OUT") || fail "no click point"
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

for state in extensions favourites contacts; do
  start "$state" "directory-$state"
  # Hover the third row: its cells take the hover colour.
  xdotool mousemove --window "$window" 300 128
  sleep 0.5
  shoot "$window" "30-directory-$state"
  if [ "$state" != contacts ]; then
    # The ringing lamps (204, 205) a blink later.
    sleep 0.25
    shoot "$window" "30-directory-$state-blink"
  fi
  stop
done

start contactdialog directory-contactdialog
xdotool windowfocus --sync "$window" type --delay 30 'Anna'
click_printed
sleep 1
shoot_screen "31-contact-dialog-refused"
stop

start cdrfilter directory-cdrfilter
shoot "$window" "32-cdr-filter-old-pbx"
click_printed
sleep 0.5
shoot "$window" "32-cdr-filter-missed-only"
stop
echo "PASS"
