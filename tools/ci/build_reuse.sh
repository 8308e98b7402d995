#!/usr/bin/env bash
# The commands share their builds: after `make test`, `make play` compiles nothing, the build
# of `make test` after it compiles nothing, and `make install` installs what `make play` built,
# with --help naming the manual where it is installed; `make uninstall` then takes away the
# folders the install made and leaves those that were there before. .ci/run calls it after
# `make test`, with PREFIX set for the whole run (the prefix is built into --help).
#
#   PREFIX=/tmp/... tools/ci/build_reuse.sh PLAYER_DATA
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
data=${1:?usage: PREFIX=... $0 PLAYER_DATA}
prefix=${PREFIX:?PREFIX must be the one of the builds}
jobs=${JOBS:-$(nproc)}
log=$(mktemp "${TMPDIR:-/tmp}/velunor-reuse-XXXXXX")
trap 'rm -f "$log"' EXIT

fail() {
  echo "build_reuse: $*" >&2
  exit 1
}
# Runs make with its arguments and fails when it compiled anything.
compiles_nothing() {
  make --no-print-directory "$@" JOBS="$jobs" >"$log" 2>&1 || {
    cat "$log"
    fail "make $* failed"
  }
  if grep 'Building [A-Z]* object' "$log" >&2; then fail "make $* compiled the files above"; fi
  echo "build_reuse: make $*: nothing compiled"
}

COMPILES_NOTHING=1 bash tools/ci/play_check.sh "$data"
compiles_nothing build web WERROR=ON

# A folder that was there before the install stays after the uninstall, even empty.
rm -rf "$prefix"
mkdir -p "$prefix/share/man/man6"
compiles_nothing install
manual=$("$prefix/bin/velunor" --help | sed -n 's/^Die Anleitung als UTF-8-Text: //p')
[ "$manual" = "$prefix/share/doc/velunor/velunor.txt" ] || fail "--help names \"$manual\""
[ -s "$manual" ] || fail "the manual --help names is not there"
make --no-print-directory uninstall >/dev/null
left=$(cd "$prefix" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./share ./share/man ./share/man/man6 " ] || fail "the uninstall left: $left"
rm -rf "$prefix"
echo "build_reuse: make install added nothing to build, make uninstall left the folders as they were"
