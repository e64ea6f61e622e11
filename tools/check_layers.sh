#!/usr/bin/env bash
# Checks the #include lines of src/ against the layers: each folder may include
# itself and the folders below it (those listed after it, and theirs), nothing
# else, so dependencies run downwards and no two folders include each other.
# Also checks that only src/platform/ includes the curses, CUPS and ALSA
# headers (in src/, tests/ and fuzz/). Prints every offending line and fails
# when there is one. src/CMakeLists.txt builds one library per folder, linked
# in the same order; keep the two lists alike.
#   tools/check_layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the folders just below it, the ones it uses directly. A folder may
# include itself, these and, through them, everything below them. main.cpp,
# at the top of src/, may include anything.
ALLOWED='
base:
calc: base
console/text: base
console/keys: console/text
console/sound: base
console/screen: console/keys console/sound
console/channels: base
console: calc console/screen console/channels console/sound
screenlib: console
devices: console
session: screenlib
report: session devices
entry: session
app: report entry
platform: console/screen console/channels console/sound
'

status=0
layer_faults=$(
  git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.hpp' | while read -r file; do
    [ -f "$file" ] || continue
    awk -v file="$file" -v allowed="$ALLOWED" '
      BEGIN {
        n = split(allowed, lines, "\n")
        for (i = 1; i <= n; i++) {
          if (lines[i] !~ /:/) continue
          split(lines[i], parts, ":")
          folder = parts[1]
          known[folder] = 1
          m = split(parts[2], deps, " ")
          for (j = 1; j <= m; j++) ok[folder, deps[j]] = 1
          ok[folder, folder] = 1
        }
        # What a folder may use through the folders below it: grown until a
        # round adds nothing.
        do {
          grown = 0
          for (pair in ok) {
            split(pair, ab, SUBSEP)
            for (below in known)
              if (((ab[2], below) in ok) && !((ab[1], below) in ok)) {
                ok[ab[1], below] = 1
                grown = 1
              }
          }
        } while (grown)
        path = file
        sub(/^src\//, "", path)
        own = FolderOf(path)
      }
      # The deepest known folder holding `p` ("" for the top of src/).
      function FolderOf(p,    d) {
        d = p
        while (d ~ /\//) {
          sub(/\/[^\/]*$/, "", d)
          if (d in known) return d
        }
        return ""
      }
      /^[ \t]*#[ \t]*include[ \t]*"/ {
        inc = $0
        sub(/^[^"]*"/, "", inc)
        sub(/".*$/, "", inc)
        if (inc !~ /\//) next  # a generated header beside the file
        target = FolderOf(inc)
        if (own == "") next
        if (target == "") {
          printf "%s:%d: includes %s, which is in no known folder\n", file, FNR, inc
        } else if (!((own, target) in ok)) {
          printf "%s:%d: %s/ may not include %s/ (%s)\n", file, FNR, own, target, inc
        }
      }
    ' "$file"
  done
)
if [ -n "$layer_faults" ]; then
  echo "Includes against the layers:"
  echo "$layer_faults"
  status=1
fi

if [ -z "$(git ls-files -- src/platform)" ]; then
  echo "src/platform/ holds no files: the folder list above is out of date"
  status=1
fi

system_faults=$(git grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(n?curses|ncursesw/|term\.h|cups/|alsa/)' \
  -- src tests fuzz ':!src/platform' || true)
if [ -n "$system_faults" ]; then
  echo "Curses, CUPS or ALSA headers outside src/platform/:"
  echo "$system_faults"
  status=1
fi

[ $status -eq 0 ] && echo "Layers: every include runs downwards; curses, CUPS and ALSA stay in src/platform/"
exit $status
