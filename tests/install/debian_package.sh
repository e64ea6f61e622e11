#!/bin/sh
# The Debian package: its control fields, its files, a manual page and a
# changelog compressed as Debian wants them, Depends that cover every library
# the program needs, and the program running from a root the package was
# unpacked into.
#   debian_package.sh BUILD_DIR SOURCE_DIR VERSION
set -eu
build=$1 source=$2 version=$3
. "$(dirname "$0")/scratch.sh"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
arch=$(dpkg --print-architecture)
deb=$scratch/out/tolv_${version}_$arch.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$scratch/out")"
dpkg-deb -I "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tolv ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
field Maintainer | grep -qE '^[^<]+ <[^>@]+@[^>]+>$' || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | sed -n 1p)" != "" ] || fail "no short description"
[ "$(field Description | wc -l)" -gt 1 ] || fail "no long description"
[ "$(field Recommends)" = "libasound2, libcups2" ] || fail "Recommends: $(field Recommends)"

# Exactly these files, owned by root, with the usual modes.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | LC_ALL=C sort >"$scratch/contents"
cat >"$scratch/expected" <<END
-rw-r--r-- root/root ./usr/share/man/man1/tolv.1.gz
-rw-r--r-- root/root ./usr/share/doc/tolv/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/tolv/copyright
-rwxr-xr-x root/root ./usr/bin/tolv
END
LC_ALL=C sort -o "$scratch/expected" "$scratch/expected"
cmp -s "$scratch/contents" "$scratch/expected" || { diff "$scratch/expected" "$scratch/contents" >&2; fail "package contents"; }

root=$scratch/root
dpkg -x "$deb" "$root"

# The page and the changelog: gzip at its best compression, with no name and
# no time stamp in the header (flags 0, time 0, extra flags 2), each holding
# its source unchanged.
for pair in usr/share/man/man1/tolv.1.gz:doc/tolv.1 usr/share/doc/tolv/changelog.gz:doc/changelog; do
  packaged=$root/${pair%%:*}
  header=$(od -An -tx1 -N9 "$packaged" | tr -d ' \n')
  [ "$header" = 1f8b08000000000002 ] || fail "${pair%%:*}: gzip header $header, expected 1f8b08000000000002 (gzip -9n)"
  gzip -dc "$packaged" | cmp - "$source/${pair#*:}" || fail "${pair%%:*} differs from ${pair#*:}"
done
# The copyright file, in Debian's machine-readable format, names LICENSE's
# holders and holds its terms word for word: the last paragraph's text,
# its lines indented by one blank and " ." standing for an empty line.
copyright=$root/usr/share/doc/tolv/copyright
sed -n 1p "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright: not the machine-readable format: $(sed -n 1p "$copyright")"
holders=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
[ -n "$holders" ] || fail "LICENSE has no copyright line"
grep -qxF "Copyright: $holders" "$copyright" || fail "copyright does not name $holders"
grep -qx 'License: Expat' "$copyright" || fail "copyright names no Expat (MIT) licence"
awk '/^License:/ { body = "" ; next } /^ / { body = body substr($0, 2) "\n" } END { printf "%s", body }' "$copyright" |
  sed 's/^\.$//' >"$scratch/terms"
sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" >"$scratch/license.terms"
[ -s "$scratch/license.terms" ] || fail "LICENSE holds no MIT terms"
cmp -s "$scratch/terms" "$scratch/license.terms" ||
  { diff "$scratch/license.terms" "$scratch/terms" >&2; fail "copyright does not hold LICENSE's terms"; }

# The changelog's latest entry is this version.
logged=$(dpkg-parsechangelog -l "$source/doc/changelog" -S Version)
[ "$logged" = "$version" ] || fail "doc/changelog begins with version $logged, the project is $version"

# The program is stripped, and every library it needs comes from a package
# that Depends names; the print system's and the sound library, loaded on
# first use, are recommended and not required.
binary=$root/usr/bin/tolv
! readelf -S "$binary" | grep -q '\.debug_' || fail "usr/bin/tolv is not stripped"
depends=$(field Depends | tr ',' '\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g')
[ -n "$depends" ] || fail "Depends is empty"
needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf finds no needed library"
for soname in $needed; do
  path=$(ldconfig -p | awk -v name="$soname" '$1 == name && /x86-64|64bit/ { print $NF; exit }')
  [ -n "$path" ] || path=$(ldconfig -p | awk -v name="$soname" '$1 == name { print $NF; exit }')
  [ -n "$path" ] || fail "$soname is not installed"
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null ||
    dpkg -S "/usr$path" 2>/dev/null || dpkg -S "${path#/usr}") || fail "no package owns $path"
  package=$(echo "$owner" | sed -n '1s/:.*//p')
  echo "$depends" | grep -qx "$package" || fail "$soname comes from $package, which Depends does not name"
done
for package in libcups2 libasound2; do
  ! echo "$depends" | grep -qx "$package" || fail "$package is in Depends: tolv loads it on first use"
done

# Hardened as Debian builds its packages: relocations read-only (RELRO) and
# bound at start (BIND_NOW), position-independent, fortified functions and
# the stack protector; the compilers' notes (.comment) stripped. The C++
# runtime is the system's shared one, so its security updates reach tolv;
# the printing and sound libraries are not loaded at start.
dynamic=$(readelf -d "$binary")
echo "$dynamic" | grep -E '\((FLAGS|BIND_NOW)\)' || true
echo "$dynamic" | grep -Eq '\(FLAGS\).*BIND_NOW|\(BIND_NOW\)' || fail "usr/bin/tolv: no BIND_NOW"
echo "$dynamic" | grep -Eq '\(FLAGS_1\).*PIE' || fail "usr/bin/tolv is not position-independent"
readelf -lW "$binary" | grep -q GNU_RELRO || fail "usr/bin/tolv: no RELRO segment"
symbols=$(readelf --dyn-syms -W "$binary")
echo "$symbols" | grep -q '__stack_chk_fail' || fail "usr/bin/tolv: no stack protector"
echo "$symbols" | grep -Eq ' __[a-z_]+_chk(@|$)' || fail "usr/bin/tolv: no fortified function"
! readelf -S "$binary" | grep -q '\.comment' || fail "usr/bin/tolv keeps its .comment section"
echo "$needed" | grep -q '^libstdc++\.so\.' || fail "usr/bin/tolv does not use the shared C++ runtime"
! echo "$needed" | grep -Eq '^lib(cups|asound)\.' || fail "usr/bin/tolv needs a library it loads on first use: $needed"

# Run from the unpacked root, with the system's libraries.
[ "$("$binary" --version | sed -n 1p)" = "tolv $version" ] || fail "unpacked tolv --version: $("$binary" --version)"
echo "debian package: ok"
