#!/usr/bin/env bash
# Mode 0 end to end: the real program (zcti4_testpbx) in a real X server,
# logged in to fakecti, driven with xdotool. A call with a non-ASCII caller
# name rings, is answered and finished; a second one is refused from its
# line; forwarding is switched on through the window's dialog and off; a
# number typed in the dial field is called and hung up from its line.
# The requests are checked on the fake's record, the window's state on its
# log; a screenshot of each step goes into SCREENS_DIR.
#
#   mode0_acceptance.sh BUILD_DIR SOURCE_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
mkdir -p "$3"
SCREENS=$(cd "$3" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb 1024x768 "$0" "$BUILD" "$SOURCE" "$SCREENS"
. "$(dirname "$0")/e2e.sh"

# A CTI call event of account 201 on a local channel, with more elements.
event() { # name uid channel [elements]
  echo "<$1><Uid>$2</Uid><SipAccount>201</SipAccount><LocalChannel>$3</LocalChannel>${4:-}</$1>"
}
CALLER_NAME='Zoë Ñúñez-Ångström'
RING="<RemoteChannel>SIP/trunk-1</RemoteChannel><Remote>0612345</Remote><RemoteName>$CALLER_NAME</RemoteName><CalledNum>201</CalledNum>"

e2e_start "$SOURCE/tests/support/fakecti/mode0.script" 0
requested '<GetPeerStatus'
sleep 0.5
shoot "$MAIN" 36-01-mode0-logged-in
# The window is drawn without OpenGL: its first show loaded no GL integration.
! grep -q xcbglintegrations "/proc/$APP_PID/maps" || fail "the window loaded an OpenGL integration"
# Nothing at start plays sound or lists devices: Qt Multimedia, PortAudio and
# the sound server's clients stay out of the process until then.
! grep -qE 'libQt5Multimedia|libpulse' "/proc/$APP_PID/maps" || fail "the logged-in window mapped Qt Multimedia"
! grep -qE 'libportaudio|libjack|libasound' "/proc/$APP_PID/maps" || fail "the logged-in window mapped PortAudio"

# 1. Rings, answered on the phone, finished by the far end.
mark
push "$(event IncomingCall u1 SIP/201-0000001a "$RING")"
shown wdgIncomingCallLine.btnRefuseCall
log_has 'Opening line - lineId: 26 callId: u1 localChannel: SIP/201-0000001a'
log_has "remoteName: $CALLER_NAME"
sleep 0.3
shoot "$MAIN" 36-02-mode0-ringing
mark
push "$(event AnsweredCall u1 SIP/201-0000001a "$RING<LocalAnswer>1</LocalAnswer>")"
shown wdgActiveLine.btnHangup
sleep 0.3
shoot "$MAIN" 36-03-mode0-answered
mark
push "$(event FinishedCall u1 SIP/201-0000001a "$RING")"
gone wdgActiveLine.btnHangup
log_has 'Closing call with 0612XXX - lineId: 26'
shoot "$MAIN" 36-04-mode0-finished

# 2. Refused from its line: the PBX is told busy; the line rings until the call ends.
mark
push "$(event IncomingCall u2 SIP/201-0000001b "$RING")"
click wdgIncomingCallLine.btnRefuseCall
requested '<Hangup><Channel>SIP/201-0000001b</Channel><Reason>busy</Reason></Hangup>'
log_has 'Refuse incoming call on line 27'
sleep 0.3
shoot "$MAIN" 36-05-mode0-refused
mark
push "$(event FinishedCall u2 SIP/201-0000001b "$RING<LocalHangup>1</LocalHangup>")"
gone wdgIncomingCallLine.btnRefuseCall
log_has 'Closing incoming line - lineId: 27'

# 3. Forwarding of every call: the number goes in the window's own dialog;
# the button and the title follow the PBX's report, on and off again.
mark
click btnRedirect
ASK=$(find_window 20 '^Inserire il numero di redirezione$') || fail "no forwarding dialog"
sleep 0.3
shoot "$ASK" 36-06-mode0-forward-asked
xdotool windowfocus --sync "$ASK" type --delay 50 '0499'
xdotool key Return
requested '<UFWDSet><Exten>0499</Exten></UFWDSet>'
find_window 20 '0499' >/dev/null || fail "the title does not show the forwarding"
xdotool mousemove 0 0
sleep 0.3
shoot "$MAIN" 36-07-mode0-forwarding-on
click btnRedirect
requested '<UFWDDel/>'
find_window 20 '^Zeltrona CTI 4( (Free|Pro|Phone))?$' >/dev/null || fail "the title still shows the forwarding"

# 4. Dialled from the number field; the originated call is hung up from its line.
mark
xdotool windowfocus --sync "$MAIN"
click edtCallerNumber
xdotool type --delay 50 '0455123'
xdotool key Return
requested '<C2C><ToNumber>0455123</ToNumber><FromNumber>201</FromNumber>'
log_has 'Opening line - lineId: 48 callId: u3 localChannel: SIP/201-00000030'
shown wdgActiveLine.btnHangup
sleep 0.3
shoot "$MAIN" 36-08-mode0-dialled
mark
click wdgActiveLine.btnHangup
requested '<Hangup><Channel>SIP/201-00000030</Channel></Hangup>'
log_has 'Hangup call on line 48'
gone wdgActiveLine.btnHangup
push "$(event FinishedCall u3 SIP/201-00000030 '<Remote>0455123</Remote>')"
sleep 0.5
shoot "$MAIN" 36-09-mode0-hung-up

e2e_stop
echo "PASS"
