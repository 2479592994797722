#!/usr/bin/env bash
# Ending the real program at any moment. zcti4_testpbx runs in modes 0, 1 and 2
# against fakecti, with chat connected to a prosody, an update check due a few
# seconds after start on the test update server and, in mode 2, the softphone
# registered on kamailio with a call from SIPp ringing. Each run ends it one way
# some time after its window appeared: SIGTERM at every 0.5 s from 0.5 s to
# 15 s, and the window's close and the quit action of the tray icon's menu
# (each confirmed) at a few moments; last, in mode 2, SIGTERM a few times
# while the registrar has gone silent (stopped after the registration). Every run must end with status 0, within 3 s, with no crash record
# and no sanitizer report. The runs go side by side, each with its own
# settings, fakecti, chat account and SIP extension, each side on an X server
# (Xvfb) of its own, so that no run takes another's keyboard focus.
#
#   exit_sweep.sh BUILD_DIR SOURCE_DIR
#
# EXIT_SWEEP_PROGRAM names another build of the program (a sanitizer build, say),
# EXIT_SWEEP_JOBS the runs side by side (two a core, 8 at most), EXIT_SWEEP_MODES the modes ("0 1 2"),
# EXIT_SWEEP_DELAYS the SIGTERM delays in tenths of a second (5 10 ... 150),
# EXIT_SWEEP_OTHER_DELAYS those of the close and the quit action (10 70 120),
# EXIT_SWEEP_SILENT_DELAYS those with the registrar silent (30 80 130).
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)

. "$(dirname "$0")/screens.sh"
. "$(dirname "$0")/sip_peers.sh"

PROGRAM=${EXIT_SWEEP_PROGRAM:-$BUILD/zcti4_testpbx}
# Two runs a core, eight at most: on a small machine more side by side only
# lengthen every exit.
CORES=$(nproc 2>/dev/null || echo 2)
JOBS=${EXIT_SWEEP_JOBS:-$((CORES * 2 < 8 ? CORES * 2 : 8))}
MODES=${EXIT_SWEEP_MODES:-0 1 2}
DELAYS=${EXIT_SWEEP_DELAYS:-$(seq -s ' ' 5 5 150)}
# The window's close and the quit action: early, around the update check, late.
OTHER_DELAYS=${EXIT_SWEEP_OTHER_DELAYS-10 70 120}
SILENT_DELAYS=${EXIT_SWEEP_SILENT_DELAYS-30 80 130}
EXIT_LIMIT_MS=3000
CA="$BUILD/generated/test-cert/test-pbx-root-ca.pem"
for tool in Xvfb xdotool trayer kamailio sipp pulseaudio pactl prosody python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
[ -x "$PROGRAM" ] || { echo "no program $PROGRAM"; exit 1; }
[ -f "$CA" ] && [ -f "$CA.key" ] || { echo "no test PBX CA in $BUILD/generated/test-cert"; exit 1; }

WORK=$(mktemp -d)
PEERS=()
cleanup() {
  exec 5>&- 7>&- 2>/dev/null || true
  # The chat server stops its prosody when its input ends; a signal would leave it running.
  for _ in $(seq 150); do
    { [ -z "${CHAT_PID:-}" ] || ! kill -0 "$CHAT_PID" 2>/dev/null; } && break
    sleep 0.1
  done
  for pid in "${PEERS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${EXIT_SWEEP_KEEP:-}" ] && echo "kept $WORK" || rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
now_ms() { date +%s%3N; }

# The chat server: one account per side-by-side slot.
USERS=()
for slot in $(seq "$JOBS"); do USERS+=("w$slot"); done
mkfifo "$WORK/chat.in" "$WORK/update.in"
"$BUILD/tests/mainwindow/chat_server" "$CA" "$CA.key" secret "${USERS[@]}" <"$WORK/chat.in" >"$WORK/chat.out" 2>&1 &
CHAT_PID=$!
exec 5>"$WORK/chat.in"
wait_for "$WORK/chat.out" '^ready' 120 || fail "no chat server: $(cat "$WORK/chat.out")"
CHAT_PORT=$(sed -n 's/^port //p' "$WORK/chat.out")
PASSWORD_INI=$(sed -n 's/^password-ini //p' "$WORK/chat.out")

