#!/usr/bin/env bash
# Mode 2 end to end: the real program (zcti4_testpbx) in a real X server as
# the softphone, logged in to fakecti, whose identity 201 is a SIP account on a
# kamailio on loopback; the sound devices are those of a private PulseAudio
# (a null sink as the speaker, a second one remapped as the microphone).
# baresip (extension 202) calls: the window rings, the call is answered with
# xdotool; baresip's 440 Hz tone is recorded from the speaker while a 1 kHz
# tone played into the microphone reaches baresip's dump of what it received;
# the call is held, resumed and hung up from the window. Then 202 is dialled
# from the number field, auto-answered, sent DTMF digits typed in the field
# and hung up. A screenshot of each step goes into SCREENS_DIR.
#
#   mode2_acceptance.sh BUILD_DIR SOURCE_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
mkdir -p "$3"
SCREENS=$(cd "$3" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb 1280x1024 "$0" "$BUILD" "$SOURCE" "$SCREENS"
for tool in kamailio baresip pulseaudio pactl paplay parecord sox python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
. "$(dirname "$0")/e2e.sh"

SIP_PASSWORD='sip-62-secret'
PEERS=()
mode2_cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null && wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
  for pid in "${PEERS[@]}"; do kill "$pid" 2>/dev/null || true; done
  e2e_cleanup
}
trap mode2_cleanup EXIT
E2E_LOGS="$ROOT/kamailio.out $ROOT/baresip.out"

. "$(dirname "$0")/sip_peers.sh"

# The sound server; the program, parecord and paplay reach it through these.
start_pulse "$ROOT/pulse"

# The PBX: registrar of 201 (digest), 202 routed to baresip.
BARESIP_PORT=$(free_port)
CTRL_PORT=$(free_port)
start_kamailio "$ROOT" "$(registrar_route '$fU != "201"' "$SIP_PASSWORD" \
  "  if (\$rU == \"202\") { \$du = \"sip:127.0.0.1:$BARESIP_PORT\"; t_relay(); exit; }")"

# baresip sends a 440 Hz tone and dumps what it sends and receives; it answers at once.
BSIP="$ROOT/baresip"
mkdir -p "$BSIP/dumps"
sox -n -r 8000 -b 16 -e signed -c 1 "$BSIP/tone.wav" synth 120 sine 440
cat >"$BSIP/config" <<EOF
poll_method epoll
sip_listen 127.0.0.1:$BARESIP_PORT
net_interface 127.0.0.1
module_path /usr/lib/baresip/modules
module g711.so
module aufile.so
module sndfile.so
snd_path $BSIP/dumps
module_app account.so
module_app menu.so
module_app ctrl_tcp.so
ctrl_tcp_listen 127.0.0.1:$CTRL_PORT
audio_source aufile,$BSIP/tone.wav
audio_player aufile,$BSIP/played.wav
EOF
echo "<sip:202@127.0.0.1:$BARESIP_PORT>;regint=0;answermode=auto" >"$BSIP/accounts"
baresip -f "$BSIP" >"$ROOT/baresip.out" 2>&1 &
PEERS+=($!)
wait_for "$ROOT/baresip.out" 'baresip is ready.' 30 || fail "baresip did not start"
# A command on baresip's control port (a netstring of JSON).
baresip_command() { # command params
  local json="{\"command\":\"$1\",\"params\":\"$2\",\"token\":\"t\"}"
  exec 8<>"/dev/tcp/127.0.0.1/$CTRL_PORT" || fail "no baresip control port"
  printf '%d:%s,' "${#json}" "$json" >&8
  timeout 5 head -c 1 <&8 >/dev/null || true
  exec 8>&-
}
# Marks of the window's log and of baresip's output, so that a wait sees only what came after.
LOG_MARK=0
BARESIP_MARK=0
mark_all() {
  mark
  LOG_MARK=$(wc -l <"$ROOT/settings/zphone.log")
  BARESIP_MARK=$(wc -l <"$ROOT/baresip.out")
}
new_in() { # file mark text
  local deadline=$((SECONDS + 30))
  until tail -n +"$(($2 + 1))" "$1" | grep -q -- "$3"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}
