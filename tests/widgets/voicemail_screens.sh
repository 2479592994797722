#!/usr/bin/env bash
# The voicemail rows and the SMS composer: grabbed offscreen, then shown in a
# real X server (Xvfb), where xdotool plays a row and types into the composer
# (at and below the 160-byte limit), and ffmpeg takes each window's picture
# into SCREENS_DIR.
#
#   voicemail_screens.sh BUILD_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
SCREENS=$(cd "$2" && pwd)
SHOTS="$BUILD/tests/widgets/voicemailshots"

if [ -z "${ZCTI_UNDER_XVFB:-}" ]; then
  LC_ALL=C QT_QPA_PLATFORM=offscreen "$SHOTS" grab "$SCREENS"
fi

. "$(dirname "$0")/../mainwindow/screens.sh"
under_xvfb 1280x1024 "$0" "$BUILD" "$SCREENS"

APP_PID=""
OUT=$(mktemp)
cleanup() { [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$OUT"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$OUT"; exit 1; }

LC_ALL=C QT_QPA_PLATFORM=xcb "$SHOTS" show >"$OUT" 2>&1 &
APP_PID=$!

declare -A WINDOWS
n=0
for state in voicemail-tab voicemail-loaded voicemail-playing sms-new sms-counter sms-full; do
  n=$((n + 1))
  window=$(find_window 30 "^$state\$") \
    || fail "no window $state"
  WINDOWS[$state]=$window
  for _ in $(seq 1 150); do grep -q "^ready $state " "$OUT" && break; sleep 0.1; done
  grep -q "^ready $state " "$OUT" || fail "$state is not ready"
  shoot "$window" "$(printf '75-%02d' "$n")-$state"
done

# Waits until OUT holds the line exactly COUNT times (default once).
expect() {
  local line=$1 count=${2:-1}
  for _ in $(seq 1 50); do [ "$(grep -cxF "$line" "$OUT")" = "$count" ] && return 0; sleep 0.1; done
  fail "expected \"$line\" $count time(s)"
}
click() {
  local title=$1 x y
  read -r x y < <(sed -n "s/^ready $title [^ ]* \([0-9-]*\) \([0-9-]*\)$/\1 \2/p" "$OUT")
  xdotool mousemove --sync "$x" "$y" click 1
}

# A press on the play button of a loaded row plays it.
click voicemail-loaded
expect "playing 4"
shoot "${WINDOWS[voicemail-loaded]}" 75-07-voicemail-loaded-played

# Typing below the limit counts the bytes left.
click sms-counter
xdotool type --delay 50 ok
expect "counter sms-counter 95 caratteri disponibili"
shoot "${WINDOWS[sms-counter]}" 75-08-sms-counter-typed

# At the limit a letter is refused and Backspace still works.
click sms-full
xdotool type --delay 50 x
sleep 0.5
grep -q "^counter sms-full " "$OUT" && fail "a letter went through at the limit"
xdotool key BackSpace
expect "counter sms-full 1 caratteri disponibili"
echo "PASS"
