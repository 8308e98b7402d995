#!/bin/sh
# Prints the speed and size figures of VELUNOR, each beside its goal.
#   tools/bench.sh [build folder]       (default: build)
# Other parts of the program add their own figures below the platform's.
set -u
BUILD=$(cd "${1:-build}" && pwd) || exit 1
GAME="$BUILD/game"
PROGRAM="$GAME/velunor"
[ -x "$PROGRAM" ] || { echo "bench: $PROGRAM is not built" >&2; exit 1; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/velunor-bench-XXXXXX")
XVFB_PID=""
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

fresh_folder() {
  rm -rf "$WORK/run" && mkdir "$WORK/run" && cp "$GAME/velunor.dat" "$GAME/velunor.bgi" "$WORK/run/"
}

now() { date +%s.%N; }

# (a) Headless: the program waits for a key at the welcome window, polling the keyboard, until
# the run ends 60 s of program time after its script. Two runs whose scripts end 60 s apart
# differ by exactly 60 s of polling; the difference of their real times leaves out the start.
headless_seconds() {  # script end in ms -> best real time of three runs
  best=""
  printf 'wait %s\n' "$1" > "$WORK/script.txt"
  for i in 1 2 3; do
    fresh_folder
    start=$(now)
    (cd "$WORK/run" && VELUNOR_VIDEO=headless VELUNOR_INPUT="$WORK/script.txt" \
      "$PROGRAM" no_intro >/dev/null 2>&1)
    end=$(now)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}
short=$(headless_seconds 1)
long=$(headless_seconds 60001)
ratio=$(echo "60 / ($long - $short)" | bc -l 2>/dev/null)
printf '%-58s %10.0f   goal >= 1000\n' "headless: program time / real time, keyboard polling" \
  "${ratio:-0}"

# (b), (c) The window under Xvfb: CPU while the welcome window waits 10 s for a key, and the
# peak resident memory of the run.
if command -v Xvfb >/dev/null 2>&1; then
  n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -noreset -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
  XVFB_PID=$!
  i=0
  while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  fresh_folder
  printf 'wait 9000\nshot welcome.png\n' > "$WORK/script.txt"
  (cd "$WORK/run" && DISPLAY=":$n" VELUNOR_VIDEO=window VELUNOR_INPUT="$WORK/script.txt" \
    exec "$PROGRAM" no_intro >/dev/null 2>&1) &
  GAME_PID=$!
  i=0
  while [ ! -e "$WORK/run/welcome.png" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
  sleep 1
  ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }
  hz=$(getconf CLK_TCK)
  t0=$(ticks)
  sleep 10
  t1=$(ticks)
  cpu=$(echo "($t1 - $t0) * 100 / $hz / 10" | bc -l)
  rss=$(awk '/VmHWM/ { print $2 / 1024 }' "/proc/$GAME_PID/status")
  threads=$(awk '/Threads/ { print $2 }' "/proc/$GAME_PID/status")
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
  printf '%-58s %9.1f%%   goal <= 1 %%\n' "window: CPU of one core while waiting 10 s for a key" "$cpu"
  printf '%-58s %7.1f MB   goal <= 22 MB (%s thread)\n' "window: peak resident memory" "$rss" \
    "$threads"
else
  echo "window figures: Xvfb is not installed"
fi

# --- The game: one move with its partial redraw, and a headless game of 500 stones dropped at
# once at DelayFactor 0 with the slow row removal (tools/bench/game_bench.cpp, bench_game).
BENCH_GAME=""
for candidate in "$BUILD/bench_game" "$BUILD/bench/bench_game" "$BUILD/tools/bench/bench_game"; do
  [ -x "$candidate" ] && BENCH_GAME=$candidate && break
done
if [ -n "$BENCH_GAME" ]; then
  "$BENCH_GAME" "$GAME"
else
  echo "game figures: bench_game is not built"
fi
