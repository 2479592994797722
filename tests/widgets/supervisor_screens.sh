#!/usr/bin/env bash
# The supervisor panel and the queues panel in a real X server (Xvfb): xdotool
# finds each window, clicks a pause button, a period date and an add-operator
# button, and checks what each click asked for; ffmpeg takes the pictures
# into SCREENS_DIR.
#
#   supervisor_screens.sh BUILD_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
SCREENS=$(cd "$2" && pwd)

. "$(dirname "$0")/../mainwindow/screens.sh"
under_xvfb 1400x900 "$0" "$BUILD" "$SCREENS"

APP_PID=""
OUT=$(mktemp)
cleanup() { [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$OUT"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$OUT"; exit 1; }

start() {
  "$BUILD/tests/widgets/supervisorshots" "$1" "$2" >"$OUT" 2>/dev/null &
  APP_PID=$!
  window=$(find_window 40 "^$2\$") || fail "no window $2"
  sleep 1
}
stop() { kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true; APP_PID=""; }

# Queues panel: three boxes, active, paused, partly paused.
start queues "queues-panel"
shoot "$window" "40-queues-panel"
read -r x y <<<"$(position pause-q1)"
xdotool mousemove --sync "$x" "$y" click 1
expect "^PAUSE 1  q1"
stop

# Supervisor panel: queues, lamps in every state, paused and active cards.
start panel "supervisor-panel"
shoot "$window" "41-supervisor-panel"
read -r x y <<<"$(position pause-201-q1)"
xdotool mousemove --sync "$x" "$y" click 1
expect "^REQUEST PauseQueues .*<Operator>201</Operator><Status>true</Status><Reason>SupervisorRequest</Reason><Queue>q1</Queue>"
read -r x y <<<"$(position period-from)"
xdotool mousemove --sync "$x" "$y" click 1
dialog=$(find_window 20 "^Periodo\$") || fail "no period dialog"
sleep 0.5
shoot "$dialog" "43-supervisor-period"
# Escape rejects the dialog; the panel takes clicks again.
xdotool key --window "$dialog" Escape
# While the modal dialog is up the panel drops clicks: wait until it is gone.
deadline=$((SECONDS + 20))
while xdotool search --onlyvisible --name "^Periodo\$" >/dev/null 2>&1; do
  [ "$SECONDS" -ge "$deadline" ] && fail "the period dialog stays open"
  sleep 0.1
done
read -r x y <<<"$(position add-q3)"
xdotool mousemove --sync "$x" "$y" click 1
form=$(find_window 20 "^Aggiungi Operatore\$") || fail "no add form"
sleep 0.5
shoot "$form" "42-supervisor-add-operator"
stop

# The same panel and the queues panel in English.
ZCTI_SHOTS_LANGUAGE=1 start panel "supervisor-panel-en"
shoot "$window" "45-supervisor-panel-en"
stop
ZCTI_SHOTS_LANGUAGE=1 start queues "queues-panel-en"
shoot "$window" "45-queues-panel-en"
stop

# Text half as big again (150 %): the cards keep their last call whole, the
# tables scroll sideways instead.
QT_FONT_DPI=144 start panel "supervisor-panel-text150"
shoot "$window" "46-supervisor-panel-text150"
stop

# The large panel (200 queues, 500 operators) scrolled to its middle after a second reply.
start large "supervisor-panel-large"
position scrolled >/dev/null
shoot "$window" "44-supervisor-panel-large-scrolled"
stop
echo "PASS"
