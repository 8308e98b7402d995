#!/bin/bash
# Prints the speed and size figures of VELUNOR in one table, each beside its goal.
#   bench/bench.sh [build folder]       (default: build; `make bench` runs it)
# Takes about three minutes. The headless figures come first; then the window runs go on in the
# background, each on a virtual display (Xvfb) of its own: every scene in a window at
# 640 x 480 (the default size on a 1024 x 768 desktop), at 1280 x 960 and in full screen on a
# 1920 x 1080 display (with the sharp and with the nearest scaler), and in full screen on a
# 3840 x 2160 display for the memory. At 640 x 480 and in full screen at 1920 x 1080 the window
# runs under a window manager (openbox) beside the same runs of the program as it was at
# commit VELUNOR_BENCH_BASELINE (default abb11c0), built once in the build folder. Beside them
# bench_x11_floor copies the frames of the full screen's Hall of Fame pulse in ready-made and
# sends them: what moving those pixels costs the program and the X server with no scaling at all.
# That scene's own sample holds about 2 s of the reveal (one place changes a frame) before the
# pulse (all ten change every frame).
#
# The virtual displays take their numbers from VELUNOR_BENCH_DISPLAYS (first-last, default
# 600-699) and the browser figures' page server its port from VELUNOR_BENCH_PORTS (default
# 18700-18799), the first free one of each, so benches and tests can run beside each other.
# VELUNOR_BENCH_BASELINE_GAME names the game folder of another build to run beside instead
# (one built with other options, say), and VELUNOR_BENCH_BASELINE then only its name.
set -u
BUILD=$(cd "${1:-build}" && pwd) || exit 1
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DISPLAYS=${VELUNOR_BENCH_DISPLAYS:-600-699}
export VELUNOR_BENCH_PORTS=${VELUNOR_BENCH_PORTS:-18700-18799}
BASELINE=${VELUNOR_BENCH_BASELINE:-abb11c0}
GAME="$BUILD/game"
PROGRAM="$GAME/velunor"
[ -x "$PROGRAM" ] || { echo "bench: $PROGRAM is not built" >&2; exit 1; }
# The runs set their own modes: none of the caller's may change the figures.
unset VELUNOR_VIDEO VELUNOR_INPUT VELUNOR_SEED VELUNOR_RECORD VELUNOR_WINDOW_SCALE \
  VELUNOR_FULLSCREEN VELUNOR_FRAME_LOG VELUNOR_SCALER VELUNOR_SIMD
WORK=$(mktemp -d "${TMPDIR:-/tmp}/velunor-bench-XXXXXX")
STARTED=""  # every process this script started, ended by its id