# The update server, up while descriptor 7 is open.
"$BUILD/tests/mainwindow/update_server" "$CA" "$CA.key" <"$WORK/update.in" >"$WORK/update.out" 2>&1 &
PEERS+=($!)
exec 7>"$WORK/update.in"
wait_for "$WORK/update.out" '^ready' 60 || fail "no update server: $(cat "$WORK/update.out")"
UPDATE_URL=$(sed -n 's/^url //p' "$WORK/update.out")

SIP_PASSWORD='sweep-secret'
if [[ " $MODES " == *" 2 "* ]]; then
  # The sound server of the softphones.
  start_pulse "$WORK/pulse"
  # The registrar: extensions 3xx with one password, calls routed to where they registered.
  start_kamailio "$WORK" "$(registrar_route '!($fU =~ "^3[0-9]+$")' "$SIP_PASSWORD")"
  LIVE_PORT=$KAMAILIO_PORT
  # The one that goes silent.
  mkdir -p "$WORK/silent"
  start_kamailio "$WORK/silent" "$(registrar_route '!($fU =~ "^3[0-9]+$")' "$SIP_PASSWORD")"
  SILENT_PORT=$KAMAILIO_PORT SILENT_PID=$KAMAILIO_PID KAMAILIO_PORT=$LIVE_PORT
fi
# Stops or resumes the silent registrar, its children first.
signal_silent() { # signal
  local pid
  for pid in $(pgrep -P "$SILENT_PID") "$SILENT_PID"; do kill "-$1" "$pid" 2>/dev/null || true; done
}

# The program in a folder laid out as its bundle, so that it finds its tones.
APP="$WORK/bundle/MacOS"
mkdir -p "$APP"
ln "$PROGRAM" "$APP/" 2>/dev/null || cp "$PROGRAM" "$APP/"
cp "$BUILD"/ZCTI_EULA_*.txt "$APP/"
ln -s "$BUILD/Resources" "$WORK/bundle/Resources"
PROGRAM="$APP/$(basename "$PROGRAM")"

# The main window of a process, once visible: the largest one of its name
# (a notice balloon may carry the name as well).
window_of() {
  local id best="" area=0 WIDTH HEIGHT
  for id in $(xdotool search --all --onlyvisible --pid "$1" --name '^Zeltrona CTI 4' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')" || continue
    [ $((WIDTH * HEIGHT)) -gt "$area" ] && { area=$((WIDTH * HEIGHT)); best=$id; }
  done
  [ -n "$best" ] && echo "$best"
}
keys_to() { # window keys...
  local window=$1
  shift
  xdotool windowfocus --sync "$window" key "$@"
}
# The tray icon of a process: its small window in the tray.
tray_icon_of() {
  local id WIDTH HEIGHT
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')" || continue
    [ "$WIDTH" -lt 40 ] && [ "$HEIGHT" -lt 40 ] && { echo "$id"; return 0; }
  done
  return 1
}
# The quit action, from the tray icon's menu (its last item).
quit_from_tray() { # pid
  local icon
  icon=$(tray_icon_of "$1") || return 1
  xdotool mousemove --window "$icon" 8 8 click 3
  sleep 0.5
  xdotool key Up Return
}
# start_display SLOT: an X server for one side, with a tray (trayer, at the
# top, clear of the notice balloons); its display number in WORK/display-SLOT.
start_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$WORK/display-$1" >"$WORK/xvfb-$1.log" 2>&1 &
  PEERS+=($!)
  for _ in $(seq 150); do
    [ -s "$WORK/display-$1" ] && break
    sleep 0.1
  done
  [ -s "$WORK/display-$1" ] || return 1
  DISPLAY=":$(head -n 1 "$WORK/display-$1")" trayer --edge top --align right --widthtype pixel --width 120 \
    --heighttype pixel --height 28 --transparent false --tint 0xdddddd >"$WORK/trayer-$1.log" 2>&1 &
  PEERS+=($!)
}
# Another visible window of the process: the confirmation of the quit.
question_of() { # pid main-window
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [ "$id" = "$2" ] && continue
    xdotool getwindowname "$id" 2>/dev/null | grep -q -- 'Chiusura applicazione' && { echo "$id"; return 0; }
  done
  return 1
}
# What a window manager sends when the user closes the window.
close_window() { # window
  /usr/bin/python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]
