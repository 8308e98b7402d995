#!/usr/bin/env bash
# make install: copies what the build made into the prefix, through sudo when the prefix is
# not the player's to write (/usr/local, say); everything that builds runs as the player.
#
#   tools/install.sh BUILD PREFIX
set -euo pipefail
build=${1:?usage: $0 BUILD PREFIX}
prefix=${2:?usage: $0 BUILD PREFIX}

# The nearest folder that exists decides: the install makes the rest.
place=$prefix
while [ ! -e "$place" ]; do place=$(dirname -- "$place"); done
sudo=()
if [ ! -w "$place" ] && [ "$(id -u)" -ne 0 ]; then
  echo "$prefix is not yours to write: installing through sudo"
  sudo=(sudo)
fi
"${sudo[@]}" cmake --install "$build" --prefix "$prefix"
# The lists of what was installed stay the player's, as the rest of the build.
if [ ${#sudo[@]} -gt 0 ]; then
  sudo chown "$(id -u):$(id -g)" -- "$build/install_manifest.txt" "$build/install_folders.txt"
fi