cleanup() {
  # The window runs note what they start in WORK/started.
  [ -e "$WORK/started" ] && STARTED="$STARTED $(cat "$WORK/started")"
  for pid in $STARTED; do kill "$pid" 2>/dev/null; done
  for pid in $STARTED; do wait "$pid" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The browser build's figures (bench/web_bench.js), each scene beside the first window's.
web_figures() {
  local site native="$WORK/web-native.cpu"
  site="${WEB_SITE:-$(cd "$(dirname "$0")/.." && pwd)/build-web/site}"
  for name in $CONFIGS; do
    cat "$WORK/$name.cpu" "$WORK/$name.intro-cpu" > "$native" 2>/dev/null
    break
  done
  if command -v node >/dev/null; then
    echo
    node "$(dirname "$0")/web_bench.js" "$site" "$native"
  else
    echo "web figures: node is missing (make setup-web)"
  fi
}

row() { printf '%-58s %10s   %s\n' "$1" "$2" "$3"; }
now() { date +%s.%N; }
calc() { echo "$1" | bc -l; }

bench_program() {  # name -> path of bench_NAME, or nothing
  for candidate in "$BUILD/bench/bench_$1" "$BUILD/bench_$1"; do
    [ -x "$candidate" ] && { echo "$candidate"; return; }
  done
}

game_folder() {  # name [game folder] -> a fresh game folder under WORK
  rm -rf "$WORK/$1" && mkdir "$WORK/$1" &&
    cp "${2:-$GAME}/velunor.dat" "${2:-$GAME}/velunor.bgi" "$WORK/$1/"
  echo "$WORK/$1"
}

wait_file() {  # path seconds -> true once the file exists
  local i=0
  while [ ! -s "$1" ] && [ $i -lt $(($2 * 10)) ]; do sleep 0.1; i=$((i + 1)); done
  [ -s "$1" ]
}

# A virtual display of our own, on the first number of DISPLAYS that no other server holds and
# no other run of this script has claimed; Xvfb writes the number to fd 3 once it takes
# connections. -noreset: else the server resets whenever its last client leaves.
start_display() {  # name screen -> DISPLAY_OUT=":N", SERVER_PID; false when it did not start
  local n i
  DISPLAY_OUT=""
  for n in $(seq "${DISPLAYS%-*}" "${DISPLAYS#*-}"); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    mkdir "$WORK/claimed.$n" 2>/dev/null || continue
    Xvfb ":$n" -displayfd 3 -noreset -nolisten tcp -screen 0 "$2" 3>"$WORK/$1.display" \
      >/dev/null 2>&1 &
    SERVER_PID=$!
    STARTED="$STARTED $SERVER_PID"
    echo "$SERVER_PID" >> "$WORK/started"
    i=0
    while [ ! -s "$WORK/$1.display" ] && kill -0 "$SERVER_PID" 2>/dev/null && [ $i -lt 100 ]; do
      sleep 0.1
      i=$((i + 1))
    done
    # Another server took the number between the look and the start: the next one.
    [ -s "$WORK/$1.display" ] && { DISPLAY_OUT=":$n"; return 0; }
  done
  return 1
}

# openbox on the display, once it has announced itself.
start_window_manager() {  # display
  local i=0
  DISPLAY=$1 openbox --sm-disable >/dev/null 2>&1 &
  echo "$!" >> "$WORK/started"
  while ! DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    [ $i -lt 100 ]; do
    sleep 0.1
    i=$((i + 1))
  done
}

# The program as it was at BASELINE, built once (the game alone) from git's copy of that
# commit, in the build type of this build; nothing when it cannot be built.
baseline_game() {  # -> the game folder
  local dir="$BUILD/bench-baseline-$BASELINE" type
  [ -n "${VELUNOR_BENCH_BASELINE_GAME:-}" ] && { echo "$VELUNOR_BENCH_BASELINE_GAME"; return; }
  type=$(awk -F= '/^CMAKE_BUILD_TYPE:/ { print $2 }' "$BUILD/CMakeCache.txt" 2>/dev/null)
  if [ ! -x "$dir/build/game/velunor" ] || [ ! -s "$dir/build/game/velunor.dat" ]; then
    rm -rf "$dir" && mkdir -p "$dir/source" &&
      git -C "$ROOT" archive "$BASELINE" | tar -x -C "$dir/source" &&
      cmake -S "$dir/source" -B "$dir/build" -DBUILD_TESTING=OFF \
        ${type:+-DCMAKE_BUILD_TYPE=$type} >"$dir/build.log" 2>&1 &&
      cmake --build "$dir/build" -j "${JOBS:-4}" --target velunor velunor_game_files \
        >>"$dir/build.log" 2>&1 ||
      return 1
  fi
  echo "$dir/build/game"
}

# perf counts CPU time to the microsecond; the kernel's tick counts, the fallback, only to
# 1/100 s, too coarse for a program that sleeps through a menu.
PERF_STAT=no
perf stat -e task-clock -x, -o /dev/null -- true >/dev/null 2>&1 && PERF_STAT=yes
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
cpu_sample() {  # seconds pid... -> the percent of one core of each over that time
  local seconds=$1 before=() pid i=0 counters=()
  shift
  if [ "$PERF_STAT" = yes ]; then
    for pid in "$@"; do
      perf stat -e task-clock -x, -o "$WORK/perf.$pid" -p "$pid" -- sleep "$seconds" 2>/dev/null &
      counters+=($!)
    done
    wait "${counters[@]}"
    for pid in "$@"; do
      local ms
      # "<not counted>": the process never ran in the time.
      ms=$(awk -F, '/task-clock/ && $1 ~ /^[0-9.]+$/ { print $1 }' "$WORK/perf.$pid" 2>/dev/null)
      printf '%s ' "$(calc "${ms:-0} / 10 / $seconds")"
    done
    return
  fi
  for pid in "$@"; do before+=("$(cpu_ticks "$pid")"); done
  sleep "$seconds"
  for pid in "$@"; do
    printf '%s ' "$(calc "($(cpu_ticks "$pid") - ${before[$i]}) * 100 / $(getconf CLK_TCK) / $seconds")"
    i=$((i + 1))
  done
}
peak_mb() { awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null; }

printf '%-58s %10s   %s\n' "VELUNOR benchmarks" "figure" "goal"
printf '%s\n' "-------------------------------------------------------------------------------------------"

WINDOWS=yes
for tool in Xvfb xdotool xprop openbox bc; do
  command -v $tool >/dev/null 2>&1 || WINDOWS="no ($tool missing)"
done
# Built first, so that the compiler does not run beside the timings.
BASE_GAME=""
if [ "$WINDOWS" = yes ]; then
  if BASE_GAME=$(baseline_game); then
    BASE_CONFIGS="default-base full-base"
  else
    BASE_GAME=""
    echo "the program at $BASELINE did not build: $BUILD/bench-baseline-$BASELINE/build.log"
  fi
fi
BENCH_GAME=$(bench_program game)
BENCH_GFX=$(bench_program gfx)
BENCH_WINDOW=$(bench_program window)
BENCH_FLOOR=$(bench_program x11_floor)
FLOOR_RUN=""

# --- The window runs. Each scene of the script is a phase that a shot announces; the sampler
# waits a second after the shot, then takes 8 s of CPU of the program and of its X server.
# In the game with keys, bench_window presses Right and Left four times a second meanwhile.
cat > "$WORK/scenes.txt" <<'EOF'
wait 9000
shot welcome.png
wait 10000
key Return
wait 3000
shot menu.png
wait 10000
key Return
wait 1500
shot game.png
wait 10000
shot keys.png
wait 13000
key Esc
wait 1500
shot over.png
wait 10000
key Space
wait 3000
key Down Down Return
wait 1500
key Return
wait 3000
shot fame.png
wait 12000
EOF
printf 'wait 90000\nshot end.png\n' > "$WORK/intro.txt"
SCENES="welcome menu game keys over fame"

scene_label() {
  case $1 in
    welcome) echo "welcome window" ;; menu) echo "main menu" ;;
    game) echo "a game, no keys" ;; keys) echo "a game, 4 keys a second" ;;
    over) echo "game over" ;; fame) echo "Hall of Fame" ;; intro) echo "intro" ;;
  esac
}

