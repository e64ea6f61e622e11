#!/usr/bin/env bash
# Sets up a Debian 12 machine for tolv (installing the Debian packages that are
# missing), builds it, and runs it or its tests.
#   ./setup.sh run [args]   build and start the program
#   ./setup.sh test         build and run every test (unit, screen, platform, end-to-end)
#   ./setup.sh sanitize     unit and screen tests under AddressSanitizer + UndefinedBehaviorSanitizer
#   ./setup.sh fuzz [secs]  bounded libFuzzer runs of the reply parser, masks and key decoder
#   ./setup.sh format       check that the sources follow .clang-format
#   ./setup.sh install-check  install into a scratch DESTDIR, lint the manual page, test the package
#   ./setup.sh package      build the Debian package build/tolv_VERSION_ARCH.deb (cpack -G DEB)
#   ./setup.sh bench [runs] measure tolv against dialog and whiptail (bench/README.md)
set -euo pipefail
cd "$(dirname "$0")"

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev libasound2-dev libcups2-dev)
TEST_PACKAGES=(tmux ncurses-term clang libclang-rt-14-dev cups-daemon cups-client groff-base mandoc man-db dpkg-dev file)
PACKAGE_PACKAGES=(dpkg-dev file)
# The printer tests' driver queue: the filters that render text into PDF, and pdfinfo to count its pages.
TEST_PACKAGES+=(cups-filters poppler-utils)

install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {  # build DIR [cmake options...]
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
}

case "${1:-run}" in
  run)
    install_missing "${BUILD_PACKAGES[@]}"
    build build
    shift || true
    exec build/src/tolv "$@"
    ;;
  test)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build build
    ctest --test-dir build --output-on-failure --timeout 300
    ;;
  sanitize)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build build-sanitize -DTOLV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-sanitize --output-on-failure --timeout 600 -L 'unit|screen'
    ;;
  fuzz)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    seconds=${2:-60}
    CXX=clang++ build build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTOLV_FUZZ=ON -DTOLV_SANITIZE=ON -DTOLV_TESTS=OFF
    for target in build-fuzz/fuzz/*_fuzz; do
      [ -x "$target" ] || continue
      echo "Fuzzing $(basename "$target") for ${seconds}s"
      "$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 2>&1 | tail -n 5
    done
    ;;
  format)
    install_missing clang-format
    git ls-files '*.cpp' '*.hpp' | xargs clang-format --dry-run --Werror
    ;;
  install-check)
    install_missing "${BUILD_PACKAGES[@]}" groff-base mandoc man-db "${PACKAGE_PACKAGES[@]}"
    build build
    ctest --test-dir build --output-on-failure --timeout 300 -L 'install|manual|package'
    ;;
  package)
    install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    cmake -S . -B build -G Ninja >/dev/null
    cmake --build build --target tolv tolv_package_docs
    (cd build && cpack -G DEB)
    deb=build/tolv_$(build/src/tolv --version | cut -d' ' -f2)_$(dpkg --print-architecture).deb
    dpkg-deb -I "$deb"
    echo "Built $deb"
    ;;
  bench)
    install_missing "${BUILD_PACKAGES[@]}" dialog whiptail python3 cups-daemon cups-client
    cmake -S . -B build -G Ninja >/dev/null
    cmake --build build --target tolv
    cups=$(mktemp -d /tmp/cupsXXXXXX)
    trap 'tests/platform/cups_private.sh stop "$cups" >/dev/null 2>&1 || true; rm -rf "$cups"' EXIT
    printing=(--cups-dir "$cups")
    tests/platform/cups_private.sh start "$cups" >/dev/null || printing=()
    python3 bench/bench.py build/src/tolv --runs "${2:-20}" "${printing[@]}"
    ;;
  *)
    sed -n '2,12p' "$0"
    exit 2
    ;;
esac
