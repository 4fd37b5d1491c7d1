#!/usr/bin/env bash
# The Windows build, cross-compiled with mingw-w64 and run for real under
# wine: the unit and end-to-end tests, then every golden case, every stop and
# repeated runs in one folder through tests/e2e/platform_cases.sh, compared
# with the Linux build of the same sources.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/common.sh

packages=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || packages+=(g++-mingw-w64-x86-64)
command -v wine >/dev/null || packages+=(wine wine64)
[ -d /usr/src/googletest ] || packages+=(googletest)
command -v cmake >/dev/null || packages+=(cmake)
install_missing "${packages[@]}"

toolchain=$PWD/cmake/toolchains/x86_64-w64-mingw32.cmake
build=build-win
reference=build-win-reference

echo "== GoogleTest for Windows"
gtest_dir=$(build_googletest "$PWD/$build/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -Dgtest_disable_pthreads=ON)

echo "== Windows build"
cmake --no-warn-unused-cli -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRATING_WERROR=ON -DGTest_DIR="$gtest_dir" >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
# Self-contained: no DLL beyond those of Windows itself.
if x86_64-w64-mingw32-objdump -p "$build/rating.exe" | grep -i "DLL Name" |
  grep -viE "kernel32|msvcrt|api-ms-win|ucrtbase|advapi32|user32"; then
  echo "rating.exe needs the DLLs above" >&2
  exit 1
fi

echo "== Linux build, the reference"
cmake -S . -B "$reference" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRATING_TESTS=OFF >/dev/null
cmake --build "$reference" -j "$jobs" --target rating >/dev/null

# A private, headless wine, started once so that each run does not wait.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/rating-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all
stop_wine() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap stop_wine EXIT
wineserver -p >/dev/null 2>&1
wine cmd /c exit >/dev/null 2>&1

echo "== tests under wine"
wine "$build/tests/rating_tests.exe" --gtest_brief=1
for target in $(fuzz_targets); do
  wine "$build/fuzz/replay_$target.exe" "fuzz/corpus/$target"
done

echo "== golden cases, stops and repeated runs under wine"
tests/e2e/platform_cases.sh . "$reference/rating" wine "$build/rating.exe"
echo "windows: all green"