display = x.XOpenDisplay(None)
window = int(sys.argv[1])
event = Event()
event.message.type = 33  # ClientMessage
event.message.window = window
event.message.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.message.format = 32
event.message.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.message.data[1] = 0  # CurrentTime
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
PY
}

# run_one SLOT N MODE KIND DELAY: run N of the plan; appends its result line to results.
run_one() {
  local slot=$1 n=$2 mode=$3 kind=$4 delay=$5
  local id="$n-m$mode-$kind-$delay" exten=$((300 + slot)) registrar=${KAMAILIO_PORT:-}
  [ "$kind" = silent ] && registrar=$SILENT_PORT
  local root="$WORK/$id"
  mkdir -p "$root/settings" "$root/data" "$root/run" "$root/tmp"
  chmod 700 "$root/run"
  local chat="<ChatID>w$slot@localhost</ChatID><ChatPort>$CHAT_PORT</ChatPort>"
  local config="<CtiConfiguration>$chat</CtiConfiguration>"
  local peer="<Peer><Name>$exten</Name><Type>SIP</Type><User>$exten</User><PWD>sip-secret</PWD></Peer>"
  if [ "$mode" = 1 ]; then
    peer="<Peer><Name>$exten</Name><Type>SIP</Type><User>$exten</User><PWD>sip-secret</PWD><IP>10.0.0.5</IP><UA>snomD785/10.1.54.13</UA><Device><Brand>Snom</Brand><Model>D785</Model></Device></Peer>"
  elif [ "$mode" = 2 ]; then
    config="<CtiConfiguration><SipProtocol>udp</SipProtocol><SipRegistrarIp>127.0.0.1</SipRegistrarIp><SipRegistrarPort>$registrar</SipRegistrarPort>$chat</CtiConfiguration>"
    peer="<Peer><Name>$exten</Name><Type>SIP</Type><User>$exten</User><PWD>$SIP_PASSWORD</PWD><SipCodecs>alaw,ulaw</SipCodecs><DtmfMode>RFC2833</DtmfMode></Peer>"
  fi
  cat >"$root/session.script" <<EOF
certificate trusted
banner 6.1 4.0
login accept exten=$exten first=Mario last=Rossi
keepalive auto
on GetCtiConfiguration send $config
on GetCtiConfiguration send <ExtenList><User><First>Mario</First><Last>Rossi</Last><ChatID>w$slot@localhost</ChatID><Contact><Type>exten</Type><Value>$exten</Value></Contact></User></ExtenList>
on GetPeerStatus send <PeerStatusList>$peer</PeerStatusList>
on PhoneCommand with <getDndStatus> send <phoneEvent><eventType>dnd</eventType><propName>dnd</propName><propValue>0</propValue></phoneEvent>
on GetPhonebook send <PhoneBookList><PhoneBook><PhoneBookFolder>Public</PhoneBookFolder></PhoneBook></PhoneBookList>
EOF
  "$BUILD/tests/support/fakecti/fakecti" --port 0 --script "$root/session.script" --ca-cert "$CA" --ca-key "$CA.key" \
    >"$root/fakecti.out" 2>&1 &
  local fake=$!
  if ! wait_for "$root/fakecti.out" '^listening ' 20; then
    echo "$mode $kind $delay nofake 0 0 $id" >>"$WORK/results"
    kill "$fake" 2>/dev/null || true
    return
  fi
  printf '[CTI]\nZaddress=%s\nuser=%s\npassword=%s\nLanguage=0\neulaOk=true\nLicense=%s\naccount=%s\ncheckUpdatesAtStartup=1\n' \
    "$(sed -n 's/^listening //p' "$root/fakecti.out")" "$exten" "$PASSWORD_INI" "$mode" "$exten" \
    >"$root/settings/zcti.ini"

  XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/run" TMPDIR="$root/tmp" XDG_CACHE_HOME="$root/cache" \
    LC_ALL=C LANG=C MVTEST_DISABLE_SINGLETON=1 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    "$PROGRAM" -o "$root/settings" -s -r "$UPDATE_URL" >"$root/zcti4.out" 2>"$root/zcti4.err" &
  local app=$! main="" caller=""
  local deadline=$((SECONDS + 60))
  until main=$(window_of "$app") && [ -n "$main" ]; do
    if ! kill -0 "$app" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      break
    fi
    sleep 0.1
  done
  local shown_at
  shown_at=$(now_ms)
  if [ -z "$main" ]; then
    kill -9 "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    kill "$fake" 2>/dev/null || true
    echo "$mode $kind $delay nowindow 0 0 $id" >>"$WORK/results"
    return
  fi
  if [ "$mode" = 2 ]; then
    # A call rings as soon as the softphone is registered.
    (
      wait_for "$root/settings/zphone.log" "Account $exten has been successfully registered" 20 || exit 0
      exec sipp "127.0.0.1:$registrar" -sn uac -s "$exten" -i 127.0.0.1 -p "$(free_port)" -mp "$(free_port)" \
        -m 1 -nostdin -timeout 60s >"$root/sipp.out" 2>&1
    ) &
    caller=$!
  fi
  local wake=$((shown_at + delay * 100)) left
  left=$((wake - $(now_ms)))
  [ "$left" -gt 0 ] && sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
  local asked
  asked=$(now_ms)
  case "$kind" in
    term) kill -TERM "$app" 2>/dev/null || true ;;
    silent)
      signal_silent STOP
      kill -TERM "$app" 2>/dev/null || true
      ;;
    close | quit)
      # Again while no question shows: the window may be made anew (a change
      # of its flags) just as the first one goes.
      local question="" tries=0
      while [ -z "$question" ] && [ "$tries" -lt 5 ] && kill -0 "$app" 2>/dev/null; do
        tries=$((tries + 1))
        main=$(window_of "$app") || true
        [ -n "$main" ] || { sleep 0.5; continue; }
        if [ "$kind" = close ]; then
          close_window "$main" 2>>"$root/actions" || true
        else
          quit_from_tray "$app" 2>>"$root/actions" || true
        fi
        for _ in $(seq 20); do
          question=$(question_of "$app" "$main") && break
          sleep 0.1
        done
      done
      echo "main $main question ${question:-none} after $tries" >>"$root/actions"
      if [ -z "$question" ]; then
        # What the screen showed instead, for the report.
        SCREENS=$root shoot_screen no-question >/dev/null 2>&1 || true
        for id in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
          echo "window $id: $(xdotool getwindowname "$id" 2>/dev/null)" >>"$root/actions"
        done
      fi
      # The default button is "No": the other one confirms.
      [ -n "$question" ] && { keys_to "$question" Tab space 2>>"$root/actions" || true; }
      asked=$(now_ms)
      ;;
  esac
  local ended="" waited=0
  while [ "$waited" -lt 100 ]; do
    if ! kill -0 "$app" 2>/dev/null; then
      ended=$(now_ms)
      break
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  local status=0
  if [ -z "$ended" ]; then
    kill -9 "$app" 2>/dev/null || true
    ended=$(now_ms)
    status=hung
    wait "$app" 2>/dev/null || true
  else
    wait "$app" || status=$?
  fi
  if [ -n "$caller" ]; then
    kill "$caller" 2>/dev/null || true
    wait "$caller" 2>/dev/null || true
  fi
  kill "$fake" 2>/dev/null || true
  wait "$fake" 2>/dev/null || true
  local crash=0
  if [ -n "$(find "$root" -name '*.dmp' -size +0 2>/dev/null)" ] \
    || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$root/zcti4.err" 2>/dev/null; then
    crash=1
  fi
  echo "$mode $kind $delay $status $((ended - asked)) $crash $id" >>"$WORK/results"
  # A passing run leaves nothing; a failing one keeps its logs for the report.
  if [ "$status" = 0 ] && [ "$crash" = 0 ] && [ $((ended - asked)) -le "$EXIT_LIMIT_MS" ]; then
    rm -rf "$root"
  fi
}

