#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"
source "$RETAIL_ROOT/tests/host/wine_session.sh"
retail_install_packages
retail_check_format
retail_build
# The Windows host's tests run under wine on a virtual display, started here, outside ctest.
host_wine_environment "$RETAIL_BUILD"
trap host_stop_wine EXIT
host_start_display
host_start_wine
cd "$RETAIL_BUILD"
ctest --output-on-failure --parallel "$(nproc)"
