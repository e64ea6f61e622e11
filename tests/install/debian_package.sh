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

# Run from the unpacked root, with the system's libraries.
[ "$("$binary" --version | sed -n 1p)" = "tolv $version" ] || fail "unpacked tolv --version: $("$binary" --version)"
echo "debian package: ok"
