# Sourced: start_xvfb FIRST LAST [SIZE] starts Xvfb on the first free display number from
# FIRST to LAST, waits for its socket, exports DISPLAY and sets xvfb_pid. Fails when none
# of them could be had. The server does not reset when its last client leaves: a keyboard map
# set before the first program starts must stay.
start_xvfb() {
  local first=$1 last=$2 size=${3:-1280x1024x24} n
  xvfb_pid=
  for n in $(seq "$first" "$last"); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "$size" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=:$n
      return 0
    fi
    xvfb_pid=
  done
  echo "no free X display from :$first to :$last" >&2
  return 1
}
