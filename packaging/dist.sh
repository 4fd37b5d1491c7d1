#!/usr/bin/env bash
# Writes the source archive release/rating-VERSION.tar.gz: the files git
# tracks, as they are in the work tree, under one folder rating-VERSION/.
# From a tree without git (an unpacked source archive) it takes every file
# but the build folders and release/, which is the same list. The archive is
# the same bytes wherever it is made from the same files: sorted names, owner
# root, modes 644 or 755, every time that of the newest release's date in
# CHANGELOG.md, gzip without a name or a time.
set -euo pipefail
cd "$(dirname "$0")/.."

# The one version, as CMake sets it: read from CMakeLists.txt's project()
# and RATING_VERSION_SUFFIX lines.
number=$(sed -n 's/^project(rating .*VERSION \([0-9][0-9.]*\)).*/\1/p' CMakeLists.txt)
suffix=$(sed -n 's/^set(RATING_VERSION_SUFFIX \([^)]*\)).*/\1/p' CMakeLists.txt)
[ -n "$number" ] || { echo "dist: no version in CMakeLists.txt" >&2; exit 1; }
version=$number$suffix
date=$(sed -n 's/^## \[[^]]*\] - \([0-9-]*\)$/\1/p' CHANGELOG.md | head -n 1)
[ -n "$date" ] || { echo "dist: the newest release in CHANGELOG.md has no date" >&2; exit 1; }
epoch=$(date -u -d "$date" +%s)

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
