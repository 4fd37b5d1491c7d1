#!/bin/sh
# Formats the manual page with every groff warning turned on and fails on any
# warning, for the default output device and for the terminal devices that
# man uses. Exits with 77 (skipped) when groff is not installed.
#
# Usage: manpage_test.sh MANUAL_PAGE
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 MANUAL_PAGE" >&2
  exit 2
fi
page=$1
[ -f "$page" ] || { echo "FAIL: $page not found" >&2; exit 1; }

if ! command -v groff >/dev/null 2>&1; then
  echo "groff is not installed: skipped"
  exit 77
fi

failed=0
for device in default utf8 ascii; do
  if [ "$device" = default ]; then
    set -- groff -man -ww -z "$page"
  else
    set -- groff -man -ww -z -T"$device" "$page"
  fi
  status=0
  output=$("$@" 2>&1) || status=$?
  if [ "$status" -ne 0 ] || [ -n "$output" ]; then
    echo "FAIL: $* (exit status $status):" >&2
    printf '%s\n' "$output" >&2
    failed=1
  else
    echo "ok: $*"
  fi
done
exit "$failed"
