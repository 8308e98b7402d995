#!/usr/bin/env bash
# Removes the files of the last `cmake --install`, as listed in its install manifest, then the
# folders that installs made (install_folders.txt, written before anything was copied) once
# they are empty; a folder that was there before stays, empty or not. The players' game folders
# ($XDG_DATA_HOME/velunor, with their highscores) are not part of the install and stay.
#
#   tools/uninstall.sh BUILD
set -euo pipefail

build=${1:?usage: $0 BUILD}
manifest=$build/install_manifest.txt
folders=$build/install_folders.txt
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
done <"$manifest"
if [ -f "$folders" ]; then
  # Deepest first, so a folder is empty once its own folders are gone.
  while IFS= read -r folder; do
    [ -n "$folder" ] && [ -d "$folder" ] && [ ! -L "$folder" ] || continue
    if rmdir -- "$folder" 2>/dev/null; then echo "removed $folder/"; fi
  done < <(awk '{ print length($0) "\t" $0 }' "$folders" | sort -rn | cut -f2-)
fi
rm -f -- "$manifest" "$folders"
