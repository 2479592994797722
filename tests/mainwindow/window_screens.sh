#!/usr/bin/env bash
# The real main window under Xvfb in its slim and extended views, with the tray
# menu open, with the chat badge on its icon, with three notification
# balloons (long caller names, a long version) stacked at the bottom right, with the account-choice notice over it,
# in mode 1 with a bound desk phone and its lines (also two calls of a caller
# with a 150-character name, which must not widen the window), with unread chat
# conversations (the chat tab, and its marker behind another tab), with
# a voicemail box of three messages, with a stack of six lines (before and
# after End hangs up the shown one), and with the redirect prompt that
# xdotool types a number into, and with the settings dialog in each language;
# xdotool finds each window and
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

OUT=$(mktemp)
for state in slim extended traymenu badge balloons accountchoice deskphone chat chatunread voicemail linestack longname redirect \
  settings-it settings-en settings-es; do
  title="window-$state"
  LC_ALL=C QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    "$BUILD/tests/mainwindow/windowshots" "$state" "$title" >"$OUT" 2>&1 &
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
    linestack)
      for _ in $(seq 1 150); do grep -q "^lines ready" "$OUT" && break; sleep 0.1; done
      grep -q "^lines ready" "$OUT" || fail "the lines were not opened"
      sleep 1.5
      shoot "$window" "20-window-linestack"
      # End hangs up the shown line: the page before it is shown.
      xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
      xdotool key End
      ;;
    longname)
      # A 150-character caller name leaves the window as wide as it was.
      width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
      for _ in $(seq 1 150); do grep -q "^long name shown" "$OUT" && break; sleep 0.1; done
      grep -q "^long name shown" "$OUT" || fail "the long-named calls were not opened"
      after=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
      [ "$after" = "$width" ] || fail "a long caller name made the window $after px wide (was $width)"
      ;;
    settings-*)
      dialog=$(find_window 30 "^$title settings\$") || fail "no settings dialog"
      sleep 1
      shoot "$dialog" "20-window-$state"
      ;;
    redirect)
      prompt=$(find_window 30 "^Inserire il numero di redirezione\$") || fail "no redirect prompt"
      xdotool windowactivate --sync "$prompt" 2>/dev/null || xdotool windowfocus --sync "$prompt"
      xdotool type --delay 50 "04x99*"
      sleep 0.5
      shoot_screen "20-window-redirect"
      xdotool key Return
      for _ in $(seq 1 50); do grep -q "^redirect " "$OUT" && break; sleep 0.1; done
      grep -q "^redirect 0499\*\$" "$OUT" || fail "redirect prompt gave: $(grep '^redirect' "$OUT")"
      ;;
  esac
  sleep 1.5
  if [ "$state" = redirect ] || [ "${state#settings-}" != "$state" ]; then
    :
  elif [ "$state" = linestack ]; then
    shoot "$window" "20-window-linestack-after-end"
  elif [ "$state" = slim ] || [ "$state" = extended ] || [ "$state" = deskphone ] || [ "$state" = longname ] \
    || [ "$state" = chat ] \
    || [ "$state" = chatunread ] || [ "$state" = voicemail ]; then
    shoot "$window" "20-window-$state"
  else
    shoot_screen "20-window-$state"
  fi
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
done
rm -f "$OUT"
echo "PASS"
