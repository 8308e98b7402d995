#!/usr/bin/env bash
# tools/ci/deb.sh OUT: the Debian package as a player gets it. Built into OUT and checked by
# lintian (no error, no warning); installed with apt-get; started by a fresh user from a folder
# of their own: --version, then a scripted game to its closing line with the integrity check
# passed; removed with apt-get. apt-get and the throwaway user need root: through sudo when
# not run as root.
set -euo pipefail
cd "$(dirname "$0")/../.."
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
out=$(mkdir -p "${1:-build-deb}" && cd "${1:-build-deb}" && pwd)
bash tools/setup-debian.sh deb
bash tools/build-deb.sh "$out"
# lintian leaves its caches in the temporary folder: a folder of its own, removed after.
lintian_tmp=$(mktemp -d "${TMPDIR:-/tmp}/velunor-lintian-XXXXXX")
TMPDIR=$lintian_tmp lintian --fail-on error,warning "$out"/velunor_*_amd64.changes
rm -rf "$lintian_tmp"

user=velunor-ci-$$
cleanup() {
  "${sudo[@]}" userdel --remove "$user" 2>/dev/null || true
  if dpkg-query -W -f='${Status}' velunor 2>/dev/null | grep -q 'install ok installed'; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y velunor >/dev/null
  fi
}
trap cleanup EXIT
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$out"/velunor_*_amd64.deb
"${sudo[@]}" useradd --create-home "$user"
desktop-file-validate /usr/share/applications/velunor.desktop
appstreamcli validate --no-net /usr/share/metainfo/io.velunor.Velunor.metainfo.xml

fail() {
  echo "deb: $*" >&2
  exit 1
}

# As the player: a login's environment, a folder that is not the game folder.
as_player() {
  "${sudo[@]}" runuser -u "$user" -- env -i HOME="/home/$user" \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/games sh -c "mkdir -p ~/elsewhere && cd ~/elsewhere && $1"
}
version=$(dpkg-query -W -f='${Version}' velunor)
told=$(as_player 'velunor --version')
[ "$told" = "velunor $version" ] || fail "velunor --version says \"$told\", the package is $version"
as_player "printf 'wait 8000\nkey Space\nwait 3000\nkey Esc\nwait 3000\nkey Esc\n' > quit.txt"
output=$(as_player 'VELUNOR_VIDEO=headless VELUNOR_INPUT=quit.txt velunor no_intro 0') ||
  fail "the game ended with exit code $?: $output"
echo "$output"
grep -q '^Suche nach Link-Viren : Checksumme O.K.$' <<<"$output" ||
  fail "the installed program did not pass its integrity check"
[ "$(tail -n 1 <<<"$output")" = "VELUNOR erfolgreich beendet" ] || fail "no closing line"

"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q velunor
[ ! -e /usr/games/velunor ] && [ ! -e /usr/share/games/velunor ] || fail "files left after removal"
# The player's results are theirs, not the package's.
[ -f "/home/$user/.local/share/velunor/velunor.his" ] || fail "the player's highscores are gone"
echo "deb: built, lintian clean, installed, played by a fresh user and removed"