# name screen environment... -> in the background: the scene run and the intro run, their
# figures in WORK/name.*. RUN_GAME: the game folder of the program to run (default this build's);
# WM=openbox: under that window manager.
window_runs() {
  local name=$1 screen=$2 game=${RUN_GAME:-$GAME} wm=${WM:-}
  shift 2
  (
    start_display "$name" "$screen" || { echo "Xvfb did not start" > "$WORK/$name.error"; exit; }
    local display=$DISPLAY_OUT server=$SERVER_PID run pid scene
    [ -n "$wm" ] && start_window_manager "$display"
    run=$(game_folder "$name" "$game")
    (cd "$run" && exec env DISPLAY="$display" VELUNOR_VIDEO=window VELUNOR_INPUT="$WORK/scenes.txt" \
      VELUNOR_FRAME_LOG="$run/frames.log" "$@" "$game/velunor" no_intro >/dev/null 2>&1) &
    pid=$!
    echo "$pid" >> "$WORK/started"
    for scene in $SCENES; do
      wait_file "$run/$scene.png" 60 || { echo "no $scene" > "$WORK/$name.error"; break; }
      sleep 1
      if [ "$scene" = keys ] && [ -n "$BENCH_WINDOW" ]; then
        DISPLAY=$display xdotool mousemove 960 540
        "$BENCH_WINDOW" keys "$display" "$run/frames.log" 40 "$name" "$KEY_GOAL" \
          > "$WORK/$name.keys" &
        echo "$!" >> "$WORK/started"
      fi
      echo "$scene $(cpu_sample 8 "$pid" "$server")" >> "$WORK/$name.cpu"
    done
    wait_file "$WORK/$name.keys" 5
    echo "$(peak_mb "$pid")" > "$WORK/$name.memory"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ -n "$BENCH_WINDOW" ] && "$BENCH_WINDOW" lateness "$run/frames.log" "$name" \
      > "$WORK/$name.lateness"
    touch "$WORK/$name.done"
  ) &
  STARTED="$STARTED $!"
  (
    start_display "$name-intro" "$screen" || exit
    local display=$DISPLAY_OUT server=$SERVER_PID run pid
    [ -n "$wm" ] && start_window_manager "$display"
    run=$(game_folder "$name-intro" "$game")
    (cd "$run" && exec env DISPLAY="$display" VELUNOR_VIDEO=window VELUNOR_INPUT="$WORK/intro.txt" \
      VELUNOR_FRAME_LOG="$run/frames.log" "$@" "$game/velunor" >/dev/null 2>&1) &
    pid=$!
    echo "$pid" >> "$WORK/started"
    # The intro starts after the start-up checks, some 5 s in.
    sleep 15
    echo "intro $(cpu_sample 10 "$pid" "$server")" > "$WORK/$name.intro-cpu"
    if wait_file "$run/end.png" 110; then
      echo "$(peak_mb "$pid")" > "$WORK/$name.intro-memory"
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      if [ -n "$BENCH_WINDOW" ]; then
        "$BENCH_WINDOW" drift "$run/frames.log" > "$WORK/$name.drift"
        "$BENCH_WINDOW" lateness "$run/frames.log" "$name, intro" > "$WORK/$name.intro-lateness"
      fi
    fi
    touch "$WORK/$name.intro-done"
  ) &
  STARTED="$STARTED $!"
}

