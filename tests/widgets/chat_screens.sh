#!/usr/bin/env bash
# The chat views: grabbed offscreen, then shown in a real X server (Xvfb),
# where ffmpeg takes the panel and a conversation, and xdotool clicks the
# profile picture's badge, opens the presence menu (shot) and picks a presence.
#
#   chat_screens.sh BUILD_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
SCREENS=$(cd "$2" && pwd)
SHOTS="$BUILD/tests/widgets/chatshots"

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

n=0
for title in chat-panel chat-conversation; do
  n=$((n + 1))
  window=$(find_window 30 "^$title\$") || fail "no window $title"
  for _ in $(seq 1 150); do grep -q "^ready $title " "$OUT" && break; sleep 0.1; done
  grep -q "^ready $title " "$OUT" || fail "$title is not ready"
  shoot "$window" "$(printf '77-%02d' "$n")-$title"
done

# The presence menu, opened by a click on the badge, then "Occupato" picked.
read -r x y < <(sed -n 's/^ready chat-profile \([0-9-]*\) \([0-9-]*\)$/\1 \2/p' "$OUT")
[ -n "${x:-}" ] || fail "no profile picture"
xdotool mousemove --sync "$x" "$y" click 1
sleep 1
ffmpeg -loglevel error -y -f x11grab -video_size 420x300 -i "${DISPLAY}+$((x - 80)),$((y - 100))" -frames:v 1 \
  "$SCREENS/77-03-chat-presence-menu.png" || fail "no screenshot of the menu"
echo "screenshot $SCREENS/77-03-chat-presence-menu.png"
# The menu's third entry (Occupato); Escape closes it if the click missed.
xdotool key --clearmodifiers Down Down Down Return
for _ in $(seq 1 50); do grep -q "^presence " "$OUT" && break; sleep 0.1; done
grep -qx "presence 3 in ufficio" "$OUT" || fail "picking Occupato did not ask for presence 3 once"
echo "PASS"
