# Shared by scripts/test.sh and scripts/run.sh: installs the Debian packages the project needs when any
# is missing, then configures and builds. Source it; do not run it.

RETAIL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
RETAIL_BUILD="$RETAIL_ROOT/build/dev"

RETAIL_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache clang-format
  qt6-base-dev qt6-base-dev-tools qt6-httpserver-dev libgl-dev qcoro-qt6-dev
  libsqlite3-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-material-design-icons-iconfont fonts-dejavu-core fonts-noto-color-emoji
  xvfb xauth poppler-utils
  mingw-w64 g++-mingw-w64-x86-64-posix wine wine64 googletest
)

retail_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

retail_install_packages() {
  local missing=()
  local pkg
  for pkg in "${RETAIL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    retail_sudo apt-get update
    retail_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# Fails when a tracked C++ file differs from what .clang-format makes of it.
retail_check_format() {
  local files
  mapfile -t files < <(git -C "$RETAIL_ROOT" ls-files '*.cpp' '*.h' '*.c')
  (cd "$RETAIL_ROOT" && clang-format --dry-run --Werror "${files[@]}")
}

# Configures, then builds the given targets, or everything when none is given.
retail_build() {
  cmake --preset dev -S "$RETAIL_ROOT"
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$RETAIL_BUILD" --parallel "$(nproc)" "${targets[@]}"
}
