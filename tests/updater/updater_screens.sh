#!/usr/bin/env bash
# The update dialogs in a real X server (Xvfb) in each state against the test
# update server; xdotool finds each dialog, ffmpeg takes its picture into
# SCREENS_DIR, and a refusal note is closed with the keyboard.
#
#   updater_screens.sh BUILD_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
SCREENS=$(cd "$2" && pwd)

. "$(dirname "$0")/../mainwindow/screens.sh"
under_xvfb 800x600 "$0" "$BUILD" "$SCREENS"

APP_PID=""
OUT=$(mktemp)
cleanup() { [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$OUT"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$OUT"; exit 1; }

n=0
for case in check:checking updater:downloading check:refused-unsigned updater:refused-digests updater:refused-name; do
  class=${case%%:*}
  state=${case#*:}
  title="updater-$class-$state"
  n=$((n + 1))
  "$BUILD/tests/updater/updatershots" "$class" "$state" "$title" >"$OUT" 2>&1 &
  APP_PID=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) \
    || fail "no window $title"
  case $state in
    downloading) sleep 3 ;;
    refused-*)
      # The note replaces the progress once the refusal is known.
      for _ in $(seq 1 100); do grep -q "Nothing installed\|Unable to launch\|Refused file record\|failed:" "$OUT" && break; sleep 0.1; done
      sleep 1 ;;
    *) sleep 1 ;;
  esac
  shoot "$window" "$(printf '60-%02d' "$n")-$title"
  if [[ $state == refused-* ]]; then
    xdotool windowfocus --sync "$window" key Escape
    for _ in $(seq 1 100); do grep -q '^closed$' "$OUT" && break; sleep 0.1; done
    grep -q '^closed$' "$OUT" || fail "$title did not close"
  fi
  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
done
echo "PASS"
