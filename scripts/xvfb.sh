# Sourced: start_xvfb FIRST LAST [SIZE] starts Xvfb on a free display number from FIRST to
# LAST, waits until it serves, exports DISPLAY and sets xvfb_pid. Fails when none of them could
# be had. The server does not reset when its last client leaves: a keyboard map set before the
# first program starts must stay.
# Many callers may look for a display at once (the tests run side by side): each starts its
# search at a place of its own in the range, and a display counts as won only when the lock
# file Xvfb writes names this caller's server, since a losing server may live for a moment
# beside the winner's socket.
start_xvfb() {
  local first=$1 last=$2 size=${3:-1280x1024x24} count offset i n
  count=$((last - first + 1))
  offset=$(((RANDOM * 32768 + RANDOM + $$) % count))
  xvfb_pid=
  for ((i = 0; i < count; i++)); do
    n=$((first + (offset + i) % count))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "$size" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    if xvfb_serves "$n" "$xvfb_pid"; then
      export DISPLAY=:$n
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
  done
  echo "no free X display from :$first to :$last" >&2
  return 1
}

# xvfb_serves N PID: waits (10 s at most) until the Xvfb PID holds display N's lock and
# listens on its socket; fails as soon as it has ended (another server had the display).
xvfb_serves() {
  local n=$1 pid=$2 owner
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || return 1
    if [ -S "/tmp/.X11-unix/X$n" ]; then
      owner=$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)
      [ "$owner" = "$pid" ] && return 0
      [ -n "$owner" ] && return 1
    fi
    sleep 0.05
  done
  echo "Xvfb :$n did not serve within 10 s" >&2
  return 1
}
