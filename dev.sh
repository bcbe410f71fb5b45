#!/usr/bin/env bash
# Lumeno developer entry point.
#   ./dev.sh run    install what is missing, build the app, start it (needs a display)
#   ./dev.sh test   install what is missing, build everything, run every test
#   ./dev.sh setup  only install what is missing
#   ./dev.sh build  install what is missing, build everything into the app's folder
#   ./dev.sh package install what is missing, build the app and make its Debian package
set -euo pipefail
cd "$(dirname "$0")"

# The app's build (warnings stay warnings) and the test build (warnings are
# errors) keep separate folders, so switching between run and test rebuilds
# nothing. The test command's second pass builds the tests with
# AddressSanitizer and UndefinedBehaviorSanitizer in a third.
BUILD_DIR=${BUILD_DIR:-build}
TEST_BUILD_DIR=${TEST_BUILD_DIR:-build-test}
SANITIZE_BUILD_DIR=${SANITIZE_BUILD_DIR:-build-sanitize}
# SANITIZE=0 leaves that second pass out (the fresh-root check of CI does:
# it needs no package beyond the first pass's, so it would prove nothing new).
SANITIZE=${SANITIZE:-1}
# TESTS_LEFT_OUT: a ctest -E pattern of tests the first pass leaves out (the
# fresh-root check of CI leaves out the longest walks, which ran on the same
# commit in CI's own first pass and need no package the others do not).
TESTS_LEFT_OUT=${TESTS_LEFT_OUT:-}
JOBS=${JOBS:-$(nproc)}

# Every Debian package the build, the asset generators and the tests need.
PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libsdl2-ttf-dev
  libgles-dev libegl-dev libgl1-mesa-dri libcurl4-openssl-dev libssl-dev openssl ca-certificates
  libglm-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
  fonts-liberation fonts-liberation2 culmus fonts-ldco fontconfig librsvg2-bin imagemagick python3-fonttools zlib1g-dev
  espeak-ng lame sox libsox-fmt-mp3 libmpg123-dev
  xvfb xauth xdotool tesseract-ocr
  dpkg-dev desktop-file-utils
)

setup() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  # Recommends stay out, as on a minimal system: the list above must name
  # everything itself.
  local install=(apt-get install -y --no-install-recommends "${missing[@]}")
  if [ "$(id -u)" -ne 0 ]; then
    echo "Lumeno needs these Debian packages; install them with:"
    echo "sudo apt-get update && sudo ${install[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  "${install[@]}" -qq
}

# configure <folder> <warnings-as-errors ON|OFF> [cmake options...]
configure() {
  local folder=$1 werror=$2
  shift 2
  cmake -S . -B "$folder" -G Ninja -DLUMENO_WERROR="$werror" "$@"
}

case "${1:-}" in
  setup) setup ;;
  build)
    setup
    configure "$BUILD_DIR" OFF
    cmake --build "$BUILD_DIR" -j "$JOBS"
    ;;
  run)
    # Before anything is installed or built: without a display it cannot start.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "lumeno: no display found (DISPLAY is not set): start it from a desktop session or under xvfb-run." >&2
      exit 1
    fi
    setup
    configure "$BUILD_DIR" OFF
    # The app with its pictures and recordings; no tests, benchmarks or fuzzers.
    cmake --build "$BUILD_DIR" -j "$JOBS" --target lumeno
    exec "$BUILD_DIR/app/lumeno"
    ;;
  package)
    # Only what the package holds is built (the app, its recordings, word
    # pictures and icon); cpack writes the .deb into the build folder.
    setup
    configure "$BUILD_DIR" OFF
    cmake --build "$BUILD_DIR" -j "$JOBS" --target lumeno lumeno_icons
    (cd "$BUILD_DIR" && cpack -G DEB)
    ;;
  test)
    setup
    configure "$TEST_BUILD_DIR" ON
    cmake --build "$TEST_BUILD_DIR" -j "$JOBS"
    ctest --test-dir "$TEST_BUILD_DIR" --output-on-failure --no-label-summary -j "$JOBS" \
      ${TESTS_LEFT_OUT:+-E "$TESTS_LEFT_OUT"}
    [ "$SANITIZE" = 0 ] && exit 0
    # The unit and display tests again, sanitized (leaks included): no
    # benchmarks, no fuzz targets (they are sanitized builds of their own), no
    # end-to-end walks or package (it packs the first pass's pictures and
    # recordings, which this pass takes rather than making them again).
    configure "$SANITIZE_BUILD_DIR" ON -DLUMENO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
      -DLUMENO_BUILD_BENCHMARKS=OFF -DLUMENO_FUZZ=OFF -DLUMENO_ASSETS_FROM="$(cd "$TEST_BUILD_DIR" && pwd)"
    cmake --build "$SANITIZE_BUILD_DIR" -j "$JOBS"
    ctest --test-dir "$SANITIZE_BUILD_DIR" --output-on-failure --no-label-summary -j "$JOBS" -L 'unit|display' -LE 'e2e|package'
    ;;
  *)
    echo "usage: ./dev.sh run | test | setup | build | package" >&2
    exit 2
    ;;
esac
