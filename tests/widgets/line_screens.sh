#!/usr/bin/env bash
# The call line widgets in each state: grabbed offscreen, then shown in a real
# X server (Xvfb), where xdotool clicks each state's button and ffmpeg takes
# each window's picture into SCREENS_DIR.
#
#   line_screens.sh BUILD_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
SCREENS=$(cd "$2" && pwd)
SHOTS="$BUILD/tests/widgets/lineshots"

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

states="ringing ringing-highlighted active-starting active-inprogress active-recording active-transfer
  active-consultation active-finished active-error held booked"
n=0
for state in $states; do
  title="line-$state"
  n=$((n + 1))
  window=$(find_window 30 "^$title\$") \
    || fail "no window $title"
  for _ in $(seq 1 150); do grep -q "^ready $title " "$OUT" && break; sleep 0.1; done
  grep -q "^ready $title " "$OUT" || fail "$title is not ready"
  shoot "$window" "$(printf '70-%02d' "$n")-$title"
done

# A click on a button of a real window reaches the widget: answer, hold,
# retrieve and cancel the booking, each once.
click() {
  local title=$1 expect=$2 x y
  read -r x y < <(sed -n "s/^ready $title [^ ]* \([0-9-]*\) \([0-9-]*\)$/\1 \2/p" "$OUT")
  xdotool mousemove --sync "$x" "$y" click 1
  for _ in $(seq 1 50); do grep -qx "$expect" "$OUT" && break; sleep 0.1; done
  [ "$(grep -cx "$expect" "$OUT")" = 1 ] || fail "a click on $title did not ask \"$expect\" once"
}
click line-ringing "answer 1 +39 06 1234567"
click line-active-inprogress "hold 2"
click line-held "retrieve 3"
click line-booked "cancel booking 6 12"
echo "PASS"
