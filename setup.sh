#!/usr/bin/env bash
# Sets up a Debian 12 machine for tolv (installing the Debian packages that are
# missing), builds it, and runs it or its tests.
#   ./setup.sh run [args]   build the program (only) and start it
#   ./setup.sh test         build everything and run every test (unit, screen, platform, end-to-end)
#   ./setup.sh sanitize     unit, screen and platform tests under AddressSanitizer + UndefinedBehaviorSanitizer
#   ./setup.sh tsan         the tests that start the sound thread, under ThreadSanitizer
#   ./setup.sh fuzz [secs]  bounded libFuzzer runs of the reply parser, masks and key decoder
#   ./setup.sh format       check that the sources follow .clang-format
#   ./setup.sh tidy         check the sources with clang-tidy (.clang-tidy: naming and bug-prone checks)
#   ./setup.sh install-check  install into a scratch DESTDIR, lint the manual page, test the package
#   ./setup.sh package      build the Debian package build/tolv_VERSION_ARCH.deb (cpack -G DEB)
#   ./setup.sh lintian      build the package and check it with lintian --pedantic (no error, no warning)
#   ./setup.sh bench [runs] [both]  measure tolv against dialog, whiptail and the floor (bench/README.md);
#                           both: also the build with the C++ runtime linked the other way
#   ./setup.sh layers       check that includes run down the layers (tools/check_layers.sh)
# TOLV_WERROR=ON in the environment turns warnings into errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")"

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev libasound2-dev libcups2-dev)
TEST_PACKAGES=(tmux ncurses-term clang libclang-rt-14-dev cups-daemon cups-client groff-base mandoc man-db dpkg-dev file)
PACKAGE_PACKAGES=(dpkg-dev file lintian)
# The printer tests' driver queue: the filters that render text into PDF, and pdfinfo to count its pages.
TEST_PACKAGES+=(cups-filters poppler-utils)
# The printer tests' misbehaving server, a proxy in front of the private one.
TEST_PACKAGES+=(python3)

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
  cmake -S . -B "$dir" -G Ninja -DTOLV_WERROR="${TOLV_WERROR:-OFF}" "$@" >/dev/null
  cmake --build "$dir" ${TOLV_BUILD_TARGET:+--target "$TOLV_BUILD_TARGET"}
}

# The package from the build folder; its path in $deb.
build_package() {
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build --target tolv tolv_package_docs
  (cd build && cpack -G DEB)
  deb=build/tolv_$(build/src/tolv --version | sed -n '1s/^tolv //p')_$(dpkg --print-architecture).deb
}

case "${1:-run}" in
  run)
    install_missing "${BUILD_PACKAGES[@]}"
    TOLV_BUILD_TARGET=tolv build build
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
      ctest --test-dir build-sanitize --output-on-failure --timeout 600 -L 'unit|screen|platform'
    ;;
  tsan)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    # Only the speaker starts a thread: its tests are the ones worth the build.
    TOLV_BUILD_TARGET=tolv_platform_tests build build-tsan -DTOLV_TSAN=ON -DCMAKE_BUILD_TYPE=Debug
    TSAN_OPTIONS=halt_on_error=1 \
      ctest --test-dir build-tsan --output-on-failure --timeout 600 -L platform -R 'AlsaCapture|Speaker'
    ;;
  fuzz)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    seconds=${2:-60}
    CXX=clang++ build build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTOLV_FUZZ=ON -DTOLV_SANITIZE=ON -DTOLV_TESTS=OFF
    for target in build-fuzz/fuzz/*_fuzz; do
      [ -x "$target" ] || continue
      name=$(basename "$target")
      # New inputs go to the scratch corpus; the checked-in seeds are only read.
      mkdir -p "build-fuzz/corpus/$name" "build-fuzz/crashes/$name"
      echo "Fuzzing $name for ${seconds}s"
      if "$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/crashes/$name/" "build-fuzz/corpus/$name" "fuzz/corpus/$name" \
        >"build-fuzz/$name.log" 2>&1; then
        tail -n 5 "build-fuzz/$name.log"
      else
        cat "build-fuzz/$name.log"
        echo "$name failed; the input is in build-fuzz/crashes/$name/"
        exit 1
      fi
    done
    ;;
  format)
    install_missing clang-format
    git ls-files '*.cpp' '*.hpp' | xargs clang-format --dry-run --Werror
    ;;
  tidy)
    install_missing "${BUILD_PACKAGES[@]}" clang-tidy
    # Configuring is enough: clang-tidy reads the compile commands, not objects.
    cmake -S . -B build-tidy -G Ninja -DTOLV_TESTS=OFF >/dev/null
    git ls-files 'src/*.cpp' | xargs -P "$(nproc)" -n 6 clang-tidy -p build-tidy --quiet
    ;;
  install-check)
    install_missing "${BUILD_PACKAGES[@]}" groff-base mandoc man-db "${PACKAGE_PACKAGES[@]}"
    build build
    ctest --test-dir build --output-on-failure --timeout 300 -L 'install|manual|package'
    ;;
  package)
    install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    build_package
    dpkg-deb -I "$deb"
    echo "Built $deb"
    ;;
  lintian)
    install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    build_package
    sh tests/install/lintian.sh "$deb" README.md
    ;;
  bench)
    install_missing "${BUILD_PACKAGES[@]}" dialog whiptail python3 cups-daemon cups-client
    cmake -S . -B build -G Ninja >/dev/null
    cmake --build build --target tolv
    cups=$(mktemp -d /tmp/cupsXXXXXX)
    trap 'tests/support/cups_private.sh stop "$cups" >/dev/null 2>&1 || true; rm -rf "$cups"' EXIT
    printing=(--cups-dir "$cups")
    tests/support/cups_private.sh start "$cups" >/dev/null || printing=()
    compare=()
    if [ "${3:-}" = both ]; then
      # The same program with the C++ runtime linked the other way from build/'s.
      static=$(sed -n 's/^TOLV_STATIC_RUNTIME:BOOL=//p' build/CMakeCache.txt)
      other=ON label="C++ runtime linked in"
      [ "$static" = OFF ] || other=OFF label="C++ runtime shared"
      cmake -S . -B build-bench-runtime -G Ninja -DTOLV_STATIC_RUNTIME=$other >/dev/null
      cmake --build build-bench-runtime --target tolv
      compare=(--compare "$label=build-bench-runtime/src/tolv")
    fi
    python3 bench/bench.py build/src/tolv --runs "${2:-20}" "${printing[@]}" "${compare[@]}"
    ;;
  layers)
    tools/check_layers.sh
    ;;
  *)
    sed -n '2,/^# TOLV_WERROR/p' "$0"
    exit 2
    ;;
esac
