#!/bin/sh
# The manual page formats without a single warning in either formatter.
#   manual_lint.sh PAGE
set -eu
page=$1
status=0
for device in ps utf8 ascii; do
  messages=$(groff -man -ww -z -T"$device" "$page" 2>&1) || status=1
  if [ -n "$messages" ]; then
    echo "groff -man -ww -T$device:" >&2
    echo "$messages" >&2
    status=1
  fi
done
messages=$(mandoc -T lint -W style "$page" 2>&1) || status=1
if [ -n "$messages" ]; then
  echo "mandoc -T lint:" >&2
  echo "$messages" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "manual lint: ok"
exit "$status"