log_new() { new_in "$ROOT/settings/zphone.log" "$LOG_MARK" "$1" || fail "not in the window's log: $1"; }
baresip_new() { new_in "$ROOT/baresip.out" "$BARESIP_MARK" "$1" || fail "baresip did not say: $1"; }

# The CTI side: 201's identity is the SIP account, the registrar that kamailio.
cat >"$ROOT/session.script" <<EOF
certificate trusted
banner 6.1 4.0
login accept exten=201 first=Mario last=Rossi
keepalive auto
on GetCtiConfiguration send <CtiConfiguration><SipProtocol>udp</SipProtocol><SipRegistrarIp>127.0.0.1</SipRegistrarIp><SipRegistrarPort>$KAMAILIO_PORT</SipRegistrarPort></CtiConfiguration>
on GetPeerStatus send <PeerStatusList><Peer><Name>201</Name><Type>SIP</Type><User>201</User><PWD>$SIP_PASSWORD</PWD><SipCodecs>alaw,ulaw</SipCodecs><DtmfMode>RFC2833</DtmfMode></Peer></PeerStatusList>
on GetPhonebook send <PhoneBookList><PhoneBook><PhoneBookFolder>Public</PhoneBookFolder></PhoneBook></PhoneBookList>
EOF

# The program in a folder laid out as its bundle, so that it finds its tones
# in ../Resources/sounds.
APP="$ROOT/bundle/MacOS"
mkdir -p "$APP"
ln "$BUILD/zcti4_testpbx" "$APP/" 2>/dev/null || cp "$BUILD/zcti4_testpbx" "$APP/"
cp "$BUILD"/ZCTI_EULA_*.txt "$APP/"
ln -s "$BUILD/Resources" "$ROOT/bundle/Resources"
[ -f "$ROOT/bundle/Resources/sounds/ringing.wav" ] || fail "no tone files in $BUILD/Resources/sounds"
E2E_PROGRAM="$APP/zcti4_testpbx"

e2e_start "$ROOT/session.script" 2 'account=201'
log_has 'Account 201 has been successfully registered'
grep -q "REQ REGISTER from=sip:201@127.0.0.1.* auth=201" "$ROOT/kamailio.out" || fail "no authenticated REGISTER"
shown edtCallerNumber
sleep 0.5
shoot "$MAIN" 62-01-mode2-registered

tone_of() { # file: the rough frequency of its non-silent part
  sox "$1" -n silence 1 0.02 1% -1 0.02 1% stat 2>&1 | sed -n 's/^Rough *frequency: *//p'
}
level_of() { sox "$1" -n stat 2>&1 | sed -n 's/^Maximum amplitude: *//p'; }
near() { awk -v f="$1" -v want="$2" 'BEGIN { exit !(f != "" && f - want < 40 && want - f < 40) }'; }
# record FILE SECONDS: SECONDS of what the speaker plays, counted from the first
# sample that reaches the file (parecord may be slow to connect on a loaded machine).
record() {
  parecord -d spk.monitor --rate=8000 --channels=1 --format=s16le --file-format=wav "$1" &
  local recorder=$! want=$((44 + 16000 * $2)) deadline=$((SECONDS + 30))
  until [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -ge "$want" ] || [ "$SECONDS" -ge "$deadline" ]; do
    sleep 0.1
  done
  kill -TERM "$recorder"
  wait "$recorder" || true
}
# speaker_plays NAME SECONDS HZ WHAT: the speaker, recorded for SECONDS, plays about HZ.
speaker_plays() {
  record "$ROOT/$1.wav" "$2"
  local heard
  heard=$(tone_of "$ROOT/$1.wav")
  near "$heard" "$3" || fail "the speaker played ${heard:-nothing} Hz $4"
  echo "speaker, $1: $heard Hz"
}
# hold_click BUTTON LOG NEXT SCREEN: a click on a hold button; the window's log, the
# re-INVITE reaching baresip and the line's next button follow; then a screenshot.
hold_click() {
  mark_all
  click "$1"
  log_new "$2"
  baresip_new 'got re-INVITE'
  shown "$3"
  # The pointer off the line, so that no button of it shows hovered.
  xdotool mousemove 0 0
  sleep 0.5
  shoot "$MAIN" "$4"
}