# The floor under the full screen's Hall of Fame pulse (bench/x11_floor_bench.cpp): the parts of
# its frames, at the rate the window shows them, copied in ready-made and sent. It runs while
# the full screen's own run is in its Hall of Fame, so that both share the machine alike.
FLOOR_RATE=52.5
floor_run() {
  (
    wait_file "$WORK/full/fame.png" 200 && start_display floor 1920x1080x24 || exit
    local display=$DISPLAY_OUT server=$SERVER_PID pid
    start_window_manager "$display"
    DISPLAY=$display "$BENCH_FLOOR" "$FLOOR_RATE" > "$WORK/floor.parts" 2>/dev/null &
    pid=$!
    echo "$pid" >> "$WORK/started"
    wait_file "$WORK/floor.parts" 10 && sleep 1 &&
      echo "$(cat "$WORK/floor.parts") $(cpu_sample 8 "$pid" "$server")" > "$WORK/floor.cpu"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  ) &
  STARTED="$STARTED $!"
  FLOOR_RUN=$!
}

CONFIGS="default large full nearest huge"
BASE_CONFIGS=""  # default-base full-base: the same runs of the program at BASELINE
config_label() {
  case $1 in
    default) echo "640 x 480, the default size, under openbox" ;;
    large) echo "1280 x 960" ;;
    full) echo "full screen on 1920 x 1080 under openbox, sharp scaler" ;;
    nearest) echo "full screen on 1920 x 1080, nearest scaler" ;;
    huge) echo "full screen on 3840 x 2160, sharp scaler" ;;
  esac
}
cpu_goal() {
  case $1 in
    default) echo "goal <= 1 %" ;; full) echo "goal <= 1.5 % with the X server" ;;
    nearest) echo "goal <= 3 %" ;;
    *) echo "(goal 1 % at 640 x 480, 3 % full screen)" ;;
  esac
}

