#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when they are missing.
# With the argument "deb", also what building and checking the Debian package needs.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libgtest-dev googletest
          unifont xvfb xdotool x11-utils imagemagick clang libclang-rt-14-dev
          desktop-file-utils appstream)
if [ "${1-}" = deb ]; then
  packages+=(dpkg-dev debhelper lintian)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
