#!/usr/bin/env bash
# Builds SDL2.dll for the Windows program from Debian's own libsdl2 source, the version this
# machine's libsdl2-dev has, with the MinGW-w64 cross compiler.
#
#   tools/windows/build-sdl2.sh TOOLCHAIN_FILE    prints the folder that holds the result:
#                                                 bin/SDL2.dll, lib/libSDL2.dll.a, include/SDL2/,
#                                                 LICENSE.txt
#
# The result is kept in $VELUNOR_CACHE (default ${XDG_CACHE_HOME:-~/.cache}/velunor), outside
# every build folder, so `make clean` does not cost another build. It is keyed by the source
# version, the toolchain file, the options below and the compiler, so a change of any of them
# builds it again. The source comes through a private sources list with deb-src lines for the
# archive the machine already uses; the system's own apt configuration is left alone.
set -euo pipefail

toolchain="$(realpath "$1")"
cache="${VELUNOR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velunor}"
jobs="${JOBS:-5}"

# The window needs video, events and the window surface; pads need the joystick, the game
# controller mapping, HIDAPI, XInput and DirectInput. Everything else stays out of the DLL.
options=(-DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  -DSDL_AUDIO=OFF -DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF
  -DSDL_RENDER_D3D=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF
  -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_JOYSTICK=ON -DSDL_HIDAPI=ON -DSDL_XINPUT=ON
  -DSDL_DIRECTX=ON -DSDL_VIRTUAL_JOYSTICK=ON -DCMAKE_BUILD_TYPE=Release)

version="$(dpkg-query -W -f='${Version}' libsdl2-dev 2>/dev/null || true)"
if [ -z "$version" ]; then
  echo "$0: libsdl2-dev is not installed (tools/setup-debian.sh game installs it)" >&2
  exit 1
fi
compiler="$(x86_64-w64-mingw32-g++-posix --version | head -n1)"
key="$( { echo "$version"; cat "$toolchain"; echo "${options[*]}"; echo "$compiler"; } |
  sha256sum | cut -c1-16)"
result="$cache/sdl2-$key"
if [ -f "$result/bin/SDL2.dll" ]; then
  echo "$result"
  exit 0
fi

mkdir -p "$cache"
work="$(mktemp -d "$cache/.sdl2-XXXXXX")"
trap 'rm -rf "$work"' EXIT
apt="$work/apt"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/archives/partial" "$work/src"
# deb-src twins of the machine's own Debian entries, in both formats apt reads.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -nE 's/^deb (.*)/deb-src \1/p' /etc/apt/sources.list >"$apt/sources.list"
else
  : >"$apt/sources.list"
fi
aptopts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
  -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt" -o "Dir::Cache::archives=$apt/archives"
  -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
echo "SDL2 $version for Windows: fetching Debian's source" >&2
apt-get "${aptopts[@]}" -qq update >&2
(cd "$work/src" && apt-get "${aptopts[@]}" -qq source "libsdl2=$version" >&2)
source_dir="$(find "$work/src" -mindepth 1 -maxdepth 1 -type d | head -n1)"

echo "SDL2 $version for Windows: building SDL2.dll" >&2
cmake -S "$source_dir" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$work/prefix" "${options[@]}" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || { tail -n 50 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >/dev/null
x86_64-w64-mingw32-strip "$work/prefix/bin/SDL2.dll"
cp "$source_dir/LICENSE.txt" "$work/prefix/LICENSE.txt"
rm -rf "$result"
mv "$work/prefix" "$result"
echo "$result"
