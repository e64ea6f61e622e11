#!/bin/sh
# tolv --help opens with the same command lines as the manual page's SYNOPSIS,
# and every option those lines name has its entry under OPTIONS.
#   help_synopsis.sh TOLV PAGE
set -eu
tolv=$1 page=$2
. "$(dirname "$0")/scratch.sh"

# Blanks squeezed and trimmed, empty lines dropped.
normalise() {
  sed -e 's/[[:space:]][[:space:]]*/ /g' -e 's/^ //' -e 's/ $//' | sed '/^$/d'
}

"$tolv" --help >"$scratch/help"
# The usage block: the lines before the first empty one, "Usage:" dropped.
sed -e '/^$/,$d' -e '1s/^Usage://' "$scratch/help" | normalise >"$scratch/help.synopsis"

groff -man -Tascii -P-c -P-b -P-o -P-u "$page" 2>"$scratch/groff.err" >"$scratch/page"
[ ! -s "$scratch/groff.err" ] || fail "groff: $(cat "$scratch/groff.err")"
# A section runs from its heading (flush left) to the next one.
section() {
  awk -v name="$1" '/^[^ \t]/ { inside = ($0 == name); next } inside' "$scratch/page"
}
section SYNOPSIS | normalise >"$scratch/page.synopsis"

[ -s "$scratch/page.synopsis" ] || fail "the page has no SYNOPSIS"
if ! cmp -s "$scratch/help.synopsis" "$scratch/page.synopsis"; then
  echo "tolv --help usage and the SYNOPSIS differ (help <, page >):" >&2
  diff "$scratch/help.synopsis" "$scratch/page.synopsis" >&2 || true
  exit 1
fi

# Each option of the synopsis has a tagged paragraph under OPTIONS: in the
# page's source, the line after a .TP there names it, alone or with its
# other spellings (.BR \-h ", " \-\-help).
awk '/^\.SH/ { inside = ($0 == ".SH OPTIONS"); next }
     inside && tag { sub(/^\.[A-Z]+ /, ""); gsub(/\\-/, "-"); gsub(/"/, "");
                     n = split($0, names, /[ ,]+/); for (i = 1; i <= n; i++) if (names[i] != "") print names[i]; }
     { tag = inside && $0 == ".TP" }' "$page" >"$scratch/page.tags"
options=$(tr ' []' '\n\n\n' <"$scratch/page.synopsis" | grep -E '^(-|/)' | sort -u)
[ -n "$options" ] || fail "the SYNOPSIS names no option"
for option in $options; do
  grep -qxF -- "$option" "$scratch/page.tags" || fail "OPTIONS has no entry for $option"
done
echo "help and synopsis: ok"
