#!/usr/bin/env bash
# Fails when a program names the printing system's client library among the
# libraries it needs at start-up: the printer loads that library itself on
# first use.
#   cups_not_needed.sh PROGRAM
set -euo pipefail
program=${1:?the program to check}
dynamic=$(readelf -d "$program")
needed=$(grep '(NEEDED)' <<<"$dynamic") || {
  echo "no needed libraries read from $program" >&2
  exit 1
}
if grep -i 'libcups' <<<"$needed"; then
  echo "$program is linked against the printing library" >&2
  exit 1
fi
echo "$needed"
