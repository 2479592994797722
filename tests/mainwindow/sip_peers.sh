# Shared by the scripts of this folder that run the softphone (sourced): free
# ports, a private PulseAudio and a kamailio on loopback. Needs PEERS (an array
# the caller's clean-up kills) and fail.
#   free_port                  a port of 28000-28999 free for both TCP and UDP now
#   wait_until SECONDS CMD...  until CMD succeeds; false on time-out
#   start_pulse DIR            the sound server in DIR: a null sink "spk" as the
#                              speaker, "micsink" remapped as the microphone "mic";
#                              exports what programs need to reach it
#   registrar_route ...        the request route of a registrar (below)
#   start_kamailio DIR ROUTE   kamailio on udp and tcp of 127.0.0.1:$KAMAILIO_PORT
#                              with ROUTE as its request route; sets KAMAILIO_PORT

free_port() {
  python3 - <<'PY'
import random, socket
while True:
    port = random.randint(28000, 28999)
    try:
        for kind in (socket.SOCK_STREAM, socket.SOCK_DGRAM):
            with socket.socket(socket.AF_INET, kind) as s:
                s.bind(("127.0.0.1", port))
    except OSError:
        continue
    print(port)
    break
PY
}
tcp_open() { (exec 9<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
wait_until() { # seconds command...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

start_pulse() { # dir
  PULSE=$1
  mkdir -p "$PULSE/rt"
  chmod 700 "$PULSE/rt"
  cat >"$PULSE/pa.conf" <<EOT
load-module module-native-protocol-unix socket=$PULSE/rt/native auth-anonymous=1
load-module module-null-sink sink_name=spk channels=2 rate=8000
load-module module-null-sink sink_name=micsink channels=1 rate=8000
load-module module-remap-source master=micsink.monitor source_name=mic channels=1
set-default-sink spk
set-default-source mic
EOT
  printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' >"$PULSE/asound.conf"
  export PULSE_SERVER="unix:$PULSE/rt/native" ALSA_CONFIG_PATH="$PULSE/asound.conf" JACK_NO_START_SERVER=1
  HOME="$PULSE" XDG_RUNTIME_DIR="$PULSE/rt" pulseaudio -n -F "$PULSE/pa.conf" --daemonize=no --exit-idle-time=-1 \
    --disable-shm=yes --log-level=error >"$PULSE/pulse.out" 2>&1 &
  PEERS+=($!)
  wait_until 30 pactl info >/dev/null 2>&1 || fail "the sound server did not answer"
}

# One try on one free port; false when kamailio does not listen within 20 s.
kamailio_on_free_port() { # dir route
  KAMAILIO_PORT=$(free_port)
  cat >"$1/kamailio.cfg" <<EOT
#!KAMAILIO
debug=2
log_stderror=yes
children=4
tcp_children=1
auto_aliases=no
mpath="/usr/lib/x86_64-linux-gnu/kamailio/modules/"
listen=udp:127.0.0.1:$KAMAILIO_PORT
listen=tcp:127.0.0.1:$KAMAILIO_PORT
loadmodule "tm.so"
loadmodule "sl.so"
loadmodule "pv.so"
loadmodule "xlog.so"
loadmodule "textops.so"
loadmodule "siputils.so"
loadmodule "maxfwd.so"
loadmodule "usrloc.so"
loadmodule "registrar.so"
loadmodule "auth.so"
request_route {
$2
}
EOT
  kamailio -f "$1/kamailio.cfg" -DD -E -m 32 -M 8 -w "$1" -Y "$1" -P "$1/kamailio.pid" >"$1/kamailio.out" 2>&1 &
  KAMAILIO_PID=$!
  local deadline=$((SECONDS + 20))
  until tcp_open "$KAMAILIO_PORT"; do
    kill -0 "$KAMAILIO_PID" 2>/dev/null || return 1
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}
start_kamailio() { # dir route
  # A port taken between the probe and the bind: another try on another port.
  for _ in 1 2 3; do
    if kamailio_on_free_port "$1" "$2"; then
      PEERS+=("$KAMAILIO_PID")
      return 0
    fi
    kill "$KAMAILIO_PID" 2>/dev/null || true
    wait "$KAMAILIO_PID" 2>/dev/null || true
  done
  fail "kamailio did not start"
}

# The request route of a registrar on loopback: every request logged ("REQ"),
# in-dialog requests relayed, REGISTER taken with digest PASSWORD unless
# REJECT (a kamailio condition on the user) holds, ROUTES (optional) next,
# then calls go to where their callee registered.
registrar_route() { # reject password [routes]
  cat <<EOT
  xlog("L_ERR", "REQ \$rm from=\$fu ru=\$ru auth=\$au\n");
  if (!mf_process_maxfwd_header("10")) { sl_send_reply("483", "Too Many Hops"); exit; }
  if (has_totag()) { t_relay(); exit; }
  if (is_method("CANCEL")) { if (t_check_trans()) t_relay(); exit; }
  if (is_method("ACK")) { if (t_check_trans()) t_relay(); exit; }
  if (is_method("OPTIONS") && \$rU == \$null) { sl_send_reply("200", "OK"); exit; }
  if (is_method("REGISTER")) {
    if ($1) { sl_send_reply("403", "Unknown user"); exit; }
    if (!pv_www_authenticate("\$td", "$2", "0")) { www_challenge("\$td", "0"); exit; }
    if (!save("location")) sl_reply_error();
    exit;
  }
${3:-}
  if (!lookup("location")) { sl_send_reply("404", "Not Found"); exit; }
  t_relay();
  exit;
EOT
}
