#!/usr/bin/env bash
# A newcomer's first start in a real X server: the real program
# (zcti4_testpbx) with an empty settings folder, driven with xdotool keys
# against fakecti. The licence is accepted and the first-run dialog filled
# from where its focus starts and saved: zcti.ini then holds, key by key, the
# defaults a later save writes; the login asks for each kind of data once in
# the following 15 s; the history shows the server's calls, in local time.
# An Italian newcomer (the system's language). Then a start whose first-run dialog is closed: the settings entered later
# from the menu connect at once. Screenshots go into SCREENS_DIR.
#
#   firstrun_save.sh BUILD_DIR SOURCE_DIR SCREENS_DIR
#
# FIRSTRUN_SCREEN sets the screen (default 1024x768), QT_SCALE_FACTOR (a whole
# number) the scale, FIRSTRUN_SUFFIX what the screenshots' names end with. The
# settings dialog must lie within the screen at each of them.
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
mkdir -p "$3"
SCREENS=$(cd "$3" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb "${FIRSTRUN_SCREEN:-1024x768}" "$0" "$BUILD" "$SOURCE" "$SCREENS"
SCALE=${QT_SCALE_FACTOR:-1}
SUFFIX=${FIRSTRUN_SUFFIX:-}
# A window larger than the screen is shot as far as the screen shows it.
shoot() {
  local geometry x y w h sw sh
  geometry=$(xdotool getwindowgeometry --shell "$1")
  x=$(sed -n 's/^X=//p' <<<"$geometry"); y=$(sed -n 's/^Y=//p' <<<"$geometry")
  w=$(sed -n 's/^WIDTH=//p' <<<"$geometry"); h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  read -r sw sh < <(xdotool getdisplaygeometry)
  [ "$x" -ge 0 ] || { w=$((w + x)); x=0; }
  [ "$y" -ge 0 ] || { h=$((h + y)); y=0; }
  [ $((x + w)) -le "$sw" ] || w=$((sw - x))
  [ $((y + h)) -le "$sh" ] || h=$((sh - y))
  ffmpeg -loglevel error -y -f x11grab -video_size "${w}x${h}" -i "${DISPLAY}+${x},${y}" -frames:v 1 \
    "$SCREENS/$2.png" || fail "no screenshot $2"
  echo "screenshot $SCREENS/$2.png (${w}x${h})"
}
. "$(dirname "$0")/e2e.sh"

# Two calls of an hour ago, written by the PBX in UTC.
WHEN=$(date -u -d '-1 hour' '+%Y-%m-%dT%H:%M:%S.000Z')
call() { # uid caller
  printf '<Call><EntryUid>%s</EntryUid><Caller>%s</Caller><Called>201</Called><Direction>1</Direction><Status>8</Status><Date>%s</Date><Duration>65</Duration></Call>' \
    "$1" "$2" "$WHEN"
}
cat >"$ROOT/session.script" <<EOF
certificate trusted
banner 6.1 4.0
login accept exten=201 first=Mario last=Rossi
keepalive auto
on GetPeerStatus send <PeerStatusList><Peer><Name>201</Name><Type>SIP</Type><User>201</User><PWD>sip-secret</PWD></Peer></PeerStatusList>
on GetPhonebook send <PhoneBookList><PhoneBook><PhoneBookFolder>Public</PhoneBookFolder></PhoneBook></PhoneBookList>
on GetCDR send <CallList>$(call 1 0612345678)$(call 2 0698765432)</CallList>
EOF

# An empty settings folder, as the README's first start has it; the notice
# of the first run is shot as $1 when given.
start_program() {
  rm -rf "$ROOT/settings"
  mkdir -p "$ROOT/settings" "$ROOT/data" "$ROOT/run" "$ROOT/tmp"
  chmod 700 "$ROOT/run"
  TZ=Europe/Rome XDG_DATA_HOME="$ROOT/data" XDG_RUNTIME_DIR="$ROOT/run" TMPDIR="$ROOT/tmp" LC_ALL=it_IT.UTF-8 LANG=it_IT.UTF-8 \
    MVTEST_DISABLE_SINGLETON=1 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent ZCTI_DIAGNOSTICS=widgets \
    "$BUILD/zcti4_testpbx" -o "$ROOT/settings" -s >"$ROOT/zcti4.out" 2>"$OUT" &
  APP_PID=$!
  local licence box
  licence=$(find_window 30 "licenza d'uso") || fail "no licence window"
  sleep 0.3
  xdotool windowfocus --sync "$licence" key Return
  box=$(find_window 30 '^Zeltrona CTI 4( (Free|Pro|Phone))?$') || fail "no first-run notice"
  sleep 0.3
  [ -z "${1:-}" ] || shoot "$box" "$1"
  xdotool windowfocus --sync "$box" key Return
  DIALOG=$(find_window 30 '^Impostazioni$') || fail "no first-run settings dialog"
  sleep 0.5
  within_screen "$DIALOG" "the first-run settings dialog"
}

# The dialog lies within the screen at every size and scale (its pages
# scroll where the screen is smaller), so its buttons can be reached.
within_screen() { # window what
  local geometry x y w h sw sh
  geometry=$(xdotool getwindowgeometry --shell "$1")
  x=$(sed -n 's/^X=//p' <<<"$geometry"); y=$(sed -n 's/^Y=//p' <<<"$geometry")
  w=$(sed -n 's/^WIDTH=//p' <<<"$geometry"); h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  read -r sw sh < <(xdotool getdisplaygeometry)
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ] \
    || fail "$2 at $x,$y ${w}x${h} is not within the ${sw}x${sh} screen"
  echo "$2 at $x,$y ${w}x${h} on ${sw}x${sh}"
}

