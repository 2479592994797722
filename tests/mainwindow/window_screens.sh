#!/usr/bin/env bash
# The real main window under Xvfb in its slim and extended views, with the tray
# menu open, with the chat badge on its icon, with three notification
# balloons stacked at the bottom right, with the account-choice notice over it,
# in mode 1 with a bound desk phone and its lines, with unread chat
# conversations (the chat tab, and its marker behind another tab), and with
# a voicemail box of three messages; xdotool finds each window and
# ffmpeg takes the screen's picture into SCREENS_DIR.
#
#   window_screens.sh BUILD_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
SCREENS=$(cd "$2" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb 1280x900 "$0" "$BUILD" "$SCREENS"

APP_PID=""
cleanup() { [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true; wait 2>/dev/null || true; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The whole screen: popups and a second window are part of the picture.
shoot_screen() {
  ffmpeg -loglevel error -y -f x11grab -video_size 1280x900 -i "${DISPLAY}+0,0" -frames:v 1 "$SCREENS/$1.png" \
    || fail "no screenshot $1"
  echo "screenshot $SCREENS/$1.png (1280x900)"
}

for state in slim extended traymenu badge balloons accountchoice deskphone chat chatunread voicemail; do
  title="window-$state"
  LC_ALL=C QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    "$BUILD/tests/mainwindow/windowshots" "$state" "$title" >/dev/null 2>&1 &
  APP_PID=$!
  window=$(find_window 30 "^$title\$") \
    || fail "no window $title"
  geometry=$(xdotool getwindowgeometry --shell "$window")
  height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  case $state in
    slim) [ "$height" -lt 618 ] || fail "slim view is $height high" ;;
    extended) [ "$height" -ge 618 ] || fail "extended view is $height high" ;;
    badge) find_window 30 "^$title icon\$" >/dev/null \
      || fail "no badge window" ;;
    accountchoice) find_window 30 " - Selezione account\$" >/dev/null \
      || fail "no account-choice notice" ;;
  esac
  sleep 1.5
  if [ "$state" = slim ] || [ "$state" = extended ] || [ "$state" = deskphone ] || [ "$state" = chat ] \
    || [ "$state" = chatunread ] || [ "$state" = voicemail ]; then
    shoot "$window" "20-window-$state"
  else
    shoot_screen "20-window-$state"
  fi
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
done
echo "PASS"
