#!/usr/bin/env bash
# The real program's chat end to end in a real X server (Xvfb): zcti4_testpbx
# (the program trusting the test PBX CA) logs in to fakecti, whose chat
# configuration names a prosody whose certificate that CA signed; a slixmpp
# client is the other side, extension 202. A message from it raises the
# notice (a balloon of trayer's tray), a click on the balloon opens the
# conversation, the reply typed with xdotool reaches the peer; typing and seen
# states go both ways; after a restart of the program the conversation is
# rebuilt from the store and completed from the server's archive with what
# came in meanwhile. Screenshots into SCREENS_DIR.
#
#   chat_end_to_end.sh BUILD_DIR SOURCE_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
mkdir -p "$3"
SCREENS=$(cd "$3" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb 1280x1024 "$0" "$BUILD" "$SOURCE" "$SCREENS"

. "$(dirname "$0")/chat_setup.sh"

fail() {
  echo "FAIL: $*"
  echo "--- fakecti (last lines)"; tail -n 20 "$ROOT/fakecti.out" 2>/dev/null || true
  echo "--- peer (last lines)"; tail -n 20 "$ROOT/peer.out" 2>/dev/null || true
  echo "--- zcti4 log (last lines)"; tail -n 60 "$ROOT/settings/zphone.log" 2>/dev/null || true
  echo "--- zcti4 stderr (last lines)"; tail -n 30 "$ROOT/zcti4.err" 2>/dev/null || true
  exit 1
}

chat_setup
# Line counts of the log before a step, so that a wait sees only what is new.
mark() { MARK=$(wc -l <"$LOG" 2>/dev/null || echo 0); }
wait_log() { # text seconds
  for _ in $(seq $(($2 * 10))); do
    tail -n +"$((MARK + 1))" "$LOG" 2>/dev/null | grep -q -- "$1" && return 0
    sleep 0.1
  done
  return 1
}


MARK=0
start_program
wait_log 'Chat correctly connected' 60 || fail "the chat did not connect"
wait_log 'Chat History DB size: *0$' 20 || fail "no stored history read"

# The other client.
"$PYTHON" "$SOURCE/tests/mainwindow/chat_peer.py" bob@localhost secret "$PORT" "$CA" \
  <"$ROOT/peer.in" >"$ROOT/peer.out" 2>&1 &
PIDS+=($!)
exec 6>"$ROOT/peer.in"
wait_for "$ROOT/peer.out" '^READY' 30 || fail "the peer did not connect"

# A message from the peer: stored, and the notice at the tray.
mark
QUESTION="Ciao Mario, sei in ufficio?"
peer send alice@localhost "$QUESTION"
wait_log 'Chat message with exten 202 added to chat table' 20 || fail "the message was not stored"
notice_balloon || fail "no notice balloon"
shoot_screen 79-01-chat-notice

# A click on the notice opens the sender's conversation, the input ready.
click_balloon

# The peer types: the conversation says so; then it stops.
peer composing alice@localhost
sleep 1
shoot "$MAIN" 79-02-chat-peer-typing
peer paused alice@localhost

# The conversation has been in view: the peer learns it was seen.
wait_for "$ROOT/peer.out" "jabber:x:event.*displayed" 20 || fail "the peer got no displayed notice"

# The reply, typed: the peer sees the typing state, then the text.
REPLY="Si, arrivo fra poco"
xdotool type --delay 60 "${REPLY:0:5}"
wait_for "$ROOT/peer.out" "<composing" 20 || fail "the peer got no typing state"
xdotool type --delay 60 "${REPLY:5}"
sleep 0.5
shoot "$MAIN" 79-03-chat-typing-reply
xdotool key Return
wait_for "$ROOT/peer.out" "^BODY alice@localhost $REPLY\$" 20 || fail "the reply did not reach the peer"
wait_log 'Chat message with exten 202 added to chat table' 20 || fail "the reply was not stored"

# The peer has seen it: the program hears of it.
mark
peer displayed alice@localhost
wait_for "$ROOT/zcti4.err" 'message event displayed - from: "\?bob@localhost' 20 \
  || fail "the program got no displayed notice"
sleep 0.5
shoot "$MAIN" 79-04-chat-conversation

# The presence menu, from a click on the badge at the picture's lower right;
# "Occupato" picked there reaches the peer, and the server's answer the badge.
# (The 90x90 picture lies at 28,67 of the window, its badge is its lower right 27x27.)
xdotool mousemove --window "$MAIN" 104 143 click 1
sleep 1
shoot_screen 79-05-chat-presence-menu
mark
xdotool key --clearmodifiers Down Down Down Return
wait_for "$ROOT/peer.out" '^PRESENCE alice@localhost dnd' 20 || fail "the peer did not see the new presence"
wait_log 'Chat presence changed to BUSY' 20 || fail "the own presence did not come back"
sleep 0.5
shoot "$MAIN" 79-06-chat-presence-busy

stop_program
# Meanwhile the peer writes again: the server keeps it for the archive.
LATER="Allora ti aspetto"
peer send alice@localhost "$LATER"
sleep 1

# After the restart the conversation comes back from the store, and what
# came in meanwhile from the server; each message once.
MARK=$(wc -l <"$LOG")
start_program
wait_log 'Chat correctly connected' 60 || fail "the chat did not connect after the restart"
wait_log 'Chat History DB size: *2$' 20 || fail "the store did not give back both messages"
wait_log "getChatHistoryDB() Chat id: .* Body: $QUESTION\$" 20 || fail "no detail lines of the stored messages"
wait_log 'Chat History requested to Zeltrona starting from ' 20 || fail "the archive was not asked"
wait_log 'Chat History received from Zeltrona: size ' 20 || fail "no archive answer"
wait_log 'Chat Message with id .* already present' 20 || fail "the archive's copy was not recognised"
# The message of meanwhile came with a notice too: its click opens the conversation.
notice_balloon || fail "no notice of the message of meanwhile"
click_balloon
shoot "$MAIN" 79-07-chat-panel-after-restart

# Saved to a file from the conversation's button (reached with Tab from the
# input): the three messages, each once, in their order.
xdotool key Tab Tab Tab space
find_window 20 '^Salva la chat su file$' >/dev/null || fail "no save dialog"
xdotool type --delay 30 "$ROOT/conversation.txt"
xdotool key Return
wait_for "$ROOT/conversation.txt" "$LATER" 20 || fail "the conversation was not saved"
SAVED=$(grep -x -e "$QUESTION" -e "$REPLY" -e "$LATER" "$ROOT/conversation.txt" | tr '\n' '|')
[ "$SAVED" = "$QUESTION|$REPLY|$LATER|" ] || fail "the rebuilt conversation holds: $SAVED"
grep -q $'^Bruno Bianchi\t\t\t\t' "$ROOT/conversation.txt" || fail "no sender line in the saved conversation"

stop_program
echo "PASS"