# 1. baresip calls 201: the balloon, the ringing line and the ring tone.
mark_all
baresip_command dial "sip:201@127.0.0.1:$KAMAILIO_PORT"
log_new 'SIP incoming call - lineId:'
shown wdgIncomingCallLine.btnAnswerCall
# The balloon's answer button.
shown btnStartCall
sleep 0.5
shoot_screen 62-02-mode2-ringing
speaker_plays ringing 2 800 "while ringing, not the ring tone"

# 2. Answered from the line, with a 1 kHz tone in the microphone.
sox -n -r 8000 -b 16 -e signed -c 1 "$ROOT/khz.wav" synth 90 sine 1000
paplay -d micsink "$ROOT/khz.wav" &
PLAYER=$!
PEERS+=("$PLAYER")
mark_all
click wdgIncomingCallLine.btnAnswerCall
log_new 'SIP call established - lineId:'
baresip_new 'Call established'
shown wdgActiveLine.btnHold
gone wdgIncomingCallLine.btnAnswerCall
gone btnStartCall
sleep 0.5
shoot "$MAIN" 62-03-mode2-answered
speaker_plays answered 3 440 "in the call, not baresip's 440 Hz"

# 3. Held and resumed from the window.
hold_click wdgActiveLine.btnHold 'Set line on hold - line:' wdgOnHoldLine.btnHold 62-04-mode2-held
record "$ROOT/held.wav" 2
LEVEL=$(level_of "$ROOT/held.wav")
awk -v l="$LEVEL" 'BEGIN { exit !(l != "" && l < 0.02) }' || fail "the held call still plays (peak ${LEVEL:-unknown})"
echo "held: peak $LEVEL"
hold_click wdgOnHoldLine.btnHold 'Reactivating line from hold - line:' wdgActiveLine.btnHangup 62-05-mode2-resumed
speaker_plays resumed 2 440 "after the resume, not baresip's 440 Hz"

# 4. Hung up from the window; baresip's dump of what it received holds the microphone's tone.
mark_all
click wdgActiveLine.btnHangup
log_new 'SIP call finished - lineId:'
gone wdgActiveLine.btnHangup
baresip_new 'terminated'
kill "$PLAYER" 2>/dev/null || true
sleep 0.5
shoot "$MAIN" 62-06-mode2-hung-up
RECEIVED=$(ls "$BSIP"/dumps/*-dec.wav 2>/dev/null | head -n 1)
[ -n "$RECEIVED" ] || fail "baresip dumped no received audio"
GOT=$(tone_of "$RECEIVED")
near "$GOT" 1000 || fail "baresip received ${GOT:-nothing} Hz, not the microphone's 1 kHz"
echo "baresip received: $GOT Hz"

# 5. 202 dialled from the number field, answered by baresip; DTMF typed in the field.
mark_all
xdotool windowfocus --sync "$MAIN"
click edtCallerNumber
xdotool type --delay 50 '202'
xdotool key Return
log_new 'SIP call established - lineId:'
baresip_new 'Call established'
shown wdgActiveLine.btnHangup
sleep 0.5
shoot "$MAIN" 62-07-mode2-dialled
# The identity asks for RFC 2833: telephone events in RTP, whose ends baresip reports.
click edtCallerNumber
xdotool type --delay 200 '47#'
for digit in 4 7 '#'; do
  baresip_new "received event: '$digit' (end=1)"
done
if grep -q 'received DTMF' "$ROOT/baresip.out"; then fail "DTMF went as SIP INFO, not as the identity's RFC 2833"; fi
sleep 0.3
shoot "$MAIN" 62-08-mode2-dtmf
mark_all
click wdgActiveLine.btnHangup
log_new 'SIP call finished - lineId:'
gone wdgActiveLine.btnHangup
baresip_new 'terminated'
shoot "$MAIN" 62-09-mode2-dialled-hung-up

e2e_stop
echo "PASS"
