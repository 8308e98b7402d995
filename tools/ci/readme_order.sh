#!/usr/bin/env bash
# The README's two commands in the order a new player types them, and back: make play, make
# test, make play. Each play runs headless with a script that leaves the game at once, in a
# player's folder of its own; it must end with the closing line, keep its files in that folder
# and leave the build's game folder as the build made it, so no test can meet a player's
# leftovers there.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
build=${BUILD:-build}
work=$(mktemp -d "${TMPDIR:-/tmp}/velunor-readme-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Space skips the intro, the first Esc leaves the welcome window, the others leave the menu.
printf 'wait 8000\nkey Space\nwait 3000\nkey Esc\nwait 3000\nkey Esc\nwait 3000\nkey Esc\nwait 3000\nkey Esc\n' \
  >"$work/quit.txt"

play() {
  XDG_DATA_HOME=$work/data VELUNOR_VIDEO=headless VELUNOR_INPUT=$work/quit.txt \
    make --no-print-directory play BUILD="$build" >"$work/play.log" 2>&1 || {
    cat "$work/play.log"
    echo "readme_order: make play failed" >&2
    exit 1
  }
  grep -q '^VELUNOR erfolgreich beendet$' "$work/play.log" || {
    cat "$work/play.log"
    echo "readme_order: the game did not end with its closing line" >&2
    exit 1
  }
  for name in velunor.his velunor.doc; do
    [ -f "$work/data/velunor/$name" ] || {
      echo "readme_order: $name is not in the player's folder" >&2
      exit 1
    }
  done
  local left
  left=$(ls -A "$build/game")
  [ "$left" = "$(printf 'velunor\nvelunor.bgi\nvelunor.dat')" ] || {
    printf 'readme_order: the build'\''s game folder holds:\n%s\n' "$left" >&2
    exit 1
  }
}

play
make --no-print-directory test BUILD="$build"
play
echo "readme_order: make play, make test, make play: all well"
