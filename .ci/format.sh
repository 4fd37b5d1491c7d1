#!/usr/bin/env bash
# Checks that every C++ file of src/, tests/ and fuzz/ is laid out as
# .clang-format says, with clang-format 14 (Debian 12's): another version
# lays out some constructs otherwise. Installs it when missing. Lists the
# files that differ and fails; `clang-format-14 -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/common.sh

# The clang-format of version 14: clang-format-14, or a clang-format that is
# version 14.
find_clang_format() {
  local candidate
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null &&
      "$candidate" --version | grep -qE "version 14\."; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

if ! format=$(find_clang_format); then
  install_missing clang-format-14
  format=$(find_clang_format) || { echo "clang-format 14 is not to be had" >&2; exit 1; }
fi

echo "== layout of src/, tests/ and fuzz/ with $($format --version)"
mapfile -t files < <(git ls-files -- 'src/*.cc' 'src/*.h' 'tests/*.cc' 'tests/*.h' \
  'fuzz/*.cc' 'fuzz/*.h')
drifting=()
for file in "${files[@]}"; do
  if ! "$format" --style=file "$file" | cmp -s - "$file"; then
    drifting+=("$file")
  fi
done
if [ ${#drifting[@]} -gt 0 ]; then
  echo "laid out otherwise than .clang-format says:" >&2
  printf '  %s\n' "${drifting[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
