#!/usr/bin/env bash
# The real program (zcti4_testpbx, offscreen) as the softphone of a PBX given by name, on a
# machine whose name server has no route: a network and mount namespace of its own, with
# only its loopback up and a resolv.conf naming 192.0.2.53. Logged in to fakecti, with a
# private PulseAudio as its sound devices. The window learns at once that the phone is not
# registered; the program takes almost no CPU and writes under 100 log lines a minute; a
# SIGTERM ends it cleanly within 3 s.
#
#   unreachable_resolver.sh BUILD_DIR SOURCE_DIR
# Exits 77 (skipped) when a network namespace cannot be made here.
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)

if [ -z "${ZCTI_IN_NAMESPACE:-}" ]; then
  command -v unshare >/dev/null || { echo "SKIP: unshare is not installed"; exit 77; }
  unshare -n -m true 2>/dev/null || { echo "SKIP: unshare -n -m is not permitted here"; exit 77; }
  CONF=$(mktemp)
  trap 'rm -f "$CONF"' EXIT
  echo "nameserver 192.0.2.53" >"$CONF"
  ZCTI_IN_NAMESPACE=1 unshare -n -m sh -c \
    'ip link set lo up && mount --bind "$0" /etc/resolv.conf && exec "$1" "$2" "$3"' "$CONF" "$0" "$BUILD" "$SOURCE"
  exit $?
fi

for tool in pulseaudio pactl python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: missing $tool"; exit 1; }
done
ROOT=$(mktemp -d)
PEERS=()
APP_PID=""
FAKE_PID=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  kill -KILL ${APP_PID:-} 2>/dev/null || true
  kill ${FAKE_PID:-} "${PEERS[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$ROOT"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for log in "$ROOT/zcti4.err" "$ROOT/settings/zphone.log" "$ROOT/settings/tallog.txt" "$ROOT/settings/resip.log"; do
    echo "--- $(basename "$log") (last lines)"
    tail -n 20 "$log" 2>/dev/null | cut -c1-300 || true
  done
  exit 1
}
now_ms() { date +%s%3N; }
# wait_for FILE TEXT SECONDS, free ports and the sound server.
. "$SOURCE/tests/mainwindow/screens.sh"
. "$SOURCE/tests/mainwindow/sip_peers.sh"
start_pulse "$ROOT/pulse"

# The CTI side names the registrar by name; 201 is the softphone's SIP account.
cat >"$ROOT/session.script" <<EOF
certificate trusted
banner 6.1 4.0
login accept exten=201 first=Mario last=Rossi
keepalive auto
on GetCtiConfiguration send <CtiConfiguration><SipProtocol>udp</SipProtocol><SipRegistrarIp>pbx.example.test</SipRegistrarIp><SipRegistrarPort>5060</SipRegistrarPort></CtiConfiguration>
on GetPeerStatus send <PeerStatusList><Peer><Name>201</Name><Type>SIP</Type><User>201</User><PWD>sip-secret</PWD><SipCodecs>alaw,ulaw</SipCodecs><DtmfMode>RFC2833</DtmfMode></Peer></PeerStatusList>
on GetPhonebook send <PhoneBookList><PhoneBook><PhoneBookFolder>Public</PhoneBookFolder></PhoneBook></PhoneBookList>
EOF
CA="$BUILD/generated/test-cert/test-pbx-root-ca.pem"
mkfifo "$ROOT/commands"
"$BUILD/tests/support/fakecti/fakecti" --port 0 --script "$ROOT/session.script" --ca-cert "$CA" --ca-key "$CA.key" \
  --commands <"$ROOT/commands" >"$ROOT/fakecti.out" 2>&1 &
FAKE_PID=$!
exec 3>"$ROOT/commands"
wait_for "$ROOT/fakecti.out" '^listening ' 20 || fail "fakecti did not start"
ADDRESS=$(sed -n 's/^listening //p' "$ROOT/fakecti.out")

# The program in a folder laid out as its bundle, so that it finds its tones.
APP="$ROOT/bundle/MacOS"
mkdir -p "$APP" "$ROOT/settings" "$ROOT/data" "$ROOT/run" "$ROOT/tmp"
chmod 700 "$ROOT/run"
ln "$BUILD/zcti4_testpbx" "$APP/" 2>/dev/null || cp "$BUILD/zcti4_testpbx" "$APP/"
cp "$BUILD"/ZCTI_EULA_*.txt "$APP/"
ln -s "$BUILD/Resources" "$ROOT/bundle/Resources"
printf '[CTI]\nZaddress=%s\nuser=201\nLanguage=0\neulaOk=true\nLicense=2\naccount=201\n' "$ADDRESS" \
  >"$ROOT/settings/zcti.ini"
QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$ROOT/data" XDG_RUNTIME_DIR="$ROOT/run" TMPDIR="$ROOT/tmp" LC_ALL=C LANG=C \
  MVTEST_DISABLE_SINGLETON=1 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  "$APP/zcti4_testpbx" -o "$ROOT/settings" -s -p secret >"$ROOT/zcti4.out" 2>"$ROOT/zcti4.err" &
APP_PID=$!

LOG="$ROOT/settings/zphone.log"
wait_for "$LOG" 'Successfully Connected to ZedaraziZID with username 201' 30 || fail "no login"
wait_for "$ROOT/settings/tallog.txt" 'REGISTER SIP account\|Registering SIP account' 30 ||
  fail "the softphone did not register"
ASKED=$(now_ms)
# The window's "Telefono non registrato" follows this line.
wait_for "$LOG" 'Account 201 registration failed' 5 || fail "the window did not learn of the failure within 5 s"
echo "the window learned of the failure $(($(now_ms) - ASKED)) ms after the registration was asked for"

# CPU and log lines over 15 s, once the start-up has settled.
sleep 2
log_lines() { cat "$ROOT"/settings/*.log "$ROOT"/settings/*.txt 2>/dev/null | wc -l; }
ticks() { awk '{ print $14 + $15 }' "/proc/$APP_PID/stat"; }
LINES0=$(log_lines)
TICKS0=$(ticks)
T0=$(now_ms)
sleep 15
LINES1=$(log_lines)
TICKS1=$(ticks)
ELAPSED=$(($(now_ms) - T0))
CPU=$(awk -v t=$((TICKS1 - TICKS0)) -v hz="$(getconf CLK_TCK)" -v ms="$ELAPSED" 'BEGIN { printf "%.1f", t / hz * 100000 / ms }')
PER_MINUTE=$(((LINES1 - LINES0) * 60000 / ELAPSED))
echo "cpu $CPU %, $PER_MINUTE log lines a minute"
awk -v c="$CPU" 'BEGIN { exit !(c < 5) }' || fail "the program took $CPU % of a core"
[ "$PER_MINUTE" -lt 100 ] || fail "the program wrote $PER_MINUTE log lines a minute"
grep -q "Registration of account 0 failed: 503" "$ROOT/settings/tallog.txt" || fail "no readable reason in the log"

T0=$(now_ms)
kill -TERM "$APP_PID"
RC=0
wait "$APP_PID" || RC=$?
STOPPED=$(($(now_ms) - T0))
APP_PID=""
echo "SIGTERM ended the program in $STOPPED ms with $RC"
[ "$RC" -eq 0 ] || fail "the program ended with $RC"
[ "$STOPPED" -lt 3000 ] || fail "the program took $STOPPED ms to end"
echo "PASS"
