#!/usr/bin/env bash
# dist.sh VERSION DATE-EPOCH, run by `make dist` (the target dist of the
# build), which gives the project's version and the newest release's date
# in CHANGELOG.md (cmake/source_date.cmake).
#
# Writes the source archive release/rating-VERSION.tar.gz: the files git
# tracks, as they are in the work tree, under one folder rating-VERSION/.
# From a tree without git (an unpacked source archive) it takes every file
# but the build folders and release/, which is the same list. The archive is
# the same bytes wherever it is made from the same files: sorted names, owner
# root, modes 644 or 755, every time DATE-EPOCH, gzip without a name or a time.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
  echo "usage: $0 VERSION DATE-EPOCH (make dist gives both, from CMake)" >&2
  exit 2
fi
version=$1
epoch=$2

name=rating-$version
mkdir -p release
list=$(mktemp)
trap 'rm -f "$list"' EXIT
if [ -e .git ] && git rev-parse --show-toplevel >/dev/null 2>&1 &&
  [ "$(cd "$(git rev-parse --show-toplevel)" && pwd -P)" = "$(pwd -P)" ]; then
  git ls-files -z | while IFS= read -r -d '' file; do
    [ -e "$file" ] && printf '%s\0' "$file"
  done | LC_ALL=C sort -z >"$list"
else
  find . -path './build*' -prune -o -path ./release -prune -o -path ./.git -prune -o \
    \( -type f -o -type l \) -printf '%P\0' | LC_ALL=C sort -z >"$list"
fi
LC_ALL=C TZ=UTC tar --null -T "$list" --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
  --mode=u+w,go-w,a+rX --mtime=@"$epoch" --transform="s|^|$name/|" -cf - |
  gzip -9n >"release/$name.tar.gz"
echo "release/$name.tar.gz"
