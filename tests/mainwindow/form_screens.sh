#!/usr/bin/env bash
# The main window form in a real X server (Xvfb) in Italian, English and
# Spanish, with normal and enlarged text; xdotool finds each window and types a
# number into the number field, and ffmpeg takes its picture into SCREENS_DIR.
#
#   form_screens.sh BUILD_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
SCREENS=$(cd "$2" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb 1024x900 "$0" "$BUILD" "$SCREENS"

APP_PID=""
cleanup() { [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true; wait 2>/dev/null || true; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

for language in it en es; do
  for enlarged in 0 1; do
    title="form-$language-$enlarged"
    LC_ALL=C "$BUILD/tests/mainwindow/formshots" "$language" "$enlarged" "$title" &
    APP_PID=$!
    window=$(find_window 30 "^$title\$") \
      || fail "no window $title"
    sleep 0.5
    # Into the number field, then through the dial pad's first key.
    xdotool windowfocus --sync "$window" type --delay 30 '0612'
    sleep 0.3
    shoot "$window" "10-form-$language-$([ "$enlarged" = 1 ] && echo enlarged || echo normal)"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
  done
done
# Line buttons in four states; Tab twice from the number field puts the keyboard
# focus on the dial pad's second key, which shows no focus frame.
title="form-it-lines"
LC_ALL=C "$BUILD/tests/mainwindow/formshots" it 0 "$title" lines &
APP_PID=$!
window=$(find_window 30 "^$title\$") || fail "no window $title"
sleep 0.5
xdotool windowfocus --sync "$window" key Tab Tab
sleep 0.3
shoot "$window" "10-form-it-lines-focus"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=""
echo "PASS"
