#!/usr/bin/env bash
# Whether the C++ sources keep the house style of .clang-format; run by the suite as Format.
#
#   tools/check/check_format.sh [root]        default: the repository this script is in
#
# Prints what clang-format would change and fails when there is anything. Exit code 77 (the
# suite counts it as skipped) when clang-format is missing: `make setup` installs it.
# Environment: CLANG_FORMAT (default: clang-format from PATH).
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
  echo "check_format.sh: clang-format missing" >&2
  exit 77
fi
cd "$root"
files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' file; do
    [[ -f $file ]] && files+=("$file")
  done < <(git ls-files -z -co --exclude-standard -- '*.cpp' '*.cc' '*.h' '*.hpp')
else
  while IFS= read -r -d '' file; do files+=("$file"); done < <(
    find . \( -name '.*' -o -name 'build*' \) -prune -o \
      \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' -o -name '*.hpp' \) -print0)
fi
"$format" --dry-run -Werror "${files[@]}"
echo "check_format.sh: ${#files[@]} sources in the house style"
