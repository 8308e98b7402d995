#!/usr/bin/env bash
# tools/ci/deb.sh OUT: the Debian package as a player gets it. Built into OUT and checked by
# lintian (no error, no warning); built a second time in another folder, later and in another
# time zone, and byte for byte the same; its autopkgtest (debian/tests/: installed, played by
# a fresh user to the closing line, the validators) run on this machine; removed with apt-get,
# leaving the player's highscores. apt-get and the throwaway users need root: through sudo
# when not run as root.
set -euo pipefail
cd "$(dirname "$0")/../.."
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
out=$(mkdir -p "${1:-build-deb}" && cd "${1:-build-deb}" && pwd)

fail() {
  echo "deb: $*" >&2
  exit 1
}

bash tools/setup-debian.sh deb
bash tools/build-deb.sh "$out"
# lintian leaves its caches in the temporary folder: a folder of its own, removed after.
lintian_tmp=$(mktemp -d "${TMPDIR:-/tmp}/velunor-lintian-XXXXXX")
TMPDIR=$lintian_tmp lintian --fail-on error,warning "$out"/velunor_*_amd64.changes
rm -rf "$lintian_tmp"

# Reproducible: the file times come from SOURCE_DATE_EPOCH (debian/changelog's date, which
# dpkg-buildpackage sets), the build folder is mapped away, so nothing else may differ.
again=$(mktemp -d "${TMPDIR:-/tmp}/velunor-deb-again-XXXXXX")
TZ=Pacific/Kiritimati bash tools/build-deb.sh "$again/elsewhere" >/dev/null
for deb in "$out"/*.deb; do
  cmp -- "$deb" "$again/elsewhere/$(basename -- "$deb")" ||
    fail "$(basename -- "$deb") differs between two builds (the other is in $again/elsewhere)"
done
rm -rf "$again"
echo "deb: two builds in different folders, at different times, are the same"

user=velunor-ci-$$
cleanup() {
  "${sudo[@]}" userdel --remove "$user" 2>/dev/null || true
  if dpkg-query -W -f='${Status}' velunor 2>/dev/null | grep -q 'install ok installed'; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y velunor >/dev/null
  fi
}
trap cleanup EXIT

# The package's own test, on this machine; the package stays installed after it.
tests_out=$(mktemp -d "${TMPDIR:-/tmp}/velunor-autopkgtest-XXXXXX")
"${sudo[@]}" autopkgtest --output-dir "$tests_out/out" "$out"/velunor_*_amd64.deb . -- null ||
  fail "the autopkgtest failed; its log is $tests_out/out/log"
"${sudo[@]}" rm -rf "$tests_out"
dpkg-query -W -f='${Status}' velunor 2>/dev/null | grep -q 'install ok installed' ||
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$out"/velunor_*_amd64.deb

# A player's results are theirs, not the package's: they outlive its removal.
"${sudo[@]}" useradd --create-home "$user"
"${sudo[@]}" runuser -u "$user" -- env -i HOME="/home/$user" PATH=/usr/bin:/bin:/usr/games \
  VELUNOR_VIDEO=headless sh -c \
  "cd && printf 'wait 8000\nkey Space\nwait 3000\nkey Esc\nwait 3000\nkey Esc\n' > quit.txt &&
   VELUNOR_INPUT=quit.txt velunor no_intro 0 >/dev/null" || fail "the game ended with exit code $?"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q velunor
[ ! -e /usr/games/velunor ] && [ ! -e /usr/share/games/velunor ] || fail "files left after removal"
[ -f "/home/$user/.local/share/velunor/velunor.his" ] || fail "the player's highscores are gone"
echo "deb: built twice alike, lintian clean, its autopkgtest passed, removed"
