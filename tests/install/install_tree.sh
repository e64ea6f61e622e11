#!/bin/sh
# cmake --install puts exactly the program and its manual page under the prefix,
# with and without DESTDIR, and the installed program and page work from there.
#   install_tree.sh BUILD_DIR SOURCE_DIR VERSION
set -eu
build=$1 source=$2 version=$3
. "$(dirname "$0")/scratch.sh"

# Every file (not directory) under a root, relative to it, sorted.
files_under() {
  (cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
}

expect_files() {  # ROOT EXPECTED...
  root=$1
  shift
  actual=$(files_under "$root")
  expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
  [ "$actual" = "$expected" ] || fail "installed under $root:
$actual
expected:
$expected"
}

# A plain install under a prefix.
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || { cat "$scratch/install.log"; fail "install"; }
expect_files "$prefix" bin/tolv share/man/man1/tolv.1
[ -x "$prefix/bin/tolv" ] || fail "bin/tolv is not executable"
cmp "$prefix/share/man/man1/tolv.1" "$source/doc/tolv.1" || fail "the installed page differs from doc/tolv.1"
# The page's header names the version it describes.
sed -n 's/^\.TH TOLV 1 [^ ]* "\([^"]*\)".*/\1/p' "$source/doc/tolv.1" | grep -qx "tolv $version" ||
  fail "doc/tolv.1's .TH does not name tolv $version: $(grep '^\.TH' "$source/doc/tolv.1")"
[ "$("$prefix/bin/tolv" --version | sed -n 1p)" = "tolv $version" ] || fail "installed tolv --version: $("$prefix/bin/tolv" --version)"
# The manual is found under the prefix as man finds it.
found=$(man --manpath="$prefix/share/man" -w tolv) || fail "man -w tolv finds nothing under the prefix"
[ "$found" = "$prefix/share/man/man1/tolv.1" ] || fail "man -w tolv gives $found"

# A stripped install: the same files, the program without its debugging
# information and the compilers' notes, and still running.
stripped=$scratch/stripped
cmake --install "$build" --prefix "$stripped" --strip >"$scratch/install.log" ||
  { cat "$scratch/install.log"; fail "install --strip"; }
expect_files "$stripped" bin/tolv share/man/man1/tolv.1
sections=$(readelf -S "$stripped/bin/tolv")
! echo "$sections" | grep -Eq '\.debug_|\.comment' || fail "install --strip left debugging sections or .comment"
[ "$("$stripped/bin/tolv" --version | sed -n 1p)" = "tolv $version" ] || fail "stripped tolv does not run"

# The same install staged under DESTDIR: everything lands below it, and the
# manifest names exactly the two files at their final places.
staged=$scratch/staged
DESTDIR=$staged cmake --install "$build" --prefix /opt/tolv >"$scratch/install.log" ||
  { cat "$scratch/install.log"; fail "install with DESTDIR"; }
expect_files "$staged" opt/tolv/bin/tolv opt/tolv/share/man/man1/tolv.1
manifest=$(LC_ALL=C sort "$build/install_manifest.txt")
expected=$(printf '%s\n' /opt/tolv/bin/tolv /opt/tolv/share/man/man1/tolv.1)
[ "$manifest" = "$expected" ] || fail "install manifest:
$manifest
expected:
$expected"
echo "install tree: ok"