# --- Headless: a game without keys, whose stone falls a row a second until the field is full
# (some three minutes with this seed), then the game over's colour cycling, a step every retrace, until
# the run ends 60 s of program time after its script. Waits that no longer poll cost nothing,
# so only a long span of work is long enough to time: two runs whose scripts end 10 000 s apart
# differ by exactly that span, and the difference of their real times leaves out the start.
# The folder is played in once first: a first start also creates velunor.his and velunor.doc
# and waits for the disk to hold them, some 40 ms that no later start pays.
headless_seconds() {  # script file, arguments... -> best real time of three runs
  local best="" start end t folder script=$1
  shift
  folder=$(game_folder headless)
  start=$(now)
  (cd "$folder" && VELUNOR_VIDEO=headless VELUNOR_INPUT="$script" "$PROGRAM" "$@" >/dev/null 2>&1)
  end=$(now)
  calc "$end - $start" > "$WORK/first-start"
  for i in 1 2 3; do
    start=$(now)
    (cd "$folder" && VELUNOR_VIDEO=headless VELUNOR_INPUT="$script" "$PROGRAM" "$@" >/dev/null 2>&1)
    end=$(now)
    t=$(calc "$end - $start")
    if [ -z "$best" ] || [ "$(calc "$t < $best")" = 1 ]; then best=$t; fi
  done
  echo "$best"
}
printf 'seed 1\nwait 9000\nkey Return\nwait 3000\nkey Return\nwait 1\n' > "$WORK/short.txt"
printf 'seed 1\nwait 9000\nkey Return\nwait 3000\nkey Return\nwait 10000001\n' > "$WORK/long.txt"
short=$(headless_seconds "$WORK/short.txt" no_intro)
long=$(headless_seconds "$WORK/long.txt" no_intro)
row "headless: program time / real time, a game without keys and its end" \
  "$(printf '%.0f' "$(calc "10000 / ($long - $short)")")" "goal >= 1000"
# The whole run with the intro: the start-up checks, the intro, the welcome window, the main
# menu and its way out with Esc, 86.5 s of program time and the closing.
printf 'wait 82000\nkey Return\nwait 3000\nkey Esc\nwait 1500\nkey Esc\n' > "$WORK/whole.txt"
whole=$(headless_seconds "$WORK/whole.txt")
row "headless: program time / real time, a whole run with the intro" \
  "$(printf '%.0f' "$(calc "86.5 / $whole")")" "goal >= 2000"
row "  the same run as a first start, which creates the files" \
  "$(printf '%.0f' "$(calc "86.5 / $(cat "$WORK/first-start")")")" ""

# --- The game (bench/game_bench.cpp): one move with its partial redraw, and headless games
# of 100, 1000 and 10 000 stones dropped at once at DelayFactor 0 with the slow row removal.
if [ -n "$BENCH_GAME" ]; then "$BENCH_GAME" "$GAME"; else echo "game figures: bench_game is not built"; fi

# --- The framed windows (bench/gfx_bench.cpp): OpenWindow of the main menu's size.
if [ -n "$BENCH_GFX" ]; then
  "$BENCH_GFX" "$GAME"
  if [ "$WINDOWS" = yes ] && start_display gfx 1024x768x24; then
    DISPLAY=$DISPLAY_OUT VELUNOR_VIDEO=window "$BENCH_GFX" "$GAME" | tail -n1
  fi
else
  echo "window opening figures: bench_gfx is not built"
fi

# --- The window's pixel loops (bench/scaler_bench.cpp): a frame's painting, each form of the
# loops beside the others.
BENCH_SCALER=$(bench_program scaler)
if [ -n "$BENCH_SCALER" ]; then "$BENCH_SCALER"; else echo "pixel loop figures: bench_scaler is not built"; fi

