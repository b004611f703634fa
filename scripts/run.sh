#!/usr/bin/env bash
# Builds the program and opens it. Needs a graphical display (DISPLAY or WAYLAND_DISPLAY).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"
retail_install_packages
retail_build
exec "$RETAIL_BUILD/tembro_retail_erp" "$@"
