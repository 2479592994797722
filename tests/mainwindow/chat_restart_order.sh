#!/usr/bin/env bash
# A contact writes every 100 ms while the real program is stopped and started
# again ten times (Xvfb, zcti4_testpbx logged in to fakecti, prosody as the
# chat server, python3-slixmpp as the contact): at the end the stored and the
# shown conversation hold what the contact wrote, each message once, in the
# order it was written. Messages that came while the program was down come
# from the server's archive; those that come while the stored history is read
# follow it. Screenshot into SCREENS_DIR.
#
#   chat_restart_order.sh BUILD_DIR SOURCE_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
mkdir -p "$3"
SCREENS=$(cd "$3" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb 1280x1024 "$0" "$BUILD" "$SOURCE" "$SCREENS"

RESTARTS=${RESTARTS:-10}
. "$(dirname "$0")/chat_setup.sh"

fail() {
  echo "FAIL: $*"
  echo "--- peer (last lines)"; tail -n 5 "$ROOT/peer.out" 2>/dev/null || true
  echo "--- zcti4 log (chat lines)"
  grep -a -e 'Chat History\|Chat correctly\|already present\|live messages' "$ROOT/settings/zphone.log" 2>/dev/null \
    | tail -n 40 || true
  echo "--- zcti4 stderr (last lines)"; tail -n 20 "$ROOT/zcti4.err" 2>/dev/null || true
  exit 1
}

chat_setup
# Each start writes a log of its own: the program rotates a long one under the script's hands.
start_fresh() {
  rm -f "$LOG"
  start_program
}
wait_log() { # text seconds
  for _ in $(seq $(($2 * 10))); do
    grep -a -q -- "$1" "$LOG" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# The stored conversation as the last start read it, one body a line.
stored_bodies() {
  grep -a 'getChatHistoryDB() Chat id: .* Body: ' "$LOG" | sed 's/.* Body: //'
}

start_fresh
wait_log 'Chat correctly connected' 60 || fail "the chat did not connect"
wait_log 'Chat History DB size: *0$' 20 || fail "no stored history read"

"$PYTHON" "$SOURCE/tests/mainwindow/chat_peer.py" bob@localhost secret "$PORT" "$CA" \
  <"$ROOT/peer.in" >"$ROOT/peer.out" 2>&1 &
PIDS+=($!)
exec 6>"$ROOT/peer.in"
wait_for "$ROOT/peer.out" '^READY' 30 || fail "the peer did not connect"

# The contact writes all along; the program goes down for a second at a time,
# each time once it has the stored history, the archive's answer and some
# live messages in.
peer stream alice@localhost 100 seq
for round in $(seq "$RESTARTS"); do
  sleep 0.5
  stop_program
  sleep 0.5
  start_fresh
  wait_log 'Chat correctly connected' 60 || fail "round $round: the chat did not connect"
  wait_log 'Chat History received from Zeltrona' 30 || fail "round $round: no archive answer"
done
sleep 1
peer stop alice@localhost
wait_for "$ROOT/peer.out" '^STOPPED' 10 || fail "the peer did not stop"
grep '^SENT ' "$ROOT/peer.out" | sed 's/^SENT //' >"$ROOT/sent.txt"
# The last one is in well before this, shown and stored.
sleep 1.5

# Once more, with the contact silent: the store read at start is the stored conversation.
stop_program
start_fresh
wait_log 'Chat History received from Zeltrona' 60 || fail "the last start got no archive answer"
stored_bodies >"$ROOT/stored.txt"
diff -u "$ROOT/sent.txt" "$ROOT/stored.txt" >"$ROOT/stored.diff" \
  || fail "the stored conversation differs from what was written ($(wc -l <"$ROOT/sent.txt") sent):
$(head -n 40 "$ROOT/stored.diff")"

# The shown conversation: a last message's notice opens it, its button saves it.
# The login's notice goes first.
for _ in $(seq 100); do balloon || break; sleep 0.1; done
peer send alice@localhost "fine"
echo "fine" >>"$ROOT/sent.txt"
notice_balloon || fail "no notice of the last message"
click_balloon
shoot "$MAIN" 81-01-chat-after-restarts
xdotool key Tab Tab Tab space
find_window 20 '^Salva la chat su file$' >/dev/null || fail "no save dialog"
xdotool type --delay 20 "$ROOT/conversation.txt"
xdotool key Return
wait_for "$ROOT/conversation.txt" '^fine$' 20 || fail "the conversation was not saved"
grep -x -e 'seq-[0-9]*' -e 'fine' "$ROOT/conversation.txt" >"$ROOT/shown.txt" || true
diff -u "$ROOT/sent.txt" "$ROOT/shown.txt" >"$ROOT/shown.diff" \
  || fail "the shown conversation differs from what was written:
$(head -n 40 "$ROOT/shown.diff")"
stop_program
echo "PASS: $(wc -l <"$ROOT/sent.txt") messages over $RESTARTS restarts, stored and shown in order, each once"
