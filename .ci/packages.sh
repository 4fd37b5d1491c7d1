#!/usr/bin/env bash
# The release files. Makes the source archive (make dist), unpacks it in two
# folders, one of them inside an unrelated git repository, and runs
# `make release` in each with no git and no SOURCE_DATE_EPOCH: every file of
# the two release/ folders must be the same bytes, the source archive too.
# Then checks the files of one of them: what each package holds; lintian on
# the .deb and rpmlint on the .rpm, failing on any error or warning; the
# .deb and the .rpm installed in scratch roots, the x86-64 tarball's program
# in an empty root (chroot) and the ARM64 one under qemu-aarch64 with no
# sysroot, each giving an example's expected table. Last, from the source
# archive without GoogleTest: make, make install, make uninstall (leaving its
# folder empty), make demo then make install, and make check failing when the
# tests are turned off.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/common.sh

packages=()
command -v dpkg-deb >/dev/null || packages+=(dpkg)
command -v dpkg-shlibdeps >/dev/null || packages+=(dpkg-dev) # the C library dependency
command -v file >/dev/null || packages+=(file)                # cpack's search for programs
command -v lintian >/dev/null || packages+=(lintian)
command -v rpmbuild >/dev/null || packages+=(rpm)
command -v rpmlint >/dev/null || packages+=(rpmlint)
command -v gzip >/dev/null || packages+=(gzip)
command -v mandoc >/dev/null || packages+=(mandoc) # the HTML manual of the .zip
command -v zip >/dev/null || packages+=(zip)
command -v unzip >/dev/null || packages+=(unzip)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || packages+=(g++-mingw-w64-x86-64)
command -v aarch64-linux-gnu-g++ >/dev/null || packages+=(g++-aarch64-linux-gnu)
command -v qemu-aarch64 >/dev/null || packages+=(qemu-user)
install_missing "${packages[@]}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/rating-packages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
unset SOURCE_DATE_EPOCH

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

# run_example PROGRAM EXAMPLE-FOLDER [RUNNER...]: runs the program on the
# example's reports in a folder of its own; its table must be the expected one.
run_example() {
  local program=$1 example=$2 run
  shift 2
  run=$(mktemp -d "$scratch/run.XXXXXX")
  cp "$example/rating.ini" "$run/"
  (cd "$run" && "$@" "$program" "$example/turn15.rep" "$example/turn14.rep") >"$run/out" 2>&1 ||
    { cat "$run/out"; fail "$program failed on $example"; }
  [ ! -s "$run/out" ] || fail "$program printed $(cat "$run/out")"
  cmp "$run/rating.txt" "$example/expected-rating.txt" || fail "$program's table of $example differs"
}

