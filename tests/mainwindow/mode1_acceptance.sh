#!/usr/bin/env bash
# Mode 1 end to end: the real program (zcti4_testpbx) in a real X server,
# logged in to fakecti, driven with xdotool, with the user's desk phone (a
# Snom of identity 201) driven through the fake. The phone is probed and
# bound; a call rings, is answered, held, retrieved and transferred from the
# window; a number dialled from the window is hung up from its line. Every
# phone command is checked on the fake's record, whose session script answers
# each one with the phone's event; a screenshot of each step goes into SCREENS_DIR.
#
#   mode1_acceptance.sh BUILD_DIR SOURCE_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
mkdir -p "$3"
SCREENS=$(cd "$3" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb 1024x768 "$0" "$BUILD" "$SOURCE" "$SCREENS"
. "$(dirname "$0")/e2e.sh"

CALLER_NAME='Zoë Ñúñez'
command_of() { echo "<PhoneCommand><$1><lineId>$2</lineId>${3:-}</$1></PhoneCommand>"; }

e2e_start "$SOURCE/tests/support/fakecti/mode1.script" 1 'account=201'
# Recognised from its user agent, probed, bound by its answer.
requested '<PhoneCommand><getDndStatus></getDndStatus></PhoneCommand>'
log_has 'PApi authorized: YES'
log_has 'PhoneAPI initialization for brand 1'
log_has 'Phone API available for Snom D785'
shown btnDnd
sleep 0.5
shoot "$MAIN" 41-01-mode1-phone-bound

# The call rings: the CTI server and the phone both report it.
mark
push "<IncomingCall><Uid>u1</Uid><SipAccount>201</SipAccount><LocalChannel>SIP/201-0000001a</LocalChannel><RemoteChannel>SIP/trunk-1</RemoteChannel><Remote>0612345</Remote><RemoteName>$CALLER_NAME</RemoteName><CalledNum>201</CalledNum></IncomingCall>"
push "<phoneEvent><eventType>incomingCall</eventType><callId>csta-1</callId><remoteNum>0612345</remoteNum><remoteName>$CALLER_NAME</remoteName></phoneEvent>"
shown wdgIncomingCallLine.btnAnswerCall
log_has 'PApi incoming call - lineId: 0 remoteNum: 0612XXX'
sleep 0.3
shoot "$MAIN" 41-02-mode1-ringing

mark
click wdgIncomingCallLine.btnAnswerCall
requested "$(command_of answerIncomingCall csta-1)"
log_has "PApi call established - lineId: 0 remoteNum: 0612XXX remoteName: $CALLER_NAME"
shown wdgActiveLine.btnHold
gone wdgIncomingCallLine.btnAnswerCall
sleep 0.3
shoot "$MAIN" 41-03-mode1-answered

mark
click wdgActiveLine.btnHold
requested "$(command_of putOnHold csta-1)"
log_has 'Set line on hold - line: 0'
shown wdgOnHoldLine.btnHold
sleep 0.3
shoot "$MAIN" 41-04-mode1-held

mark
click wdgOnHoldLine.btnHold
requested "$(command_of resumeFromHold csta-1)"
log_has 'Reactivating line from hold - line: 0'
shown wdgActiveLine.btnUnattendTransfer
sleep 0.3
shoot "$MAIN" 41-05-mode1-retrieved

# Blind transfer: the button holds the call, the number goes in the dial field.
mark
click wdgActiveLine.btnUnattendTransfer
requested "$(command_of putOnHold csta-1)" 2
log_has 'Request utransfer call on line 0'
sleep 0.3
shoot "$MAIN" 41-06-mode1-transfer-asked
xdotool type --delay 50 '0499'
xdotool key Return
requested "$(command_of unattendedTransfer csta-1 '<to>0499</to>')"
gone wdgActiveLine.btnUnattendTransfer
log_has 'PApi call finished - lineId: 0'
shoot "$MAIN" 41-07-mode1-transferred

# Dialled from the window on the desk phone, hung up from its line.
mark
xdotool windowfocus --sync "$MAIN"
click edtCallerNumber
xdotool type --delay 50 '0455123'
xdotool key Return
requested '<PhoneCommand><Peer>201</Peer><makeCall><numberToCall>0455123</numberToCall></makeCall></PhoneCommand>'
log_has 'PApi call established - lineId: 1 remoteNum: 0455XXX'
shown wdgActiveLine.btnHangup
sleep 0.3
shoot "$MAIN" 41-08-mode1-dialled
mark
click wdgActiveLine.btnHangup
requested "$(command_of hangupCall csta-2)"
log_has 'PApi call finished - lineId: 1'
gone wdgActiveLine.btnHangup
shoot "$MAIN" 41-09-mode1-hung-up

e2e_stop
echo "PASS"
