#!/usr/bin/env bash
# The whole test suite under AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer.
#
#   tools/ci/sanitize.sh [build folder]        default: build-asan
#
# Any report fails the run, also one from a program that a test starts and whose exit code the
# test does not look at: every report is written to a file of its own, and the script fails
# when there is one. Environment: JOBS (parallel builds and tests, default: the number of
# cores), CTEST_ARGS (extra ctest arguments, e.g. "-R Highscore"), CMAKE_FLAGS (extra configure
# arguments, e.g. the browser and Windows builds the suite compares with).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build-asan}
[[ $build = /* ]] || build=$root/$build
jobs=${JOBS:-$(nproc)}

# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -DVELUNOR_SANITIZE=ON -DVELUNOR_WERROR=ON -DBUILD_TESTING=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_FLAGS:-}
cmake --build "$build" -j "$jobs"

reports=$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
# halt_on_error: the first report ends the program; abort_on_error stays off so the exit code
# (1, or 23 for a leak) shows in the test as well as in the report file.
export ASAN_OPTIONS="halt_on_error=1:print_suppressions=0:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
# A test that sets LSAN_OPTIONS for its own program keeps its suppressions.
export LSAN_OPTIONS=${LSAN_OPTIONS:-}

status=0
# shellcheck disable=SC2086
ctest --test-dir "$build" --output-on-failure -j "$jobs" ${CTEST_ARGS:-} || status=$?

# A log without an error in it is only LeakSanitizer's list of the suppressions it used.
found=$(grep -l -E 'ERROR: [A-Za-z]+Sanitizer|runtime error:' "$reports"/* 2>/dev/null || true)
if [[ -n $found ]]; then
  echo "sanitize.sh: sanitizer reports:" >&2
  for report in $found; do
    echo "==== $report" >&2
    cat "$report" >&2
  done
  status=1
fi
if ((status == 0)); then
  echo "sanitize.sh: the whole suite passed under AddressSanitizer and UndefinedBehaviorSanitizer"
fi
exit "$status"