# The window runs start only now: the headless timings above are taken on a quiet machine.
if [ "$WINDOWS" = yes ]; then
  WM=openbox KEY_GOAL=2 window_runs default 1920x1080x24 VELUNOR_WINDOW_SCALE=2
  if [ -n "$BASE_GAME" ]; then
    RUN_GAME=$BASE_GAME WM=openbox KEY_GOAL=2 window_runs default-base 1920x1080x24 \
      VELUNOR_WINDOW_SCALE=2
    RUN_GAME=$BASE_GAME WM=openbox KEY_GOAL=16.7 window_runs full-base 1920x1080x24 \
      VELUNOR_FULLSCREEN=1
  fi
  KEY_GOAL=16.7 window_runs large 1920x1080x24 VELUNOR_WINDOW_SCALE=4
  WM=openbox KEY_GOAL=16.7 window_runs full 1920x1080x24 VELUNOR_FULLSCREEN=1
  KEY_GOAL=16.7 window_runs nearest 1920x1080x24 VELUNOR_FULLSCREEN=1 VELUNOR_SCALER=nearest
  KEY_GOAL=16.7 window_runs huge 3840x2160x24 VELUNOR_FULLSCREEN=1
  [ -n "$BENCH_FLOOR" ] && floor_run
fi

if [ "$WINDOWS" != yes ]; then
  echo "window figures: $WINDOWS"
  web_figures
  exit 0
fi

# --- The window figures, once every run is done.
for name in $CONFIGS $BASE_CONFIGS; do
  for part in done intro-done; do
    i=0
    while [ ! -e "$WORK/$name.$part" ] && [ $i -lt 2000 ]; do sleep 0.1; i=$((i + 1)); done
  done
done
[ -n "$FLOOR_RUN" ] && wait "$FLOOR_RUN" 2>/dev/null
for name in $CONFIGS; do
  echo
  echo "window, $(config_label "$name"):"
  [ -e "$WORK/$name.error" ] && echo "  the run stopped: $(cat "$WORK/$name.error")"
  [ -e "$WORK/$name-base.error" ] && echo "  the run at $BASELINE stopped: $(cat "$WORK/$name-base.error")"
  cat "$WORK/$name.cpu" "$WORK/$name.intro-cpu" 2>/dev/null | while read -r scene ours server; do
    row "  CPU of one core: $(scene_label "$scene")" "$(printf '%.2f %%' "$ours")" \
      "$(cpu_goal "$name"); the X server $(printf '%.2f %%' "$server")"
    # The same scene of the program at BASELINE, run beside this one.
    base=$(cat "$WORK/$name-base.cpu" "$WORK/$name-base.intro-cpu" 2>/dev/null |
      awk -v scene="$scene" '$1 == scene { print $2, $3; exit }')
    [ -n "$base" ] && row "    the same at $BASELINE" "$(printf '%.2f %%' "${base% *}")" \
      "the X server $(printf '%.2f %%' "${base#* }"); together $(printf '%.2f %% against %.2f %%' \
      "$(calc "$ours + $server")" "$(calc "${base% *} + ${base#* }")")"
  done
  if [ "$name" = full ] && [ -s "$WORK/floor.cpu" ]; then
    read -r parts pixels ours server < "$WORK/floor.cpu"
    row "  floor: the pulse's frames ready-made, copied and sent" "$(printf '%.2f %%' "$ours")" \
      "the X server $(printf '%.2f %%' "$server"); together $(printf '%.2f %%' \
      "$(calc "$ours + $server")"): $parts parts, $pixels pixels a frame at $FLOOR_RATE/s"
  fi
  [ -s "$WORK/$name.keys" ] && sed 's/^/  /' "$WORK/$name.keys"
  [ -s "$WORK/$name.memory" ] && row "  peak resident memory, the scenes" \
    "$(cat "$WORK/$name.memory") MB" "goal <= 22 MB at 1920 x 1080"
  [ -s "$WORK/$name.intro-memory" ] && row "  peak resident memory, start-up checks and intro" \
    "$(cat "$WORK/$name.intro-memory") MB" "goal <= 22 MB at 1920 x 1080"
  [ -s "$WORK/$name.lateness" ] && sed 's/^/  /' "$WORK/$name.lateness"
  [ -s "$WORK/$name.intro-lateness" ] && sed 's/^/  /' "$WORK/$name.intro-lateness"
  [ -s "$WORK/$name.drift" ] && sed 's/^/  /' "$WORK/$name.drift"
done

web_figures
