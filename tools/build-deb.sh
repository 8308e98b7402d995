#!/usr/bin/env bash
# tools/build-deb.sh OUT: builds the Debian package from this source tree into the folder OUT
# (velunor_VERSION_amd64.deb, its -dbgsym package, .buildinfo and .changes).
#
# dpkg-buildpackage builds inside the source tree and writes the packages beside it, so it
# works on a copy in OUT/source: the tree and its build folders stay as they were.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
rm -rf "$out/source" "$out"/velunor_* "$out"/velunor-dbgsym_*
mkdir "$out/source"
tar -C "$top" --exclude=./.git --exclude='./build*' --exclude="./${out#"$top"/}" \
    --exclude=./debian/build --exclude=./debian/velunor --exclude=./debian/.debhelper \
    --exclude=./tests/web/node_modules -cf - . |
  tar -C "$out/source" -xf -
# debhelper builds on every core unless told otherwise; the machine may be shared.
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=8}
(cd "$out/source" && dpkg-buildpackage -us -uc -b)
rm -rf "$out/source"
ls "$out"/velunor_*_amd64.deb
