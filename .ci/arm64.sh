#!/usr/bin/env bash
# The builds whose extended arithmetic is the program's own code, where the
# default x86-64 build uses the x87 unit:
#  1. an ARM64 cross build (g++-aarch64-linux-gnu) whose whole test suite runs
#     under qemu-aarch64; the tests whose reference is the x87 long double skip
#     themselves, MPFR is not there for the target, and the install test,
#     which runs the installed program directly, is left out;
#  2. an x86-64 build with RATING_PORTABLE_EXTENDED and
#     RATING_PORTABLE_LINE_SCAN: the whole suite, then the fuzz targets that
#     reach the arithmetic, for `seconds` each (default 20).
# Installs what it needs when missing. Takes about two minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/common.sh
seconds=${1:-20}

packages=()
command -v qemu-aarch64 >/dev/null || packages+=(qemu-user)
command -v aarch64-linux-gnu-g++ >/dev/null || packages+=(g++-aarch64-linux-gnu)
[ -f /usr/src/googletest/CMakeLists.txt ] || packages+=(googletest)
install_missing "${packages[@]}"

echo "== ARM64 cross build, tests under qemu-aarch64"
cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRATING_WERROR=ON >/dev/null
cmake --build build-arm64 -j "$jobs" >/dev/null
(cd build-arm64 && ctest --output-on-failure -j "$jobs" -E '^install\.')

echo "== x86-64 with the portable arithmetic and line scan"
make check BUILD=build-portable \
  CMAKE_FLAGS="-DRATING_WERROR=ON -DRATING_PORTABLE_EXTENDED=ON -DRATING_PORTABLE_LINE_SCAN=ON"

echo "== fuzzing the portable build, ${seconds} seconds a target"
fuzz/run_fuzz.sh --build build-fuzz-portable -DRATING_PORTABLE_EXTENDED=ON \
  -DRATING_PORTABLE_LINE_SCAN=ON "$seconds" extended report run
echo "arm64: all green"
