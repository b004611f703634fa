# Starts and stops what the Windows tests need around wine: a virtual X display when there is none, and
# the wine server with its background processes. These must start outside ctest: a background process
# that ctest starts keeps its output pipe open and ctest waits for it. Source it; do not run it.

# The tests' own wine prefix, inside the build folder.
host_wine_environment() {
  export WINEPREFIX="$1/wine-prefix"
  export WINEDEBUG=-all
  # No prompts to install wine's .NET and HTML engines: the tests need neither.
  export WINEDLLOVERRIDES="mscoree,mshtml="
}

# Starts Xvfb on a free display number and exports DISPLAY; HOST_XVFB_PID names the server.
host_start_display() {
  local display_file
  display_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 </dev/null &
  HOST_XVFB_PID=$!
  local tries=0
  while [ ! -s "$display_file" ] && [ $tries -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  export DISPLAY=":$(head -n1 "$display_file")"
  rm -f "$display_file"
}

# Starts a wine server that stays until host_stop_wine, and prepares the prefix.
host_start_wine() {
  mkdir -p "$WINEPREFIX"
  wineserver -p >/dev/null 2>&1 </dev/null
  wineboot --init >/dev/null 2>&1 </dev/null
  # Xvfb has no window manager, and wine waits seconds for one to unmap each window it manages.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
}

host_stop_wine() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if [ -n "${HOST_XVFB_PID:-}" ]; then
    kill "$HOST_XVFB_PID" 2>/dev/null || true
    wait "$HOST_XVFB_PID" 2>/dev/null || true
    HOST_XVFB_PID=""
  fi
}
