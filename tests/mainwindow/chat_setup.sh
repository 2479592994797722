# Shared by the chat scripts of this folder (sourced under Xvfb, with BUILD
# and fail defined): the chat side of a real program's run in a folder of its
# own (ROOT, removed at exit unless KEEP_ROOT is set). chat_setup starts trayer's tray, a prosody with the accounts alice and
# bob (chat_server, up while descriptor 5 is open; CHAT_PID, PORT) and fakecti
# with the chat configuration of user 201 (alice) and the extension 202
# (bob), and writes the settings file; start_program and stop_program run the
# program ($PROGRAM, zcti4_testpbx by default; MAIN is its window); peer
# writes a line to the slixmpp peer on descriptor 6.
PROGRAM=${PROGRAM:-$BUILD/zcti4_testpbx}
PYTHON=/usr/bin/python3
CA="$BUILD/generated/test-cert/test-pbx-root-ca.pem"
for tool in trayer prosody "$PYTHON"; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
[ -f "$CA" ] && [ -f "$CA.key" ] || { echo "no test PBX CA in $BUILD/generated/test-cert"; exit 1; }

ROOT=$(mktemp -d)
PIDS=()
APP_PID=""
CHAT_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  # The peer and the chat server end with their input; the chat server stops
  # its prosody on the way, which a signal would leave running.
  exec 5>&- 6>&-
  for _ in $(seq 150); do
    { [ -z "$CHAT_PID" ] || ! kill -0 "$CHAT_PID" 2>/dev/null; } && break
    sleep 0.1
  done
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${KEEP_ROOT:-}" ] && echo "kept $ROOT" || rm -rf "$ROOT"
}
trap cleanup EXIT

chat_setup() {
  trayer --edge bottom --align right --widthtype pixel --width 120 --heighttype pixel --height 28 \
    --transparent false --tint 0xdddddd >"$ROOT/trayer.out" 2>&1 &
  PIDS+=($!)

  mkfifo "$ROOT/chat.in" "$ROOT/peer.in"
  "$BUILD/tests/mainwindow/chat_server" "$CA" "$CA.key" secret alice bob <"$ROOT/chat.in" >"$ROOT/chat.out" 2>&1 &
  CHAT_PID=$!
  exec 5>"$ROOT/chat.in"
  wait_for "$ROOT/chat.out" '^ready' 60 || fail "no chat server: $(cat "$ROOT/chat.out")"
  PORT=$(sed -n 's/^port //p' "$ROOT/chat.out")
  local password_ini
  password_ini=$(sed -n 's/^password-ini //p' "$ROOT/chat.out")

  # The chat configuration names the user's account and that server's port;
  # the extension list follows it, which starts the chat.
  cat >"$ROOT/session.script" <<SCRIPT
certificate trusted
banner 6.1 4.0
login accept exten=201 first=Mario last=Rossi
keepalive auto
on GetCtiConfiguration send <CtiConfiguration><ChatID>alice@localhost</ChatID><ChatPort>$PORT</ChatPort></CtiConfiguration>
on GetCtiConfiguration send <ExtenList>$(chat_user 201 Mario Rossi alice@localhost)$(chat_user 202 Bruno Bianchi bob@localhost)</ExtenList>
SCRIPT
  "$BUILD/tests/support/fakecti/fakecti" --port 0 --script "$ROOT/session.script" --ca-cert "$CA" \
    --ca-key "$CA.key" >"$ROOT/fakecti.out" 2>&1 &
  PIDS+=($!)
  wait_for "$ROOT/fakecti.out" '^listening ' 20 || fail "fakecti did not start"
  local address
  address=$(sed -n 's/^listening //p' "$ROOT/fakecti.out")

  mkdir -p "$ROOT/settings" "$ROOT/data" "$ROOT/run" "$ROOT/tmp"
  chmod 700 "$ROOT/run"
  printf '[CTI]\nZaddress=%s\nuser=201\npassword=%s\nLanguage=0\neulaOk=true\n' "$address" "$password_ini" \
    >"$ROOT/settings/zcti.ini"
  LOG="$ROOT/settings/zphone.log"
}

chat_user() { # exten first last chat-id
  printf '<User><First>%s</First><Last>%s</Last><ChatID>%s</ChatID><Contact><Type>exten</Type><Value>%s</Value></Contact></User>' \
    "$2" "$3" "$4" "$1"
}

start_program() {
  XDG_DATA_HOME="$ROOT/data" XDG_RUNTIME_DIR="$ROOT/run" TMPDIR="$ROOT/tmp" LC_ALL=C LANG=C \
    MVTEST_DISABLE_SINGLETON=1 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    "$PROGRAM" -o "$ROOT/settings" -s >>"$ROOT/zcti4.out" 2>>"$ROOT/zcti4.err" &
  APP_PID=$!
  MAIN=$(find_window 30 '^Zeltrona CTI 4') || fail "no main window"
}

stop_program() {
  kill -TERM "$APP_PID"
  local status=0
  wait "$APP_PID" || status=$?
  APP_PID=""
  [ "$status" -eq 0 ] || fail "the program ended with $status"
}

peer() { echo "$*" >&6; }

# balloon sets BALLOON to a notice on show: a window of the program's beside
# the main window and the tray icon, shown for 3 s. notice_balloon waits 10 s
# for one, click_balloon clicks it.
balloon() {
  BALLOON=""
  for id in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    [ "$id" = "$MAIN" ] && continue
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    [ "${WIDTH:-0}" -gt 100 ] && BALLOON=$id
  done
  [ -n "$BALLOON" ]
}
notice_balloon() {
  for _ in $(seq 100); do
    balloon && return 0
    sleep 0.1
  done
  return 1
}
click_balloon() {
  eval "$(xdotool getwindowgeometry --shell "$BALLOON")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  sleep 1
}
