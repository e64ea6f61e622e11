#!/bin/sh
# Debian's package checker, at its most demanding: no error and no warning,
# and every finding it still reports (information, pedantic) named in the
# README with the reason it stays.
#   lintian.sh DEB README
set -eu
deb=$1 readme=$2
. "$(dirname "$0")/scratch.sh"

# lintian warns on standard error when run as root; only its findings count.
lintian --pedantic --info --tag-display-limit 0 "$deb" >"$scratch/tags" 2>"$scratch/err" || true
grep -v 'running with root privileges' "$scratch/err" >&2 || true
cat "$scratch/tags"
grep -q '^[EW]: ' "$scratch/tags" && fail "lintian reports errors or warnings"
# The lines look like "I: tolv: tag-name [detail]".
for tag in $(sed -n 's/^[IPX]: [^ ]* \([^ ]*\).*/\1/p' "$scratch/tags" | sort -u); do
  grep -qF "\`$tag\`" "$readme" || fail "lintian reports $tag, which the README does not explain"
done
echo "lintian: no errors or warnings"
