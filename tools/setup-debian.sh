#!/usr/bin/env bash
# Installs the Debian packages that are missing for playing, testing or packaging.
#
#   tools/setup-debian.sh game    what building and running the game needs (make play)
#   tools/setup-debian.sh test    that, and what the tests, sanitizers and fuzzers need (make test)
#   tools/setup-debian.sh bench   the tests', and perf, which times the benchmarks' CPU exactly
#   tools/setup-debian.sh deb     that, and what building and checking the Debian package needs
#   tools/setup-debian.sh windows the game's, and the Windows build's: the MinGW-w64 cross
#                                 compiler, dpkg-dev for Debian's SDL2 source, zip, and wine and
#                                 Xvfb for its tests
#   tools/setup-debian.sh web     the game's, and the browser build's: emscripten, node and
#                                 Chromium for its tests, and the browser driver of
#                                 tests/web/package-lock.json (npm ci, no browser download)
#
# As root it calls apt-get itself, otherwise through sudo.
set -euo pipefail

game=(build-essential cmake pkg-config libsdl2-dev libx11-dev libxext-dev libpng-dev nettle-dev unifont)
test=(libgtest-dev googletest python3 xvfb xdotool x11-utils imagemagick openbox sway grim wtype
      clang clang-format
      libclang-rt-14-dev desktop-file-utils appstream)
deb=(dpkg-dev debhelper lintian autopkgtest)
bench=(linux-perf)
web=(emscripten chromium)
windows=(g++-mingw-w64-x86-64-posix dpkg-dev unzip wine wine64 xvfb xdotool)
# A node from elsewhere (with its own npm) will do; Debian's npm would conflict with it.
command -v node >/dev/null || web+=(nodejs)
command -v npm >/dev/null || web+=(npm)

# The browser driver for the tests; the tests run Debian's /usr/bin/chromium.
web_driver() {
  local folder
  folder="$(cd "$(dirname "$0")/../tests/web" && pwd)"
  [ -d "$folder/node_modules/playwright-core" ] && return 0
  (cd "$folder" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
}

case "${1-}" in
  game) packages=("${game[@]}") ;;
  test) packages=("${game[@]}" "${test[@]}") ;;
  bench) packages=("${game[@]}" "${test[@]}" "${bench[@]}") ;;
  deb) packages=("${game[@]}" "${test[@]}" "${deb[@]}") ;;
  web) packages=("${game[@]}" "${web[@]}") ;;
  windows) packages=("${game[@]}" "${windows[@]}") ;;
  *)
    echo "usage: $0 game|test|bench|deb|web|windows" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  [ "$1" = web ] && web_driver
  exit 0
fi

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
[ "$1" = web ] && web_driver
exit 0