stop_program() {
  kill -TERM "$APP_PID"
  local status=0
  wait "$APP_PID" || status=$?
  APP_PID=""
  [ "$status" -eq 0 ] || fail "zcti4_testpbx ended with $status"
}

# 1. The first-run dialog filled with keys alone: the focus starts on the address.
e2e_fake "$ROOT/session.script"
start_program 90-01-firstrun-notice$SUFFIX
shoot "$DIALOG" 90-02-firstrun-dialog$SUFFIX
xdotool windowfocus --sync "$DIALOG"
xdotool type --delay 30 "$ADDRESS"
xdotool key Tab
xdotool type --delay 30 '201'
xdotool key Tab
xdotool type --delay 30 'secret'
sleep 0.3
shoot "$DIALOG" 90-03-firstrun-dialog-filled$SUFFIX
xdotool key Return
MAIN=$(find_window 30 '^Zeltrona CTI 4( (Free|Pro|Phone))?( - [a-z]+)?$') || fail "no main window"
# The file as the first save wrote it, before the window keeps its layout there.
cp "$ROOT/settings/zcti.ini" "$ROOT/first.ini"
wait_for "$ROOT/fakecti.out" '^request 1 Login' 20 || fail "no login reached the fake"
log_has 'Successfully Connected to ZedaraziZID with username 201'
LOGIN_AT=$SECONDS

# Key by key: what the user entered, and the loader's defaults for the rest;
# a refresh period equal to its default is not written at all.
value() { # group key
  awk -v group="[$1]" -v key="$2" '/^\[/ { in_group = ($0 == group) } in_group && index($0, key "=") == 1 {
    print substr($0, length(key) + 2); exit }' "$ROOT/first.ini"
}
expect_key() { # group key value
  local got
  got=$(value "$1" "$2")
  [ "$got" = "$3" ] || fail "zcti.ini [$1] $2 is '$got', not '$3'"
}
expect_key CTI Zaddress "$ADDRESS"
expect_key CTI user 201
expect_key CTI account ''
expect_key CTI License 0
expect_key CTI SIPProtocol UDP
expect_key CTI cdrFilterValue 1023
expect_key CTI startMinimized 0
expect_key CTI PauseOnLogoff 0
expect_key CTI PauseOnIncomingCall 0
expect_key CTI CopyToCall 0
expect_key CTI PopupCall 1
expect_key CTI Language 0
expect_key CTI actionsToExten 0
expect_key CTI outboundActions 0
expect_key CTI actionsOnC2c 0
expect_key CTI importOutlookContacts 0
expect_key CTI checkUpdatesAtStartup 1
expect_key CTI checkUpdatesTimeoutMins 60
expect_key CTI maxCdrViewDays 30
expect_key CTI rapidCallKey 1
expect_key CTI useLocalSipRegistrar false
expect_key CTI MinJitterBufferMillis 0
expect_key CTI MaxJitterBufferMillis 0
expect_key CTI SecondsWithoutMediaBeforeHangup 0
expect_key CTI eulaOk true
expect_key DEBUG dumpLinkoraMessages 0
for key in contactsRefreshTimeoutSecs cdrRefreshTimeoutSecs codecOrderRefreshTimeoutSecs \
  identitiesRefreshTimeoutSecs queueStatsRefreshTimeoutSecs; do
  grep -q "^$key=" "$ROOT/first.ini" && fail "zcti.ini holds $key=$(value CTI "$key"), its default is not written"
