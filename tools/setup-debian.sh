#!/usr/bin/env bash
# Installs the Debian packages that are missing for playing, testing or packaging.
#
#   tools/setup-debian.sh game    what building and running the game needs (make play)
#   tools/setup-debian.sh test    that, and what the tests, sanitizers and fuzzers need (make test)
#   tools/setup-debian.sh deb     that, and what building and checking the Debian package needs
#
# As root it calls apt-get itself, otherwise through sudo.
set -euo pipefail

game=(build-essential cmake pkg-config libsdl2-dev libpng-dev unifont)
test=(libgtest-dev googletest python3 xvfb xdotool x11-utils imagemagick clang clang-format
      libclang-rt-14-dev desktop-file-utils appstream)
deb=(dpkg-dev debhelper lintian)

case "${1-}" in
  game) packages=("${game[@]}") ;;
  test) packages=("${game[@]}" "${test[@]}") ;;
  deb) packages=("${game[@]}" "${test[@]}" "${deb[@]}") ;;
  *)
    echo "usage: $0 game|test|deb" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "$0: these packages are missing, and installing them needs root. As root, run:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
