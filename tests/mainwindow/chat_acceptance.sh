#!/usr/bin/env bash
# The window's chat in a real X server (Xvfb): the window test's reply case,
# its refused send while the chat server is down and its burst of messages
# again on the xcb platform, typed by xdotool, with screenshots of the
# conversation into SCREENS_DIR; the conversation through a CTI outage; the
# header of a chat whose TLS handshake failed.
#
#   chat_acceptance.sh BUILD_DIR SOURCE_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
mkdir -p "$3"
SCREENS=$(cd "$3" && pwd)

. "$(dirname "$0")/screens.sh"
under_xvfb 1280x1024 "$0" "$BUILD" "$SOURCE" "$SCREENS"

QT_QPA_PLATFORM=xcb ZCTI_XDOTOOL=1 ZCTI_SCREENS="$SCREENS" ZCTI_SOURCE_DIR="$SOURCE" \
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  "$BUILD/tests/mainwindow/tst_zpguichat" replyReachesPeerAndIsSeen sendRefusedWhileChatDown \
  burstKeepsTheWindowAnswering reconnectionKeepsConversationAndUnread refusedLoginRetriedAtNextCtiLogin \
  tlsFailureToldInChatHeader
