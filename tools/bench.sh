#!/bin/bash
# Prints the speed and size figures of VELUNOR in one table, each beside its goal.
#   tools/bench.sh [build folder]       (default: build; `make bench` runs it)
# Takes about a minute and a half: the longest part is the intro, played in a window on a
# virtual display (Xvfb) of its own while the other figures are taken.
set -u
BUILD=$(cd "${1:-build}" && pwd) || exit 1
GAME="$BUILD/game"
PROGRAM="$GAME/velunor"
[ -x "$PROGRAM" ] || { echo "bench: $PROGRAM is not built" >&2; exit 1; }
# The runs set their own modes: none of the caller's may change the figures.
unset VELUNOR_VIDEO VELUNOR_INPUT VELUNOR_SEED VELUNOR_RECORD VELUNOR_WINDOW_SCALE \
  VELUNOR_FULLSCREEN VELUNOR_FRAME_LOG
WORK=$(mktemp -d "${TMPDIR:-/tmp}/velunor-bench-XXXXXX")
STARTED=""  # every process this script started, ended by its id

cleanup() {
  for pid in $STARTED; do kill "$pid" 2>/dev/null; done
  for pid in $STARTED; do wait "$pid" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

row() { printf '%-58s %10s   %s\n' "$1" "$2" "$3"; }
now() { date +%s.%N; }
calc() { echo "$1" | bc -l; }

bench_program() {  # name -> path of bench_NAME, or nothing
  for candidate in "$BUILD/bench/bench_$1" "$BUILD/bench_$1"; do
    [ -x "$candidate" ] && { echo "$candidate"; return; }
  done
}

game_folder() {  # name -> a fresh game folder under WORK
  rm -rf "$WORK/$1" && mkdir "$WORK/$1" && cp "$GAME/velunor.dat" "$GAME/velunor.bgi" "$WORK/$1/"
  echo "$WORK/$1"
}

wait_file() {  # path seconds -> true once the file exists
  local i=0
  while [ ! -s "$1" ] && [ $i -lt $(($2 * 10)) ]; do sleep 0.1; i=$((i + 1)); done
  [ -s "$1" ]
}

# A virtual display of our own: Xvfb picks a free number itself and writes it to fd 3 once it
# takes connections. -noreset: else the server resets whenever its last client leaves.
start_display() {  # name -> DISPLAY_OUT=":N"; false when it did not start
  DISPLAY_OUT=""
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$WORK/$1.display" \
    >/dev/null 2>&1 &
  STARTED="$STARTED $!"
  wait_file "$WORK/$1.display" 10 && DISPLAY_OUT=":$(head -n1 "$WORK/$1.display")"
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
cpu_percent() {  # pid seconds -> percent of one core over that time
  local t0 t1
  t0=$(cpu_ticks "$1")
  sleep "$2"
  t1=$(cpu_ticks "$1")
  calc "($t1 - $t0) * 100 / $(getconf CLK_TCK) / $2"
}
peak_mb() { awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

printf '%-58s %10s   %s\n' "VELUNOR benchmarks" "figure" "goal"
printf '%s\n' "-------------------------------------------------------------------------------------------"

WINDOWS=yes
for tool in Xvfb xdotool bc; do command -v $tool >/dev/null 2>&1 || WINDOWS="no ($tool missing)"; done

# --- The intro in the window, in the background on a display of its own: real time against
# program time from its first graphics frame to the welcome window (it waits there from about
# 80 s of program time on). The frame log is VELUNOR_FRAME_LOG's.
INTRO_PID=""
if [ "$WINDOWS" = yes ] && start_display intro; then
  INTRO_DISPLAY=$DISPLAY_OUT
  INTRO=$(game_folder intro)
  printf 'wait 90000\nshot end.png\n' > "$WORK/intro-script.txt"
  (cd "$INTRO" && DISPLAY=$INTRO_DISPLAY VELUNOR_VIDEO=window \
    VELUNOR_INPUT="$WORK/intro-script.txt" VELUNOR_FRAME_LOG="$INTRO/frames.log" \
    exec "$PROGRAM" >/dev/null 2>&1) &
  INTRO_PID=$!
  STARTED="$STARTED $INTRO_PID"
fi

# --- Headless: the program waits for a key at the welcome window, polling the keyboard, until
# the run ends 60 s of program time after its script. Two runs whose scripts end 1200 s apart
# differ by exactly 1200 s of polling; the difference of their real times leaves out the start
# (a minute of polling takes about as long as the start itself, too little to time alone).
headless_seconds() {  # script end in ms -> best real time of three runs
  local best="" start end t folder
  printf 'wait %s\n' "$1" > "$WORK/headless-script.txt"
  for i in 1 2 3; do
    folder=$(game_folder headless)
    start=$(now)
    (cd "$folder" && VELUNOR_VIDEO=headless VELUNOR_INPUT="$WORK/headless-script.txt" \
      "$PROGRAM" no_intro >/dev/null 2>&1)
    end=$(now)
    t=$(calc "$end - $start")
    if [ -z "$best" ] || [ "$(calc "$t < $best")" = 1 ]; then best=$t; fi
  done
  echo "$best"
}
short=$(headless_seconds 1)
long=$(headless_seconds 1200001)
row "headless: program time / real time, keyboard polling" \
  "$(printf '%.0f' "$(calc "1200 / ($long - $short)")")" "goal >= 1000"

# --- The game (tools/bench/game_bench.cpp): one move with its partial redraw, and a headless
# game of 500 stones dropped at once at DelayFactor 0 with the slow row removal.
if BENCH_GAME=$(bench_program game) && [ -n "$BENCH_GAME" ]; then
  "$BENCH_GAME" "$GAME"
else
  echo "game figures: bench_game is not built"
fi

# --- The framed windows (bench/gfx_bench.cpp): OpenWindow of the main menu's size.
BENCH_GFX=$(bench_program gfx)
BENCH_WINDOW=$(bench_program window)
if [ -n "$BENCH_GFX" ]; then
  "$BENCH_GFX" "$GAME"
else
  echo "window opening figures: bench_gfx is not built"
fi

if [ "$WINDOWS" != yes ]; then
  echo "window figures: $WINDOWS"
  exit 0
fi
if ! start_display main; then
  echo "window figures: Xvfb did not start"
  exit 0
fi
DISPLAY_NAME=$DISPLAY_OUT
[ -n "$BENCH_GFX" ] && DISPLAY=$DISPLAY_NAME VELUNOR_VIDEO=window "$BENCH_GFX" "$GAME" | tail -n1

# --- The window: CPU in the main menu and in a game, the key press to the frame that shows
# the moved stone, and the peak resident memory of the run.
RUN=$(game_folder window)
cat > "$WORK/window-script.txt" <<'EOF'
wait 7000
key Return
wait 2000
shot menu.png
wait 14000
key Return
wait 1500
shot game.png
EOF
(cd "$RUN" && DISPLAY=$DISPLAY_NAME VELUNOR_VIDEO=window VELUNOR_INPUT="$WORK/window-script.txt" \
  VELUNOR_FRAME_LOG="$RUN/frames.log" exec "$PROGRAM" no_intro >/dev/null 2>&1) &
GAME_PID=$!
STARTED="$STARTED $GAME_PID"
if wait_file "$RUN/menu.png" 40; then
  sleep 1
  row "window: CPU of one core, main menu waiting 10 s" "$(printf '%.1f %%' "$(cpu_percent "$GAME_PID" 10)")" "goal <= 1 %"
else
  echo "window: the main menu did not come"
fi
if wait_file "$RUN/game.png" 30; then
  sleep 0.5
  row "window: CPU of one core, 10 s of a game (a stone falling)" "$(printf '%.1f %%' "$(cpu_percent "$GAME_PID" 10)")" "goal <= 1 %"
  if [ -n "$BENCH_WINDOW" ]; then
    DISPLAY=$DISPLAY_NAME xdotool mousemove 512 384
    "$BENCH_WINDOW" keys "$DISPLAY_NAME" "$RUN/frames.log" 20
  else
    echo "window: key press to frame: bench_window is not built"
  fi
else
  echo "window: the game did not start"
fi
if [ -e "/proc/$GAME_PID/status" ]; then
  row "window: peak resident memory, menu and game" "$(peak_mb "$GAME_PID") MB" \
    "goal <= 22 MB ($(awk '/Threads/ { print $2 }' "/proc/$GAME_PID/status") thread)"
fi
kill "$GAME_PID" 2>/dev/null

if [ -n "$INTRO_PID" ]; then
  if wait_file "$INTRO/end.png" 120; then
    row "window: peak resident memory, start-up checks and intro" "$(peak_mb "$INTRO_PID") MB" \
      "goal <= 22 MB"
    [ -n "$BENCH_WINDOW" ] && "$BENCH_WINDOW" drift "$INTRO/frames.log"
  else
    echo "window: the intro run did not reach its end"
  fi
fi
