#!/bin/sh
# Checks that the version is the same everywhere a user sees it: in the
# program's banner, in the manual page's footer and as the newest release of
# CHANGELOG.md, all against the project's version set in CMakeLists.txt.
#
# Usage: version_test.sh VERSION PROGRAM MANUAL_PAGE CHANGELOG [EMULATOR]
# EMULATOR, its words separated by "|", starts a cross-built program.
set -eu

if [ $# -ne 4 ] && [ $# -ne 5 ]; then
  echo "usage: $0 VERSION PROGRAM MANUAL_PAGE CHANGELOG [EMULATOR]" >&2
  exit 2
fi
version=$1
program=$2
page=$3
changelog=$4
emulator=$(printf '%s' "${5:-}" | tr '|' ' ')

scratch=$(mktemp -d "${TMPDIR:-/tmp}/rating-version.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failed=0

# The banner's title line, as the program writes it without arguments.
status=0
# shellcheck disable=SC2086 # the emulator's words are split on purpose
(cd "$scratch" && $emulator "$program" >"$scratch/banner" 2>/dev/null) || status=$?
[ "$status" -eq 2 ] || { echo "FAIL: the program exited with $status, not 2, without arguments" >&2; exit 1; }
banner=$(sed -n 's/.*Trevix ratings creation utility\. v\(.*\)$/\1/p' "$scratch/banner")
manual=$(sed -n 's/^\.TH RATING 1 "[^"]*" "rating \([^"]*\)".*/\1/p' "$page")
newest=$(sed -n 's/^## \[\([^]]*\)\].*/\1/p' "$changelog" | head -n 1)

for pair in "banner:$banner" "manual page:$manual" "CHANGELOG.md:$newest"; do
  where=${pair%%:*}
  found=${pair#*:}
  if [ "$found" = "$version" ]; then
    echo "ok: $where shows $version"
  else
    echo "FAIL: $where shows version '$found', the project $version" >&2
    failed=1
  fi
done
exit "$failed"
