#!/usr/bin/env bash
# The real program (zcti4_testpbx) logged in to fakecti on common screens in
# a real X server (Xvfb): 800x600, 1366x768, 1920x1080 at 200 % and
# 1280x1024 with 150 % text. In its extended view with a call ringing, the
# window lies within the screen (its menu bar too) and every button and
# field it shows has its centre on the screen; the profile block's name and
# number stack without overlap (tst_zpguilayout's check, in the same X server); at 800x600 twenty calls ring
# and their balloons stay on the screen;
# a screenshot of the whole screen for each goes into SCREENS_DIR.
#
#   screen_fit.sh BUILD_DIR SOURCE_DIR SCREENS_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
mkdir -p "$3"
SCREENS=$(cd "$3" && pwd)

. "$(dirname "$0")/screens.sh"

# Each screen under an X server of its own: SIZE:SCALE:DPI:NAME.
if [ -z "${FIT_CASE:-}" ]; then
  for fit in 800x600:1:96:800x600 1366x768:1:96:1366x768 1920x1080:2:96:1920x1080-200 1280x1024:1:144:1280x1024-text150; do
    FIT_CASE=$fit "$0" "$BUILD" "$SOURCE" "$SCREENS"
  done
  exit 0
fi
IFS=: read -r SIZE SCALE DPI NAME <<<"$FIT_CASE"
under_xvfb "$SIZE" "$0" "$BUILD" "$SOURCE" "$SCREENS"
. "$(dirname "$0")/e2e.sh"

export QT_SCALE_FACTOR=$SCALE
[ "$DPI" = 96 ] || export QT_FONT_DPI=$DPI
read -r SW SH <<<"$(xdotool getdisplaygeometry)"

# The window and every control the window reported since the mark lie on the screen.
on_screen() { # what
  local geometry x y w h
  geometry=$(xdotool getwindowgeometry --shell "$MAIN")
  x=$(sed -n 's/^X=//p' <<<"$geometry"); y=$(sed -n 's/^Y=//p' <<<"$geometry")
  w=$(sed -n 's/^WIDTH=//p' <<<"$geometry"); h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  echo "$NAME $1: window ${w}x${h} at $x,$y on ${SW}x${SH}"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$SW" ] && [ $((y + h)) -le "$SH" ] \
    || fail "$NAME $1: the window (${w}x${h} at $x,$y) is not within the ${SW}x${SH} screen"
  local outside
  outside=$(awk -v sw="$SW" -v sh="$SH" '$1 == "AT" { at[$2] = $3 " " $4 } $1 == "GONE" { delete at[$2] }
    END { for (n in at) { split(at[n], p, " "); if (p[1] < 0 || p[2] < 0 || p[1] >= sw || p[2] >= sh) print n " " at[n] } }' "$OUT")
  [ -z "$outside" ] || fail "$NAME $1: controls outside the screen: $outside"
}

# The GUI thread's gaps are reported too.
export E2E_DIAGNOSTICS=widgets,stalls
# No gap of the GUI thread above 100 ms since the mark.
no_long_gap() { # what
  local longest
  longest=$(tail -n +"$((MARK + 1))" "$OUT" | sed -n 's/^GUI stall: gap \([0-9]*\) ms.*/\1/p' | sort -n | tail -n 1)
  echo "$NAME $1: longest GUI-thread gap ${longest:-below 50} ms"
  [ -z "$longest" ] || [ "$longest" -le 100 ] || fail "$NAME $1: the GUI thread stalled $longest ms"
}

RING="<RemoteChannel>SIP/trunk-1</RemoteChannel><Remote>0612345678</Remote><RemoteName>Studio Legale Associato Bianchi Rossi Verdi</RemoteName><CalledNum>201</CalledNum>"
e2e_start "$SOURCE/tests/support/fakecti/mode0.script" 0
requested '<GetPeerStatus'
mark
push "<IncomingCall><Uid>u1</Uid><SipAccount>201</SipAccount><LocalChannel>SIP/201-0000001a</LocalChannel>$RING</IncomingCall>"
shown wdgIncomingCallLine.btnRefuseCall
sleep 1
on_screen extended
shoot_screen "37-fit-$NAME-extended"

# Twenty calls ringing, one caller's name with line breaks: the balloons,
# titled by their message, stack within the screen (the oldest giving way),
# and the ringing line keeps its height.
if [ "$NAME" = 800x600 ]; then
  mark
  for i in $(seq 2 20); do
    name="Caller $i"
    # A line break and a line separator, as the XML carries them.
    [ "$i" = 20 ] && name='Anna&#10;Bianchi&#x2028;Srl'
    push "<IncomingCall><Uid>u$i</Uid><SipAccount>201</SipAccount><LocalChannel>SIP/201-$(printf '%08x' $((25 + i)))</LocalChannel><RemoteChannel>SIP/trunk-$i</RemoteChannel><Remote>06123456$(printf '%02d' "$i")</Remote><RemoteName>$name</RemoteName><CalledNum>201</CalledNum></IncomingCall>"
  done
  sleep 2
  balloons=$(xdotool search --onlyvisible --name '^Chiamata in arrivo da: ' 2>/dev/null || true)
  [ -n "$balloons" ] || fail "no balloon titled by its message"
  count=0
  for b in $balloons; do
    g=$(xdotool getwindowgeometry --shell "$b")
    bx=$(sed -n 's/^X=//p' <<<"$g"); by=$(sed -n 's/^Y=//p' <<<"$g")
    bw=$(sed -n 's/^WIDTH=//p' <<<"$g"); bh=$(sed -n 's/^HEIGHT=//p' <<<"$g")
    [ "$by" -ge 0 ] && [ $((by + bh)) -le "$SH" ] && [ $((bx + bw)) -le "$SW" ] \
      || fail "a balloon (${bw}x${bh} at $bx,$by) is outside the ${SW}x${SH} screen"
    count=$((count + 1))
  done
  echo "$NAME: $count balloons on the screen for 20 calls"
  xdotool search --onlyvisible --name '^Chiamata in arrivo da: Anna Bianchi Srl' >/dev/null 2>&1 \
    || fail "the newest caller's balloon is not shown, or its name kept its line breaks"
  on_screen twenty-calls
  shoot_screen "37-fit-$NAME-twenty-calls"
  for i in $(seq 1 20); do
    push "<FinishedCall><Uid>u$i</Uid><SipAccount>201</SipAccount><LocalChannel>SIP/201-$(printf '%08x' $((25 + i)))</LocalChannel></FinishedCall>"
  done
  sleep 2
  no_long_gap twenty-calls
fi
e2e_stop

# The profile block in this X server at this scale and text size: the user's
# name and number one above the other, each a whole text line high.
profile=$(ZCTI_SOURCE_DIR="$SOURCE" ZCTI_BINARY_DIR="$BUILD" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  "$BUILD/tests/mainwindow/tst_zpguilayout" profileBlockStacks 2>&1) \
  || fail "$NAME: the profile block's name and number do not stack: $(grep -E 'QINFO|FAIL' <<<"$profile" | tr '\n' ' ')"
sed -n "s/^QINFO.*profileBlockStacks(\([a-z]*\)) /$NAME profile block, \1 mode: /p" <<<"$profile"
