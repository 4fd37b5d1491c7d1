#!/usr/bin/env bash
# Builds the program with clang and libc++, as on macOS, and runs the whole
# test suite once. GoogleTest is built from the system's sources with libc++
# too: a GoogleTest built for libstdc++ does not link with libc++.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/common.sh

packages=()
command -v clang++-16 >/dev/null || packages+=(clang-16)
[ -d /usr/lib/llvm-16/include/c++/v1 ] || packages+=(libc++-16-dev libc++abi-16-dev)
[ -d /usr/src/googletest ] || packages+=(googletest)
install_missing "${packages[@]}"
build=build-libcxx
export CC=clang-16 CXX=clang++-16
flags=(-DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++)

echo "== GoogleTest with libc++"
gtest_dir=$(build_googletest "$PWD/$build/googletest" "${flags[@]}")

echo "== clang and libc++"
cmake -S . -B "$build" "${flags[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRATING_WERROR=ON \
  -DGTest_DIR="$gtest_dir" >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
# The program must really be on libc++, and no GCC-only flag may reach the link.
ldd "$build/rating" | grep -q "libc++" || { echo "rating is not linked with libc++" >&2; exit 1; }
if grep -rqE -- "-static-lib(gcc|stdc\+\+)" "$build/CMakeFiles/rating.dir/link.txt"; then
  echo "GCC-only link flags reach clang" >&2
  exit 1
fi
(cd "$build" && ctest --output-on-failure -j "$jobs")
echo "libc++: all green"
