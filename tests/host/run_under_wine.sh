#!/usr/bin/env bash
# Runs a Windows test program under wine: run_under_wine.sh <program.exe> [arguments...]
# scripts/test.sh starts the display and the wine server first. Run from ctest alone, this script
# starts (and afterwards stops) them itself. Exit code 77 (a skip) only when wine is not installed.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_session.sh"

if ! command -v wine >/dev/null 2>&1 || ! command -v wineserver >/dev/null 2>&1; then
  echo "wine is not installed: the Windows tests cannot run"
  exit 77
fi
: "${WINEPREFIX:?WINEPREFIX must name the wine prefix of the tests}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

own_session=""
if [ -z "${DISPLAY:-}" ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
  own_session=1
  trap host_stop_wine EXIT
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${DISPLAY:-}" ] || host_start_display
  host_start_wine
fi

# The output goes through a file: whatever wine leaves running holds that file, never ctest's pipe.
log="$(mktemp)"
wine "$@" >"$log" 2>&1 </dev/null
status=$?
cat "$log"
rm -f "$log"
exit $status