done

# The history shows the server's calls, at their local time.
log_has 'Call history shows 2 calls'
# The "Recenti" tab, for the picture.
xdotool mousemove --window "$MAIN" $((385 * SCALE)) $((405 * SCALE)) click 1
sleep 0.5
shoot "$MAIN" 90-04-firstrun-history$SUFFIX

# Each kind of data once: nothing comes again before its period (the
# shortest, the codec order's, is 30 s).
while [ $((SECONDS - LOGIN_AT)) -lt 15 ]; do sleep 1; done
repeated=$(sed -n 's/^request [0-9]* //p' "$ROOT/fakecti.out" | grep -vx 'KeepAlive\|KAACK\|MsgAck' | sort | uniq -d)
[ -z "$repeated" ] || fail "asked more than once within 15 s of the login: $(echo $repeated)"
grep -q '^request [0-9]* GetCDR$' "$ROOT/fakecti.out" || fail "the history was not asked"
grep -q '^request [0-9]* GetPhonebook$' "$ROOT/fakecti.out" || fail "the phonebook was not asked"
stop_program

# 2. The first-run dialog closed: the window stays disconnected until the
# connection data are entered from Opzioni > Impostazioni; saving them connects.
logins=$(grep -c '^request [0-9]* Login$' "$ROOT/fakecti.out")
start_program
xdotool windowfocus --sync "$DIALOG" key Escape
MAIN=$(find_window 30 '^Zeltrona CTI 4( (Free|Pro|Phone))? - disconnesso$') || fail "no disconnected main window"
sleep 0.5
shoot "$MAIN" 90-05-firstrun-closed$SUFFIX
geometry=$(xdotool getwindowgeometry --shell "$MAIN")
x=$(sed -n 's/^X=//p' <<<"$geometry"); y=$(sed -n 's/^Y=//p' <<<"$geometry")
# "Opzioni" opens the menu bar; its last entry is "Impostazioni".
xdotool mousemove $((x + 25 * SCALE)) $((y + 10 * SCALE)) click 1
sleep 0.5
xdotool key Up Return
DIALOG=$(find_window 20 '^Impostazioni$') || fail "no settings dialog from the menu"
sleep 0.3
within_screen "$DIALOG" "the settings dialog"
shoot "$DIALOG" 90-05b-settings-from-menu$SUFFIX
xdotool windowfocus --sync "$DIALOG"
xdotool type --delay 30 "$ADDRESS"
xdotool key Tab
xdotool type --delay 30 '201'
xdotool key Tab
xdotool type --delay 30 'secret'
xdotool key Return
for _ in $(seq 200); do
  [ "$(grep -c '^request [0-9]* Login$' "$ROOT/fakecti.out")" -gt "$logins" ] && break
  sleep 0.1
done
[ "$(grep -c '^request [0-9]* Login$' "$ROOT/fakecti.out")" -gt "$logins" ] \
  || fail "saving the connection data did not connect"
wait_for "$ROOT/settings/zphone.log" 'Successfully Connected to ZedaraziZID with username 201' 20 \
  || fail "no login after saving the connection data"
MAIN=$(find_window 30 '^Zeltrona CTI 4( (Free|Pro|Phone))?$') || fail "no connected main window"
sleep 0.5
shoot "$MAIN" 90-06-settings-saved-connected$SUFFIX
stop_program
echo "PASS"
