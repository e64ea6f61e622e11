#!/usr/bin/env bash
# Fails when a program names the printing system's client library or the
# sound library among the libraries it needs at start-up: the printer and the
# speaker load them themselves on first use, so the program starts, and rings
# the bell, on a machine without them.
#   loaded_on_first_use.sh PROGRAM
set -euo pipefail
program=${1:?the program to check}
dynamic=$(readelf -d "$program")
needed=$(grep '(NEEDED)' <<<"$dynamic") || {
  echo "no needed libraries read from $program" >&2
  exit 1
}
echo "$needed"
status=0
for library in libcups libasound; do
  if grep -i "$library" <<<"$needed" >/dev/null; then
    echo "$program is linked against $library, which it loads on first use" >&2
    status=1
  fi
done
exit "$status"
