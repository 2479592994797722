#!/usr/bin/env bash
# A call answered with the keyboard alone: the real program (zcti4_testpbx)
# in mode 1 in a real X server, logged in to fakecti with the user's desk
# phone bound through it. A call rings; xdotool sends only keys: Alt+V opens
# the "Visualizza" menu (its mnemonic) and Escape closes it, F10 goes to the
# extensions' search field, Shift+Tab goes back over the lists' tabs to the
# ringing line's buttons, and Space on its answer button answers: the phone
# command reaches the fake. Screenshots of the menu and of the focused
# answer button go into SCREENS_DIR. (Without a window manager the window
# is not Qt's active window: the focus frame shows in the offscreen test.)
#
#   keyboard_answer.sh BUILD_DIR SOURCE_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
mkdir -p "$3"
SCREENS=$(cd "$3" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb 1024x768 "$0" "$BUILD" "$SOURCE" "$SCREENS"
. "$(dirname "$0")/e2e.sh"

command_of() { echo "<PhoneCommand><$1><lineId>$2</lineId>${3:-}</$1></PhoneCommand>"; }

# No balloon: the keys must reach the line itself.
e2e_start "$SOURCE/tests/support/fakecti/mode1.script" 1 $'account=201\nPopupCall=0'
requested '<PhoneCommand><getDndStatus></getDndStatus></PhoneCommand>'
log_has 'Phone API available for Snom D785'
shown btnDnd

mark
push "<IncomingCall><Uid>u1</Uid><SipAccount>201</SipAccount><LocalChannel>SIP/201-0000001a</LocalChannel><RemoteChannel>SIP/trunk-1</RemoteChannel><Remote>0612345</Remote><RemoteName>Anna Bianchi</RemoteName><CalledNum>201</CalledNum></IncomingCall>"
push "<phoneEvent><eventType>incomingCall</eventType><callId>csta-1</callId><remoteNum>0612345</remoteNum><remoteName>Anna Bianchi</remoteName></phoneEvent>"
shown wdgIncomingCallLine.btnAnswerCall
sleep 0.5

xdotool windowactivate --sync "$MAIN" 2>/dev/null || xdotool windowfocus --sync "$MAIN"
sleep 0.3
# The menus open from the keyboard.
xdotool key alt+v
sleep 0.8
shoot_screen 38-keyboard-menu
xdotool key Escape
sleep 0.3

# From the search field back to the line: the lists' tab bar, then the
# ringing line's buttons from the right (forward, refuse, answer).
xdotool key F10
sleep 0.3
for _ in 1 2 3 4; do
  xdotool key shift+Tab
  sleep 0.2
done
sleep 0.3
shoot "$MAIN" 38-keyboard-answer-focused
! grep -q "answerIncomingCall" "$ROOT/requests" 2>/dev/null || fail "answered before the key"
xdotool key space
requested "$(command_of answerIncomingCall csta-1)"
shown wdgActiveLine.btnHold
sleep 0.3
shoot "$MAIN" 38-keyboard-answered
e2e_stop
echo "answered with the keyboard"
