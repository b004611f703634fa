#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/setup.sh"
retail_install_packages
retail_build
cd "$RETAIL_BUILD"
ctest --output-on-failure --parallel "$(nproc)"
