#!/bin/sh
# Formats the manual page with every groff warning turned on and fails on any
# warning, for the default output device and for the terminal devices that
# man uses; then, where mandoc is installed (man on macOS, the BSDs and
# Alpine), checks it with mandoc -Tlint, which must report nothing. Exits
# with 77 (skipped) when neither is installed.
#
# Usage: manpage_test.sh MANUAL_PAGE
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 MANUAL_PAGE" >&2
  exit 2
fi
page=$1
[ -f "$page" ] || { echo "FAIL: $page not found" >&2; exit 1; }

have_groff=no
have_mandoc=no
command -v groff >/dev/null 2>&1 && have_groff=yes
command -v mandoc >/dev/null 2>&1 && have_mandoc=yes
if [ "$have_groff" = no ] && [ "$have_mandoc" = no ]; then
  echo "neither groff nor mandoc is installed: skipped"
  exit 77
fi

failed=0
# check COMMAND...: runs the command, which must succeed and print nothing.
check() {
  status=0
  output=$("$@" 2>&1) || status=$?
  if [ "$status" -ne 0 ] || [ -n "$output" ]; then
    echo "FAIL: $* (exit status $status):" >&2
    printf '%s\n' "$output" >&2
    failed=1
  else
    echo "ok: $*"
  fi
}

if [ "$have_groff" = yes ]; then
  check groff -man -ww -z "$page"
  check groff -man -ww -z -Tutf8 "$page"
  check groff -man -ww -z -Tascii "$page"
else
  echo "groff is not installed: its checks skipped"
fi
if [ "$have_mandoc" = yes ]; then
  check mandoc -man -Tlint "$page"
else
  echo "mandoc is not installed: its check skipped"
fi
exit "$failed"
