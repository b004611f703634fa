#!/usr/bin/env bash
# Builds the program and opens it against a local devcloud, so a new user can register a store and
# sign in on this machine. Needs a graphical display (DISPLAY or WAYLAND_DISPLAY).
#
# The program runs with its own data folder under build/dev/run (preferences, sealed sign-in and the
# shop files), never the user's real one; devcloud keeps its accounts under build/dev/run/devcloud.
# Both persist between runs. RETAIL_DEVCLOUD_PORT chooses devcloud's port (default 8787).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"
retail_install_packages
# Only what opens: the launcher, the application library it loads and devcloud (the tests, the
# benchmarks and the Windows host are scripts/test.sh's).
retail_build tembro_retail_erp app devcloud

RUN_DIR="$RETAIL_BUILD/run"
PORT="${RETAIL_DEVCLOUD_PORT:-8787}"
BASE_URL="http://127.0.0.1:$PORT"
mkdir -p "$RUN_DIR/devcloud" "$RUN_DIR/data"

"$RETAIL_BUILD/devcloud" --port "$PORT" --data "$RUN_DIR/devcloud" >"$RUN_DIR/devcloud.log" 2>&1 &
DEVCLOUD_PID=$!
trap 'kill "$DEVCLOUD_PID" 2>/dev/null; wait "$DEVCLOUD_PID" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  grep -q "devcloud listening on $BASE_URL" "$RUN_DIR/devcloud.log" 2>/dev/null && break
  kill -0 "$DEVCLOUD_PID" 2>/dev/null || { cat "$RUN_DIR/devcloud.log" >&2; exit 1; }
  sleep 0.1
done
grep -q "devcloud listening on $BASE_URL" "$RUN_DIR/devcloud.log" || { echo "devcloud did not start" >&2; exit 1; }
echo "devcloud listening on $BASE_URL (log: $RUN_DIR/devcloud.log)"

# The program reads its cloud address from the preference "retailer_api_base_url" and its update
# server from "retailer_ota_update_base_url", in its preferences file (one key per line, as the
# program writes it); point both at devcloud before the start.
export XDG_DATA_HOME="$RUN_DIR/data"
PREFS_DIR="$XDG_DATA_HOME/tembro_retail_erp"
PREFS="$PREFS_DIR/preferences.json"
mkdir -p "$PREFS_DIR"
chmod 700 "$PREFS_DIR"
set_preference() {
  local entry="\"$1\": \"$2\""
  if [ ! -s "$PREFS" ] || ! grep -q '":' "$PREFS"; then
    printf '{\n    %s\n}\n' "$entry" >"$PREFS"
  elif grep -q "\"$1\"" "$PREFS"; then
    sed -i "s|\"$1\": *\"[^\"]*\"|$entry|" "$PREFS"
  else
    sed -i "0,/{/s|{|{\n    $entry,|" "$PREFS"
  fi
}
set_preference retailer_api_base_url "$BASE_URL"
set_preference retailer_ota_update_base_url "$BASE_URL"
chmod 600 "$PREFS"

"$RETAIL_BUILD/tembro_retail_erp" "$@"
