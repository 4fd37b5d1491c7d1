#!/usr/bin/env bash
# Release archives with CPack: the .deb of the Linux build and the .zip of the
# Windows cross-build. Checks what each holds, installs the .deb in a
# temporary root and runs the installed program on an example.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/common.sh

packages=()
command -v dpkg-deb >/dev/null || packages+=(dpkg)
command -v unzip >/dev/null || packages+=(unzip)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || packages+=(g++-mingw-w64-x86-64)
install_missing "${packages[@]}"
jobs=${JOBS:-2}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/rating-packages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Every line of the file $2 must be in the contents list $1.
expect_contents() {
  local list=$1 wanted=$2 line
  while read -r line; do
    grep -qxF -- "$line" "$list" || fail "$line is missing from the package: $(cat "$list")"
  done <"$wanted"
}

# The examples every package must carry, relative to its examples folder.
(cd examples && find . -type f \( -name rating.ini -o -name '*.rep' -o -name expected-rating.txt \) |
  sed 's|^\./||' | sort) >"$scratch/examples"
[ "$(wc -l <"$scratch/examples")" -ge 8 ] || fail "too few examples found"

echo "== .deb"
cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DRATING_TESTS=OFF >/dev/null
cmake --build build-pkg -j "$jobs" >/dev/null
(cd build-pkg && cpack -G DEB >/dev/null)
deb=$(ls build-pkg/rating_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/deb-list"
{
  echo /usr/bin/rating
  echo /usr/share/man/man1/rating.1
  echo /usr/share/doc/rating/README.md
  sed 's|^|/usr/share/doc/rating/examples/|' "$scratch/examples"
} >"$scratch/deb-wanted"
expect_contents "$scratch/deb-list" "$scratch/deb-wanted"
[ "$(dpkg-deb -f "$deb" Package)" = rating ] || fail "the package is not named rating"

root=$scratch/root
dpkg -x "$deb" "$root"
run=$scratch/run
mkdir "$run"
example=$root/usr/share/doc/rating/examples/season
cp "$example/rating.ini" "$run/"
(cd "$run" && "$root/usr/bin/rating" "$example/turn15.rep" "$example/turn14.rep") >"$scratch/out" 2>&1 ||
  { cat "$scratch/out"; fail "the installed program failed"; }
[ ! -s "$scratch/out" ] || fail "the installed program printed $(cat "$scratch/out")"
cmp "$run/rating.txt" "$example/expected-rating.txt" || fail "the installed program's table differs"
echo "ok: $deb"

echo "== .zip"
cmake --no-warn-unused-cli -S . -B build-win-pkg \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/x86_64-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DRATING_TESTS=OFF >/dev/null
cmake --build build-win-pkg -j "$jobs" >/dev/null
(cd build-win-pkg && cpack -G ZIP >/dev/null)
zip=$(ls build-win-pkg/rating-*-windows-x86_64.zip)
unzip -Z1 "$zip" | grep -v '/$' >"$scratch/zip-list"
{
  echo rating.exe
  echo README.md
  sed 's|^|examples/|' "$scratch/examples"
} >"$scratch/zip-wanted"
expect_contents "$scratch/zip-list" "$scratch/zip-wanted"
! grep -q "rating.1$" "$scratch/zip-list" || fail "the .zip holds the manual page"
echo "ok: $zip"
echo "packages: all green"
