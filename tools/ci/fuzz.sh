#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time from its seed corpus.
#
#   tools/ci/fuzz.sh [build folder]            default: build-fuzz
#
# Each target starts from a copy of tests/corpus/<target>/ in a temporary folder, so the
# repository is never written. A crash, a leak, a hang of one input (10 s) or a broken promise
# of a harness fails the run; the input that did it is kept in <build folder>/fuzz-findings/.
# Add it to tests/corpus/<target>/ and the fault tests replay it from then on.
# Environment: FUZZ_SECONDS (per target, default 45), JOBS (parallel builds, default: the
# number of cores), FUZZ_TARGETS (default: all four).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build-fuzz}
[[ $build = /* ]] || build=$root/$build
seconds=${FUZZ_SECONDS:-45}
jobs=${JOBS:-$(nproc)}
targets=${FUZZ_TARGETS:-highscores input_script resources documentation}

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DVELUNOR_FUZZ=ON -DVELUNOR_WERROR=ON \
  -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
fuzzers=()
for target in $targets; do fuzzers+=("fuzz_$target"); done
cmake --build "$build" -j "$jobs" --target "${fuzzers[@]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/velunor-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
findings=$build/fuzz-findings
mkdir -p "$findings"

# The stored documentation, decoded from the built velunor.dat, is the seed that matches.
documentation() {
  perl -e 'local $/; open my $in, "<:raw", $ARGV[0] or die; my $data = <$in>;
           binmode STDOUT; print ~substr($data, 331261, 14788)' "$build/game/velunor.dat"
}

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# All targets at once: each is one process, so the machine's cores share them.
pids=()
for target in $targets; do
  corpus=$work/$target/corpus
  mkdir -p "$corpus" "$work/$target/tmp"
  cp "$root/tests/corpus/$target/"* "$corpus/"
  if [[ $target = documentation ]]; then
    documentation >"$corpus/stored_documentation"
    head -c 7000 "$corpus/stored_documentation" >"$corpus/stored_documentation_cut"
  fi
  # The harnesses work in a scratch folder of their own, so every path here is absolute.
  TMPDIR=$work/$target/tmp "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "$corpus" >"$work/$target/log" 2>&1 &
  pids+=($!)
done

status=0
i=0
for target in $targets; do
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target/log" | grep -o '[0-9]*$' || true)
    rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$work/$target/log" | grep -o '[0-9]*$' || true)
    echo "fuzz.sh: $target: no finding in ${seconds} s (${runs:-?} inputs, ${rate:-?} a second)"
  else
    status=1
    echo "fuzz.sh: $target: FINDING" >&2
    grep -v '^#[0-9]' "$work/$target/log" | tail -60 >&2
  fi
  i=$((i + 1))
done
if ((status != 0)); then
  echo "fuzz.sh: the inputs are in $findings; reproduce with $build/tests/fuzz/fuzz_<target> <input>" >&2
fi
exit "$status"
