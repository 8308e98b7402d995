#!/usr/bin/env bash
# The README's `make play` as a new player types it, headless, with a script that leaves the
# game at once: it must end with the closing line, keep its files in the player's folder and
# leave the build's game folder as the build made it, so no test can meet a player's leftovers
# there. .ci/run calls it before and after `make test`, so both orders of the two commands run.
#
#   tools/ci/play_check.sh PLAYER_DATA     the player's $XDG_DATA_HOME, kept between calls
#
# With COMPILES_NOTHING=1 it fails when `make play` compiled anything.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
build=${BUILD:-build}
data=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/velunor-play-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Space skips the intro, the first Esc leaves the welcome window, the others leave the menu.
printf 'wait 8000\nkey Space\nwait 3000\nkey Esc\nwait 3000\nkey Esc\nwait 3000\nkey Esc\nwait 3000\nkey Esc\n' \
  >"$work/quit.txt"

XDG_DATA_HOME=$data VELUNOR_VIDEO=headless VELUNOR_INPUT=$work/quit.txt \
  make --no-print-directory play BUILD="$build" >"$work/play.log" 2>&1 || {
  cat "$work/play.log"
  echo "play_check: make play failed" >&2
  exit 1
}
grep -q '^VELUNOR erfolgreich beendet$' "$work/play.log" || {
  cat "$work/play.log"
  echo "play_check: the game did not end with its closing line" >&2
  exit 1
}
for name in velunor.his velunor.doc; do
  [ -f "$data/velunor/$name" ] || {
    echo "play_check: $name is not in the player's folder" >&2
    exit 1
  }
done
compiled=$(grep -c 'Building [A-Z]* object' "$work/play.log" || true)
if [ "${COMPILES_NOTHING:-0}" = 1 ] && [ "$compiled" -ne 0 ]; then
  grep 'Building [A-Z]* object' "$work/play.log" >&2
  echo "play_check: make play compiled $compiled files, none was changed" >&2
  exit 1
fi
left=$(ls -A "$build/game")
[ "$left" = "$(printf 'velunor\nvelunor.bgi\nvelunor.dat')" ] || {
  printf 'play_check: the build'\''s game folder holds:\n%s\n' "$left" >&2
  exit 1
}
echo "play_check: make play ($compiled files compiled) ended with the closing line and left build/game as built"
