#!/usr/bin/env bash
# The real program in English and in Spanish under Xvfb, logged in to the
# fakecti program with a few extensions: the main window on its extension
# list, then with the settings dialog open (its Save and Cancel buttons), then
# after the server has gone away (the connection notice), into SCREENS_DIR.
#
#   language_screens.sh BUILD_DIR SOURCE_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
mkdir -p "$3"
SCREENS=$(cd "$3" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb 1280x900 "$0" "$BUILD" "$SOURCE" "$SCREENS"

user() { # first last exten
  echo "<User><First>$1</First><Last>$2</Last><Contact><Type>exten</Type><Value>$3</Value></Contact></User>"
}

shoot_screen() {
  ffmpeg -loglevel error -y -f x11grab -video_size 1280x900 -i "${DISPLAY}+0,0" -frames:v 1 "$SCREENS/$1.png" \
    || fail "no screenshot $1"
  echo "screenshot $SCREENS/$1.png (1280x900)"
}

# A tray at the screen's bottom right, where the connection notice shows.
command -v trayer >/dev/null || { echo "FAIL: trayer is missing"; exit 1; }
trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 28 \
  --transparent false --tint 0xdddddd >/dev/null 2>&1 &
TRAYER_PID=$!
trap 'kill "$TRAYER_PID" 2>/dev/null || true' EXIT
sleep 1

for lang in en es; do
  (
    E2E_LANGUAGE=$([ "$lang" = en ] && echo 1 || echo 2)
    . "$(dirname "$0")/e2e.sh"
    e2e_start "$SOURCE/tests/support/fakecti/mode0.script" 0
    requested '<GetPeerStatus'
    push "<ExtenList>$(user Mario Rossi 201)$(user Bruno Bianchi 202)$(user Carla Verdi 203)</ExtenList>"
    push '<ExtenStatusList><ExtenStatus><Exten>202</Exten><Status>1</Status></ExtenStatus></ExtenStatusList>'
    sleep 1.5
    shoot "$MAIN" "37-$lang-01-window"
    # The settings dialog: the last item of the first menu.
    xdotool windowactivate --sync "$MAIN" 2>/dev/null || xdotool windowfocus --sync "$MAIN"
    xdotool mousemove --window "$MAIN" 20 10 click 1
    sleep 0.5
    xdotool key Up Return
    find_window 20 '^Zeltrona CTI 4 - ' >/dev/null || true
    sleep 1.5
    shoot_screen "37-$lang-02-settings"
    xdotool key Escape
    # The server goes away: the notice tells why in the user's language.
    kill "$FAKE_PID"
    FAKE_PID=""
    sleep 1.5
    shoot_screen "37-$lang-03-connection-lost"
    e2e_stop
  )
done