# Every run, shuffled so that side-by-side runs mix the modes and moments.
: >"$WORK/plan"
for mode in $MODES; do
  for delay in $DELAYS; do echo "$mode term $delay" >>"$WORK/plan"; done
  for delay in $OTHER_DELAYS; do
    echo "$mode close $delay" >>"$WORK/plan"
    echo "$mode quit $delay" >>"$WORK/plan"
  done
done
shuf "$WORK/plan" -o "$WORK/plan"
RUNS=$(wc -l <"$WORK/plan")
echo "runs: $RUNS, $JOBS side by side; $(uptime)"
: >"$WORK/results"
for slot in $(seq "$JOBS"); do
  start_display "$slot" || fail "Xvfb did not start: $(cat "$WORK/xvfb-$slot.log")"
done
STARTED=$SECONDS
WORKERS=()
for slot in $(seq "$JOBS"); do
  (
    DISPLAY=":$(head -n 1 "$WORK/display-$slot")"
    export DISPLAY
    n=0
    while read -r mode kind delay; do
      n=$((n + 1))
      [ $(((n - 1) % JOBS + 1)) -eq "$slot" ] || continue
      run_one "$slot" "$n" "$mode" "$kind" "$delay" </dev/null
    done <"$WORK/plan"
  ) &
  WORKERS+=($!)
