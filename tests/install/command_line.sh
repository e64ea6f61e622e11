#!/bin/sh
# The command line as a shell sees it: exit status, standard output and
# standard error of the help, the version, a usage error, and of arguments
# that start a session (which, with no terminal, ends at once with its own
# complaint: proof that the arguments were taken, not refused).
#   command_line.sh TOLV VERSION
set -eu
tolv=$1 version=$2
. "$(dirname "$0")/scratch.sh"

# run ARGS...: the status in $status, the outputs in $scratch/out and err.
run() {
  status=0
  "$tolv" "$@" </dev/null >"$scratch/out" 2>"$scratch/err" || status=$?
}

expect() {  # expect STATUS WHAT ARGS...
  want=$1 what=$2
  shift 2
  run "$@"
  [ "$status" -eq "$want" ] || fail "tolv $*: exit status $status, expected $want ($what)
stdout: $(cat "$scratch/out")
stderr: $(cat "$scratch/err")"
}

"$tolv" --help >"$scratch/help"
sed '/^$/,$d' "$scratch/help" >"$scratch/synopsis"
grep -q '^Usage: tolv' "$scratch/synopsis" || fail "--help does not begin with the usage"

# -h is --help, wherever it stands before an unknown option.
for args in "-h" "--help" "/B -h" "-h --bogus" "--mono --help x"; do
  # shellcheck disable=SC2086
  expect 0 help $args
  cmp -s "$scratch/out" "$scratch/help" || fail "tolv $args does not print the help"
  [ ! -s "$scratch/err" ] || fail "tolv $args writes to standard error: $(cat "$scratch/err")"
done

# The version, then the copyright and the licence.
expect 0 version --version
[ "$(sed -n 1p "$scratch/out")" = "tolv $version" ] || fail "--version begins with: $(sed -n 1p "$scratch/out")"
sed -n 2p "$scratch/out" | grep -q '^Copyright (c) [0-9]\{4\} The tolv authors$' ||
  fail "--version's second line: $(sed -n 2p "$scratch/out")"
grep -q 'MIT licence' "$scratch/out" || fail "--version names no licence"
[ ! -s "$scratch/err" ] || fail "--version writes to standard error"

# An unknown long option: one line naming it, the usage, status 2, nothing
# on standard output.
for case in "--bogus:--bogus" "/B --bogus:--bogus" "--mono=yes:--mono=yes" "x --HELP --help:--HELP" "---:---"; do
  args=${case%:*} named=${case##*:}
  # shellcheck disable=SC2086
  expect 2 "usage error" $args
  [ ! -s "$scratch/out" ] || fail "tolv $args writes to standard output: $(cat "$scratch/out")"
  [ "$(sed -n 1p "$scratch/err")" = "tolv: unknown option '$named'" ] ||
    fail "tolv $args: first line of standard error: $(sed -n 1p "$scratch/err")"
  sed 1d "$scratch/err" | cmp -s - "$scratch/synopsis" || fail "tolv $args: the usage does not follow the error:
$(cat "$scratch/err")"
done

# Everything else starts a session; with no terminal it cannot, and says so.
for args in "" "/B" "--mono" "--mono /b x" "-x -mono" "-- --bogus" "-- -h --version"; do
  # shellcheck disable=SC2086
  expect 255 "a session without a terminal" $args
  grep -q '^tolv: .*terminal' "$scratch/err" || fail "tolv $args: $(cat "$scratch/err")"
done
echo "command line: ok"
