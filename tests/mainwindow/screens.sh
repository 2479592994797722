# Shared by the Xvfb scripts of this folder (sourced): shoot WINDOW NAME takes
# the window's area of the screen into $SCREENS/NAME.png; fail needs defining.
shoot() {
  local geometry x y w h
  geometry=$(xdotool getwindowgeometry --shell "$1")
  x=$(sed -n 's/^X=//p' <<<"$geometry"); y=$(sed -n 's/^Y=//p' <<<"$geometry")
  w=$(sed -n 's/^WIDTH=//p' <<<"$geometry"); h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  ffmpeg -loglevel error -y -f x11grab -video_size "${w}x${h}" -i "${DISPLAY}+${x},${y}" -frames:v 1 \
    "$SCREENS/$2.png" || fail "no screenshot $2"
  echo "screenshot $SCREENS/$2.png (${w}x${h})"
}

# shoot_screen NAME takes the whole screen into $SCREENS/NAME.png.
shoot_screen() {
  local size
  size=$(xdotool getdisplaygeometry | tr ' ' x)
  ffmpeg -loglevel error -y -f x11grab -video_size "$size" -i "${DISPLAY}+0,0" -frames:v 1 "$SCREENS/$1.png" \
    || fail "no screenshot $1"
  echo "screenshot $SCREENS/$1.png ($size)"
}

# find_window SECONDS PATTERN prints the first visible window whose name matches.
# xdotool's own --sync gives up with an X error when another window closes while
# it walks the tree, so the search is simply repeated until the deadline.
find_window() {
  local deadline=$((SECONDS + $1)) id
  while :; do
    id=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# Runs the calling script again under xvfb-run (screen size $1) when no display is set.
# The programs it starts show on that display whatever platform the caller's
# environment names (an offscreen test run, say); a command that wants another
# names it itself.
under_xvfb() {
  export QT_QPA_PLATFORM=xcb
  [ -n "${ZCTI_UNDER_XVFB:-}" ] && return 0
  local size=$1; shift
  for tool in Xvfb xdotool ffmpeg; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
  done
  # Xvfb takes a free display itself and names it (-displayfd), so scripts run
  # side by side never share or pull down one another's display. With
  # -noreset it does not reset between the programs a script runs one after
  # another.
  local dir num rc=0
  dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  XVFB_PID=$!
  trap 'kill "$XVFB_PID" 2>/dev/null; rm -rf "$dir"' EXIT
  for _ in $(seq 150); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  num=$(head -n 1 "$dir/display")
  [ -n "$num" ] || { echo "Xvfb did not start:"; cat "$dir/xvfb.log"; exit 1; }
  # The programs' own temporary folders go in here too: a program the script
  # kills never removes its own.
  mkdir "$dir/tmp"
  DISPLAY=":$num" TMPDIR="$dir/tmp" ZCTI_UNDER_XVFB=1 "$@" || rc=$?
  exit "$rc"
}

# With a program's output in $OUT: position NAME prints the "AT NAME X Y" it
# reported last, expect TEXT waits for a line matching TEXT; fail on time-out.
position() {
  timeout 30 bash -c "until grep -q '^AT $1 ' '$OUT'; do sleep 0.2; done" || fail "no position $1"
  grep "^AT $1 " "$OUT" | tail -n 1 | cut -d' ' -f3,4
}
expect() { timeout 30 bash -c "until grep -q -- '$1' '$OUT'; do sleep 0.2; done" || fail "not seen: $1"; }

# wait_for FILE TEXT SECONDS: until a line of FILE matches TEXT; false on time-out.
wait_for() { # file text seconds
  for _ in $(seq $(($3 * 10))); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