echo "== make dist"
rm -f release/rating-*.tar.gz
make dist >/dev/null
source_archive=$(ls release/rating-*.tar.gz)
name=$(basename "$source_archive" .tar.gz)
version=${name#rating-}
git ls-files | LC_ALL=C sort >"$scratch/tracked"
tar -tzf "$source_archive" | sed "s|^$name/||" | LC_ALL=C sort >"$scratch/archived"
cmp -s "$scratch/tracked" "$scratch/archived" ||
  { diff "$scratch/tracked" "$scratch/archived" || true; fail "the source archive does not hold exactly the tracked files"; }

echo "== make release from the source archive, in two folders"
# The second folder lies inside a git repository whose only commit is of
# 2020: its history must not reach the build.
git init -q "$scratch/b"
git -C "$scratch/b" -c user.name=ci -c user.email=ci@example.org commit -q --allow-empty \
  --date=2020-01-01T00:00:00Z -m "an unrelated repository"
for folder in "$scratch/a" "$scratch/b"; do
  mkdir -p "$folder"
  tar -xzf "$source_archive" -C "$folder"
  start=$(date +%s)
  (cd "$folder/$name" && make release >"$folder/release.log" 2>&1) ||
    { cat "$folder/release.log"; fail "make release failed in $folder"; }
  echo "make release: $(($(date +%s) - start)) s"
done
a=$scratch/a/$name/release
b=$scratch/b/$name/release
(cd "$a" && ls) >"$scratch/release-list"
(cd "$b" && ls) | cmp -s - "$scratch/release-list" || fail "the two releases hold different files"
for file in $(cat "$scratch/release-list"); do
  cmp "$a/$file" "$b/$file" || fail "two builds of $file differ"
done
cmp "$a/$name.tar.gz" "$source_archive" || fail "the source archive made from itself differs"
(cd "$a" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS does not match"
deb=$(ls "$a"/rating_*_amd64.deb)
rpm=$(ls "$a"/rating-*.x86_64.rpm)
zip=$a/rating-$version-windows-x86_64.zip
tarballs=("$a/rating-$version-linux-x86_64.tar.gz" "$a/rating-$version-linux-aarch64.tar.gz")
for file in "$deb" "$rpm" "$zip" "${tarballs[@]}" "$a/$name.tar.gz" "$a/SHA256SUMS"; do
  [ -f "$file" ] || fail "$file is missing"
  echo "$(basename "$file"): $(stat -c %s "$file") bytes"
done
echo "ok: every release file is the same, byte for byte"

# The examples every package must carry, relative to its examples folder.
(cd examples && find . -type f \( -name rating.ini -o -name '*.rep' -o -name expected-rating.txt \) |
  sed 's|^\./||' | sort) >"$scratch/examples"
[ "$(wc -l <"$scratch/examples")" -ge 8 ] || fail "too few examples found"
season=$PWD/examples/season

echo "== .deb"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/deb-list"
{
  echo /usr/bin/rating
  echo /usr/share/man/man1/rating.1.gz
  echo /usr/share/rating/rating.ini
  echo /usr/share/doc/rating/README.md
  echo /usr/share/doc/rating/copyright
  echo /usr/share/doc/rating/changelog.gz
  sed 's|^|/usr/share/doc/rating/examples/|' "$scratch/examples"
} >"$scratch/deb-wanted"
expect_contents "$scratch/deb-list" "$scratch/deb-wanted"
! grep -qE '/(LICENSE|CHANGELOG\.md)$' "$scratch/deb-list" || fail "the .deb carries LICENSE or CHANGELOG.md"
[ "$(dpkg-deb -f "$deb" Package)" = rating ] || fail "the package is not named rating"
dpkg-deb -f "$deb" Depends | grep -qE '^libc6 \(>= [0-9.]+\)' ||
  fail "the package does not depend on a version of libc6: $(dpkg-deb -f "$deb" Depends)"

# One version: the package's (Debian orders 1.0~b before 1.0), the manual
# page's, the changelog's and the other files' names.
debian_version=$(dpkg-deb -f "$deb" Version)
[ "${debian_version/\~/}" = "$version" ] || fail "the .deb's version $debian_version is not $version"
root=$scratch/deb-root
dpkg -x "$deb" "$root"
manual=$(gzip -dc "$root/usr/share/man/man1/rating.1.gz" | sed -n 's/^\.TH RATING 1 "[^"]*" "rating \([^"]*\)".*/\1/p')
[ "$manual" = "$version" ] || fail "the manual page says version $manual, the package $debian_version"
changelog=$(gzip -dc "$root/usr/share/doc/rating/changelog.gz" | head -n 1)
[ "$changelog" = "rating ($debian_version) unstable; urgency=medium" ] ||
  fail "the changelog begins with '$changelog', not the package's version $debian_version"
gzip -dc "$root/usr/share/man/man1/rating.1.gz" | grep -qxF ".I /usr/share/doc/rating/examples/" ||
  fail "the manual page does not name /usr/share/doc/rating/examples/"
gzip -dc "$root/usr/share/man/man1/rating.1.gz" | grep -qxF ".I /usr/share/rating/rating.ini" ||
  fail "the manual page does not name /usr/share/rating/rating.ini"

echo "lintian --pedantic:"
lintian --pedantic --display-info "$deb" 2>&1 | grep -v "running with root privileges" | tee "$scratch/lintian" || true
! grep -qE '^[EW]: ' "$scratch/lintian" || fail "lintian reports errors or warnings"
[ -s "$scratch/lintian" ] || echo "(no tags at all)"
run_example "$root/usr/bin/rating" "$root/usr/share/doc/rating/examples/season"
echo "ok: $(basename "$deb")"

echo "== .rpm"
[ "$(rpm -qp --qf '%{NAME} %{VERSION} %{RELEASE} %{LICENSE}' "$rpm")" = "rating $debian_version 1 MIT" ] ||
  fail "the .rpm is $(rpm -qp --qf '%{NAME} %{VERSION} %{RELEASE} %{LICENSE}' "$rpm")"
[ "$(rpm -qp --qf '%{SUMMARY}' "$rpm")" = "$(dpkg-deb -f "$deb" Description | head -n 1)" ] ||
  fail "the .rpm's summary is not the .deb's"
# Only its own files and folders: none of the system's.
rpm -qlp "$rpm" >"$scratch/rpm-list"
sed 's|^/usr/share/doc/rating/copyright$|/usr/share/doc/rating/LICENSE|; s|^/usr/share/doc/rating/changelog.gz$|/usr/share/doc/rating/CHANGELOG.md|' \
  "$scratch/deb-wanted" >"$scratch/rpm-wanted"
expect_contents "$scratch/rpm-list" "$scratch/rpm-wanted"
if grep -vE '^/usr/(bin/rating|share/man/man1/rating\.1\.gz|share/rating(/.*)?|share/doc/rating(/.*)?)$' \
  "$scratch/rpm-list"; then
  fail "the .rpm owns the files or folders above, which are not its own"
fi
echo "rpmlint:"
rpmlint -c packaging/rpmlint.toml "$rpm" 2>&1 | tee "$scratch/rpmlint" || true
grep -qE '^ ?1 packages and 0 specfiles checked; 0 errors, 0 warnings' "$scratch/rpmlint" ||
  fail "rpmlint reports errors or warnings"
root=$scratch/rpm-root
mkdir "$root"
rpm --root "$root" --nodeps -i "$rpm" 2>&1 | grep -v "should not be used directly\|assuming you know" || true
run_example "$root/usr/bin/rating" "$root/usr/share/doc/rating/examples/season"
echo "ok: $(basename "$rpm")"

echo "== Linux tarballs"
for tarball in "${tarballs[@]}"; do
  top=$(basename "$tarball" .tar.gz)
  tar -tzf "$tarball" | grep -v '/$' | sed "s|^$top/||" >"$scratch/tar-list"
  {
    echo bin/rating
    echo share/man/man1/rating.1.gz
    echo share/rating/rating.ini
    echo share/doc/rating/README.md
    echo share/doc/rating/LICENSE
    echo share/doc/rating/CHANGELOG.md
    sed 's|^|share/doc/rating/examples/|' "$scratch/examples"
  } >"$scratch/tar-wanted"
  expect_contents "$scratch/tar-list" "$scratch/tar-wanted"
  mkdir "$scratch/$top"
  tar -xzf "$tarball" -C "$scratch/$top"
  program=$scratch/$top/$top/bin/rating
  # Statically linked: no program interpreter, no shared library.
  ! readelf -lW "$program" | grep -q "INTERP" || fail "$top's program asks for a program interpreter"
  ! readelf -dW "$program" | grep -q "(NEEDED)" || fail "$top's program needs a shared library"
done
# x86-64: in an empty root, holding the program and one example's files.
empty=$scratch/empty-root
mkdir "$empty"
cp "$scratch/rating-$version-linux-x86_64/rating-$version-linux-x86_64/bin/rating" "$empty/"
cp "$season/rating.ini" "$season/turn15.rep" "$season/turn14.rep" "$empty/"
if [ "$(id -u)" -eq 0 ]; then
  chroot "$empty" /rating turn15.rep turn14.rep >"$scratch/out" 2>&1 || { cat "$scratch/out"; fail "the static program failed in an empty root"; }
else
  unshare --map-root-user chroot "$empty" /rating turn15.rep turn14.rep >"$scratch/out" 2>&1 ||
    { cat "$scratch/out"; fail "the static program failed in an empty root"; }
fi
[ ! -s "$scratch/out" ] || fail "the static program printed $(cat "$scratch/out")"
cmp "$empty/rating.txt" "$season/expected-rating.txt" || fail "the static program's table differs in an empty root"
# ARM64: under qemu-aarch64 with no sysroot.
run_example "$scratch/rating-$version-linux-aarch64/rating-$version-linux-aarch64/bin/rating" "$season" \
  env -u QEMU_LD_PREFIX qemu-aarch64
echo "ok: both tarballs"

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
# The Windows manual, with the fixes of a Windows user's tools and none of
# the POSIX ones; the text files with CR LF line ends, as Notepad wants.
unzip -p "$zip" rating.html | grep -qF "chcp 866" || fail "rating.html is not the Windows manual"
! unzip -p "$zip" rating.html | grep -qE "ulimit|iconv|SIGKILL" || fail "rating.html holds POSIX-only fixes"
for text in README.md LICENSE CHANGELOG.md; do
  unzip -p "$zip" "$text" >"$scratch/text"
  [ "$(grep -c $'\r$' "$scratch/text")" -eq "$(wc -l <"$scratch/text")" ] ||
    fail "$text in the .zip does not end every line in CR LF"
  tr -d '\r' <"$scratch/text" | cmp -s - "$text" || fail "$text in the .zip is not the source's"
done
echo "ok: $(basename "$zip")"

echo "== from the source archive without GoogleTest"
no_gtest="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DRATING_GOOGLETEST_SOURCES=/nonexistent"
# In one tree: make demo first, so that make install builds build/ itself;
# then plain make and make install again.
tree=$scratch/source
mkdir "$tree"
tar -xzf "$source_archive" -C "$tree"
tree=$tree/$name
for way in demo all; do
  prefix=$(mktemp -d "$scratch/prefix.XXXXXX")
  (cd "$tree" && make "$way" CMAKE_FLAGS="$no_gtest" && make install PREFIX="$prefix" CMAKE_FLAGS="$no_gtest") \
    >"$scratch/from-source.log" 2>&1 || { cat "$scratch/from-source.log"; fail "make $way, make install failed"; }
  run_example "$prefix/bin/rating" "$prefix/share/doc/rating/examples/season"
  cmp "$prefix/share/rating/rating.ini" "$season/rating.ini" || fail "no starter rating.ini after make install"
  (cd "$tree" && make uninstall PREFIX="$prefix") >"$scratch/from-source.log" 2>&1 ||
    { cat "$scratch/from-source.log"; fail "make uninstall failed"; }
  [ -z "$(ls -A "$prefix")" ] || fail "make uninstall left $(cd "$prefix" && find .)"
  echo "ok: make $way, make install, make uninstall"
done
status=0
(cd "$tree" && make check CMAKE_FLAGS=-DRATING_TESTS=OFF) >"$scratch/check.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || { cat "$scratch/check.log"; fail "make check with the tests turned off exited 0"; }
echo "ok: make check with the tests turned off fails"
echo "packages: all green"
