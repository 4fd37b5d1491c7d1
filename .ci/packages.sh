#!/usr/bin/env bash
# Release archives with CPack: the .deb of the Linux build and the .zip of the
# Windows cross-build. Checks what each holds and that they agree on the
# version, runs lintian on the .deb and fails on any error or warning,
# installs the .deb in a temporary root and runs the installed program on an
# example, then builds both again from a copy of the sources in another
# folder and checks that the packages are byte for byte the same.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/common.sh

packages=()
command -v dpkg-deb >/dev/null || packages+=(dpkg)
command -v dpkg-shlibdeps >/dev/null || packages+=(dpkg-dev) # the C library dependency
command -v file >/dev/null || packages+=(file)                # cpack's search for programs
command -v lintian >/dev/null || packages+=(lintian)
command -v gzip >/dev/null || packages+=(gzip)
command -v mandoc >/dev/null || packages+=(mandoc) # the HTML manual of the .zip
command -v zip >/dev/null || packages+=(zip)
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

# Every date in the packages is the last commit's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH

# Every line of the file $2 must be in the contents list $1.
expect_contents() {
  local list=$1 wanted=$2 line
  while read -r line; do
    grep -qxF -- "$line" "$list" || fail "$line is missing from the package: $(cat "$list")"
  done <"$wanted"
}

# build_packages SOURCE: builds the .deb and the .zip of the sources in
# SOURCE, in SOURCE/build-pkg and SOURCE/build-win-pkg.
build_packages() {
  local source=$1
  cmake -S "$source" -B "$source/build-pkg" -DCMAKE_BUILD_TYPE=Release -DRATING_TESTS=OFF >/dev/null
  cmake --build "$source/build-pkg" -j "$jobs" >/dev/null
  rm -f "$source"/build-pkg/rating_*.deb
  (cd "$source/build-pkg" && cpack -G DEB >/dev/null)
  cmake --no-warn-unused-cli -S "$source" -B "$source/build-win-pkg" \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/x86_64-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DRATING_TESTS=OFF >/dev/null
  cmake --build "$source/build-win-pkg" -j "$jobs" >/dev/null
  rm -f "$source"/build-win-pkg/rating-*.zip
  (cd "$source/build-win-pkg" && cpack -G ZIP >/dev/null)
}

# The examples every package must carry, relative to its examples folder.
(cd examples && find . -type f \( -name rating.ini -o -name '*.rep' -o -name expected-rating.txt \) |
  sed 's|^\./||' | sort) >"$scratch/examples"
[ "$(wc -l <"$scratch/examples")" -ge 8 ] || fail "too few examples found"

echo "== building the .deb and the .zip"
build_packages "$PWD"
deb=$(ls build-pkg/rating_*.deb)
zip=$(ls build-win-pkg/rating-*-windows-x86_64.zip)

echo "== .deb"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/deb-list"
{
  echo /usr/bin/rating
  echo /usr/share/man/man1/rating.1.gz
  echo /usr/share/doc/rating/README.md
  echo /usr/share/doc/rating/copyright
  echo /usr/share/doc/rating/changelog.gz
  sed 's|^|/usr/share/doc/rating/examples/|' "$scratch/examples"
} >"$scratch/deb-wanted"
expect_contents "$scratch/deb-list" "$scratch/deb-wanted"
[ "$(dpkg-deb -f "$deb" Package)" = rating ] || fail "the package is not named rating"
dpkg-deb -f "$deb" Depends | grep -qE '^libc6 \(>= [0-9.]+\)' ||
  fail "the package does not depend on a version of libc6: $(dpkg-deb -f "$deb" Depends)"

# One version: the package's (Debian orders 1.0~b before 1.0), the manual
# page's, the changelog's and the .zip's name.
debian_version=$(dpkg-deb -f "$deb" Version)
version=${debian_version/\~/}
root=$scratch/root
dpkg -x "$deb" "$root"
manual=$(gzip -dc "$root/usr/share/man/man1/rating.1.gz" | sed -n 's/^\.TH RATING 1 "[^"]*" "rating \([^"]*\)".*/\1/p')
[ "$manual" = "$version" ] || fail "the manual page says version $manual, the package $debian_version"
changelog=$(gzip -dc "$root/usr/share/doc/rating/changelog.gz" | head -n 1)
[ "$changelog" = "rating ($debian_version) unstable; urgency=medium" ] ||
  fail "the changelog begins with '$changelog', not the package's version $debian_version"
[ "$(basename "$zip")" = "rating-$version-windows-x86_64.zip" ] || fail "$zip is not of version $version"
gzip -dc "$root/usr/share/man/man1/rating.1.gz" | grep -qxF ".I /usr/share/doc/rating/examples/" ||
  fail "the manual page does not name /usr/share/doc/rating/examples/"

echo "lintian --pedantic:"
lintian --pedantic --display-info "$deb" 2>&1 | grep -v "running with root privileges" | tee "$scratch/lintian" || true
! grep -qE '^[EW]: ' "$scratch/lintian" || fail "lintian reports errors or warnings"
[ -s "$scratch/lintian" ] || echo "(no tags at all)"

run=$scratch/run
mkdir "$run"
example=$root/usr/share/doc/rating/examples/season
cp "$example/rating.ini" "$run/"
(cd "$run" && "$root/usr/bin/rating" "$example/turn15.rep" "$example/turn14.rep") >"$scratch/out" 2>&1 ||
  { cat "$scratch/out"; fail "the installed program failed"; }
[ ! -s "$scratch/out" ] || fail "the installed program printed $(cat "$scratch/out")"
cmp "$run/rating.txt" "$example/expected-rating.txt" || fail "the installed program's table differs"
echo "ok: $deb ($(stat -c %s "$deb") bytes)"

echo "== .zip"
unzip -Z1 "$zip" | grep -v '/$' >"$scratch/zip-list"
{
  echo rating.exe
  echo rating.html
  echo README.md
  echo LICENSE
  echo CHANGELOG.md
  sed 's|^|examples/|' "$scratch/examples"
} >"$scratch/zip-wanted"
expect_contents "$scratch/zip-list" "$scratch/zip-wanted"
unzip -p "$zip" rating.html | grep -qF "rating $version" || fail "the HTML manual is not of version $version"
echo "ok: $zip ($(stat -c %s "$zip") bytes)"

echo "== the same packages from a copy of the sources in another folder"
copy=$scratch/another/rating
mkdir -p "$copy"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf - | tar -xf - -C "$copy"
build_packages "$copy"
cmp "$deb" "$copy/$deb" || fail "two builds of the .deb differ"
cmp "$zip" "$copy/$zip" || fail "two builds of the .zip differ"
echo "ok: both packages are the same, byte for byte"
echo "packages: all green"
