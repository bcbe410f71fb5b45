#!/usr/bin/env bash
# Lumeno developer entry point.
#   ./dev.sh run    install what is missing, build, start the app
#   ./dev.sh test   install what is missing, build, run every test
#   ./dev.sh setup  only install what is missing
#   ./dev.sh build  only build
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}

# Every Debian package the build, the asset generators and the tests need.
PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libsdl2-ttf-dev
  libgles-dev libegl-dev libgl1-mesa-dri libcurl4-openssl-dev libssl-dev openssl ca-certificates
  libglm-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev clang
  fonts-liberation fonts-liberation2 culmus fonts-ldco fontconfig librsvg2-bin imagemagick python3-fonttools zlib1g-dev
  espeak-ng lame sox libsox-fmt-mp3 libmpg123-dev
  xvfb xauth xdotool tesseract-ocr
)

setup() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Lumeno needs these Debian packages; install them with:"
    echo "sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  local werror=${1:-OFF}
  cmake -S . -B "$BUILD_DIR" -G Ninja -DLUMENO_WERROR="$werror"
  cmake --build "$BUILD_DIR" -j "$JOBS"
}

case "${1:-}" in
  setup) setup ;;
  build) setup; build ;;
  run)
    setup
    build
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "lumeno: no display found (DISPLAY is not set): start it from a desktop session or under xvfb-run." >&2
      exit 1
    fi
    exec "$BUILD_DIR/app/lumeno"
    ;;
  test)
    setup
    build ON
    ctest --test-dir "$BUILD_DIR" --output-on-failure --no-label-summary -j "$JOBS"
    ;;
  *)
    echo "usage: ./dev.sh run | test | setup | build" >&2
    exit 2
    ;;
esac
