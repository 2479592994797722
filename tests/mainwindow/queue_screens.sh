#!/usr/bin/env bash
# The real main window logged in as a supervisor, in a real X server (Xvfb):
# the queue tab with three queues (one paused), then all active and all paused
# after clicks on the pause-all button, and the supervisor panel its button
# opens; the service buttons off, on, and forwarding off
# after a click on its button. xdotool clicks, the fake CTI server's log says
# what each click asked for; ffmpeg takes the pictures into SCREENS_DIR.
#
#   queue_screens.sh BUILD_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
SCREENS=$(cd "$2" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb 1280x900 "$0" "$BUILD" "$SCREENS"

APP_PID=""
OUT=$(mktemp)
cleanup() { [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$OUT"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$OUT"; exit 1; }

start() {
  LC_ALL=C QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    "$BUILD/tests/mainwindow/queueshots" "$1" "$2" >"$OUT" 2>/dev/null &
  APP_PID=$!
  window=$(find_window 40 "^$2\$") || fail "no window $2"
}
stop() { kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true; APP_PID=""; }

start queues "window-queues"
expect "^STATE Stato Code: PARZ.IN PAUSA (1/3)"
sleep 1
shoot "$window" "44-window-queues-partly-paused"
read -r x y <<<"$(position pause-all)"
xdotool mousemove --sync "$x" "$y" click 1
expect "^REQUEST PauseQueues .*<PauseQueues><Status>false</Status></PauseQueues>"
expect "^STATE Stato Code: ATTIVE (0/3)"
sleep 1
shoot "$window" "45-window-queues-active"
xdotool mousemove --sync "$x" "$y" click 1
expect "^REQUEST PauseQueues .*<PauseQueues><Status>true</Status></PauseQueues>"
expect "^STATE Stato Code: IN PAUSA (3/3)"
sleep 1
shoot "$window" "46-window-queues-paused"
# The supervisor button opens the panel that feeds the tab.
read -r x y <<<"$(position supervisor)"
xdotool mousemove --sync "$x" "$y" click 1
panel=$(find_window 20 "^Supervisor Panel\$") || fail "no supervisor panel"
sleep 1
shoot "$panel" "50-window-supervisor-panel"
stop

start services "window-services"
expect "^STATE OFF"
sleep 0.5
shoot "$window" "47-window-services-off"
expect "^STATE ON Inoltro incondizionato attivo su 0612345678"
sleep 0.5
shoot "$window" "48-window-services-on"
read -r x y <<<"$(position redirect)"
xdotool mousemove --sync "$x" "$y" click 1
expect "^REQUEST UFWDDel "
expect "^STATE FORWARD Inoltro incondizionato non attivo"
sleep 0.5
shoot "$window" "49-window-services-forward-off"
stop
echo "PASS"
