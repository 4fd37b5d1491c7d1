#!/usr/bin/env bash
# The tests that root would pass for the wrong reason, since root may write a
# read-only file or folder: they skip themselves when run as root, and run
# here as the user nobody instead (as the invoking user where that is not
# root). Takes the build folder whose test program to run (default build,
# that of `make check`, built already). nobody must be able to reach and run
# its programs: a folder above them that others may not enter (a clone under
# /root) is opened for entering, not reading, while the tests run, and closed
# again after. Fails unless every one of them runs and passes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tests=(
  FileSystem.RefusesAReadOnlyTarget
  EndToEndOneGame.AReadOnlyRatingTxtIsLeftAlone
  EndToEndOneGame.AnUnwritableDirectoryGivesCannotOpenOutputFile
)
program=$(realpath "$build/tests/rating_tests")
rating=$(realpath "$build/rating")
as_user=()
tmp=$(mktemp -d)
opened=()
finish() {
  local dir
  for dir in "${opened[@]}"; do chmod o-x "$dir"; done
  rm -rf "$tmp"
}
trap finish EXIT
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chown nobody:nogroup "$tmp"
  # Every folder from the top down to the programs and the sources, each
  # opened for entering where nobody may not enter it yet.
  for target in "$(dirname "$program")" "$(dirname "$rating")" "$PWD"; do
    path=
    IFS=/ read -r -a parts <<<"${target#/}"
    for part in "${parts[@]}"; do
      path=$path/$part
      if ! "${as_user[@]}" test -x "$path"; then
        chmod o+x "$path"
        opened+=("$path")
      fi
    done
  done
fi
for needed in "$program" "$rating"; do
  if ! "${as_user[@]}" test -x "$needed"; then
    echo "unprivileged: $needed cannot be run as $("${as_user[@]}" id -un):" \
      "let others enter the folders above it" >&2
    exit 1
  fi
done
filter=$(IFS=:; echo "${tests[*]}")
log=$tmp/log
status=0
(cd "$tmp" && TMPDIR=$tmp "${as_user[@]}" "$program" --gtest_filter="$filter") >"$log" 2>&1 ||
  status=$?
cat "$log"
if [ "$status" -ne 0 ] || ! grep -qx "\[  PASSED  \] ${#tests[@]} tests\." "$log"; then
  echo "unprivileged: not every one of the ${#tests[@]} tests ran and passed" >&2
  exit 1
fi
echo "unprivileged: all ${#tests[@]} ran and passed"
