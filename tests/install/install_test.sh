#!/bin/sh
# Installs the build into a temporary prefix and checks the result: the
# program, the manual page, LICENSE, CHANGELOG.md, the starter rating.ini and
# the examples are where they belong, and the installed program, run on each installed
# example, writes exactly the installed expected table.
#
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
# The cmake used is $CMAKE, or the first cmake on PATH.
set -eu

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SOURCE_DIR" >&2
  exit 2
fi
build=$1
source=$2
cmake=${CMAKE:-cmake}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/rating-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }

program=$prefix/bin/rating
docdir=$prefix/share/doc/rating
[ -x "$program" ] || fail "$program is missing or not executable"

# The manual page is installed compressed (or plain where there is no gzip)
# and names the examples' folder as installed; apart from that line it is the
# page of the build.
man1=$prefix/share/man/man1
if [ -f "$man1/rating.1.gz" ]; then
  gzip -dc "$man1/rating.1.gz" >"$scratch/rating.1"
elif [ -f "$man1/rating.1" ]; then
  cp "$man1/rating.1" "$scratch/rating.1"
else
  fail "the manual page is not installed"
fi
examples_line=".I $(printf '%s' "$docdir" | sed 's/-/\\-/g')/examples/"
grep -qxF -- "$examples_line" "$scratch/rating.1" ||
  fail "the installed manual page does not name $docdir/examples/ as the examples' folder"
starter_line=".I $(printf '%s' "$prefix/share/rating" | sed 's/-/\\-/g')/rating.ini"
grep -qxF -- "$starter_line" "$scratch/rating.1" ||
  fail "the installed manual page does not name $prefix/share/rating/rating.ini"
folders='s|^\.I .*/examples/$|EXAMPLES|; s|^\.I .*/rating\.ini$|STARTER|'
sed "$folders" "$scratch/rating.1" >"$scratch/installed.1"
sed "$folders" "$build/doc/rating.1" >"$scratch/built.1"
cmp -s "$scratch/installed.1" "$scratch/built.1" ||
  fail "the installed manual page differs from the build's beyond the folders it names"

# The licence and the changes, as an install from source carries them, and
# the starter rating.ini outside the documentation folder.
cmp -s "$source/LICENSE" "$docdir/LICENSE" || fail "LICENSE is not installed"
cmp -s "$source/CHANGELOG.md" "$docdir/CHANGELOG.md" || fail "CHANGELOG.md is not installed"
cmp -s "$source/examples/season/rating.ini" "$prefix/share/rating/rating.ini" ||
  fail "the starter rating.ini is not installed in share/rating"

# The installed program shows its banner and exits with 2 without arguments.
status=0
(cd "$scratch" && "$program" >/dev/null 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "the installed program exited with $status, not 2, without arguments"

# Every example of the source tree is installed and gives its table.
examples=0
for example_source in "$source"/examples/*/; do
  name=$(basename "$example_source")
  example=$docdir/examples/$name
  for file in "$example_source"*; do
    installed=$example/$(basename "$file")
    [ -f "$installed" ] || fail "$installed is not installed"
    cmp -s "$file" "$installed" || fail "$installed differs from its source"
  done

  # The two reports, the later turn first: the names hold the turn numbers.
  reports=$(cd "$example" && ls -- *.rep | sort -V)
  [ "$(echo "$reports" | wc -l)" -eq 2 ] || fail "$example does not hold exactly two reports"
  earlier=$(echo "$reports" | head -n 1)
  later=$(echo "$reports" | tail -n 1)

  # The program reads rating.ini from, and writes rating.txt to, the current
  # directory: run it in a directory of its own, on the installed reports.
  run=$scratch/run-$name
  mkdir "$run"
  cp "$example/rating.ini" "$run/"
  status=0
  (cd "$run" && "$program" "$example/$later" "$example/$earlier") >"$scratch/out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$scratch/out" >&2; fail "$name: the installed program exited with $status"; }
  [ ! -s "$scratch/out" ] || { cat "$scratch/out" >&2; fail "$name: the installed program printed something"; }
  cmp "$run/rating.txt" "$example/expected-rating.txt" ||
    fail "$name: rating.txt differs from the installed expected-rating.txt"
  echo "ok: $name ($later against $earlier)"
  examples=$((examples + 1))
done
[ "$examples" -ge 2 ] || fail "only $examples examples were found"
echo "install test passed: $examples examples"