done
for worker in "${WORKERS[@]}"; do wait "$worker" || true; done
if [[ " $MODES " == *" 2 "* ]]; then
  # One at a time: the silent registrar is stopped for the whole run.
  DISPLAY=":$(head -n 1 "$WORK/display-1")"
  export DISPLAY
  for delay in $SILENT_DELAYS; do
    RUNS=$((RUNS + 1))
    run_one 1 "$RUNS" 2 silent "$delay" </dev/null
    signal_silent CONT
  done
fi

echo "sweep took $((SECONDS - STARTED)) s"
BAD=0
while read -r mode kind delay status ms crash id; do
  if [ "$status" != 0 ] || [ "$crash" != 0 ] || [ "$ms" -gt "$EXIT_LIMIT_MS" ]; then
    BAD=$((BAD + 1))
    echo "BAD: mode $mode, $kind at $((delay / 10)).$((delay % 10)) s: status $status, exit after $ms ms, crash record $crash"
    root="$WORK/$id"
    { grep -rih -A12 'backtrace' "$root/data" 2>/dev/null || true; } | head -n 14
    grep -hE -A6 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$root/zcti4.err" 2>/dev/null | head -n 14 || true
  fi
done <"$WORK/results"
DONE=$(wc -l <"$WORK/results")
CLEAN=$(awk -v limit="$EXIT_LIMIT_MS" '$4 == 0 && $6 == 0 && $5 <= limit' "$WORK/results" | wc -l)
LONGEST=$(awk '$4 == 0 { if ($5 > m) m = $5 } END { print m + 0 }' "$WORK/results")
echo "runs: $DONE of $RUNS; clean exits: $CLEAN; longest clean exit: $LONGEST ms"
for mode in $MODES; do
  awk -v m="$mode" '$1 == m { n++; if ($4 == 0 && $6 == 0) c++; if ($5 > l) l = $5 }
    END { printf "  mode %s: %d runs, %d clean, longest exit %d ms\n", m, n, c, l }' "$WORK/results"
done
[ "$DONE" -eq "$RUNS" ] || fail "$((RUNS - DONE)) runs left no result"
[ "$BAD" -eq 0 ] || fail "$BAD runs did not end cleanly in time"
echo "PASS"
