#!/usr/bin/env bash
# Removes the files of the last `cmake --install`, as listed in its install manifest, and the
# game's own folders of the install once they are empty. The players' game folders
# ($XDG_DATA_HOME/velunor, with their highscores) are not part of the install and stay.
#
#   tools/uninstall.sh build/install_manifest.txt
set -euo pipefail

manifest=${1:?usage: $0 install_manifest.txt}
if [ ! -f "$manifest" ]; then
  echo "$0: $manifest is missing: nothing was installed from this build" >&2
  exit 1
fi
# The manifest does not end its last line.
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  if [ -e "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file"
    echo "removed $file"
  fi
  folder=$(dirname -- "$file")
  if [ "$(basename -- "$folder")" = velunor ] && [ -d "$folder" ]; then
    rmdir --ignore-fail-on-non-empty -- "$folder"
  fi
done <"$manifest"
rm -f -- "$manifest"
