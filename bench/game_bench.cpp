// Speed of the game: one move with its partial redraw, and whole games played headless.
// Run with the game folder (velunor.dat and velunor.bgi) as argument or as current folder:
//   bench_game [folder]
// Prints figures; it is no test and has no pass or fail.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "base/globals.h"
#include "game/game_loop.h"
#include "game/playfield.h"
#include "game/row_removal.h"
#include "game/stones.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/resource_regions.h"
#include "scores/highscores.h"

namespace {

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

bool LoadStones() {
  std::ifstream in(kResourceFileName, std::ios::binary);
  in.seekg(kStoneShapesOffset);
  in.read(reinterpret_cast<char*>(stoneShapes), kStoneShapesBytes);
  in.seekg(kCellImagesOffset);
  in.read(reinterpret_cast<char*>(cellImages), kCellImagesBytes);
  return static_cast<bool>(in);
}

// One key press of the falling stone: a move and the partial redraw that shows it.
void BenchMove() {
  GameOptions = GameOptionsRecord{};
  liveField = blankField;
  PlaceNewStone(3, 1, 4, 8);
  constexpr int kRounds = 1'000'000, kRepeats = 5;
  const Direction moves[4] = {Direction::Left, Direction::Right, Direction::Turn, Direction::Down};
  int moved = 0;
  std::vector<double> perCall;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
      // Left, right and turns keep the stone in place; every 4096th round it falls a row, and
      // it starts again at the top before it lands.
      Direction d = moves[i % 3];
      if (i % 4096 == 4095) d = moves[3];
      moved += MoveStone(d);
      DrawField(true);
      if (GameState.boxRow > 20) {
        liveField = blankField;
        PlaceNewStone(3, 1, 4, 8);
      }
    }
    perCall.push_back(MicrosSince(start) / kRounds);
  }
  std::sort(perCall.begin(), perCall.end());
  std::printf("%-58s %7.2f us   goal < 5 us\n", "MoveStone + partial DrawField, a call",
              perCall[kRepeats / 2]);
  std::printf("  median of %d runs of %d calls, %.2f to %.2f us\n", kRepeats, kRounds,
              perCall.front(), perCall.back());
  if (moved == 0) std::printf("  (no move succeeded)\n");
}

// The planner: a simple player that knows the stones to come (the generator is seeded) and
// puts each where the field stays lowest and has the fewest holes, using the game's own
// moves, so the keys it writes play out the same in the real game.
struct Plan {
  std::string keys;
  int rows = 0;
};

double Rating(int linesCleared) {
  const int w = GameOptions.fieldWidth, h = GameOptions.fieldHeight;
  int heights[26] = {}, holes = 0;
  for (int c = 0; c < w; ++c) {
    bool seen = false;
    for (int r = 0; r < h; ++r) {
      const bool filled = liveField(c + 5, r + 5) != 0;
      if (filled && !seen) heights[c] = h - r, seen = true;
      if (!filled && seen) ++holes;
    }
  }
  int total = 0, bumps = 0;
  for (int c = 0; c < w; ++c) total += heights[c];
  for (int c = 1; c < w; ++c) bumps += std::abs(heights[c] - heights[c - 1]);
  return -0.51 * total + 0.76 * linesCleared - 1.5 * holes - 0.18 * bumps;
}

void PlayOut(int turns, int shift) {
  for (int t = 0; t < turns; ++t) MoveStone(Direction::Turn);
  for (int s = 0; s < std::abs(shift); ++s)
    MoveStone(shift < 0 ? Direction::Left : Direction::Right);
  while (MoveStone(Direction::Down)) {
  }
  SettleStone();
  RemoveFullRows();
}

// Plans the given number of stones on a copy of the game; false when the field filled up.
bool PlanGame(uint64_t seed, int count, std::vector<Plan>& plans) {
  SeedRandom(seed);
  liveField = blankField;
  GameState = GameStateRecord{};
  const bool slow = GameOptions.rowRemovalSlow;
  GameOptions.rowRemovalSlow = false;
  const uint8_t spawnColumn = static_cast<uint8_t>((GameOptions.fieldWidth - 8) / 2);
  for (int k = 0; k < count; ++k) {
    uint8_t kind, orientation;
    ChooseNewStone(kind, orientation);
    if (PlaceNewStone(kind, orientation, spawnColumn, 1)) return false;
    const Playfield start = liveField;
    const GameStateRecord state = GameState;
    double best = -1e9;
    int bestTurns = 0, bestShift = 0;
    for (int turns = 0; turns < 4; ++turns)
      for (int shift = -GameOptions.fieldWidth; shift <= GameOptions.fieldWidth; ++shift) {
        liveField = start, GameState = state;
        PlayOut(turns, shift);
        const double rating = Rating(GameState.lines - state.lines);
        if (rating > best) best = rating, bestTurns = turns, bestShift = shift;
      }
    liveField = start, GameState = state;
    PlayOut(bestTurns, bestShift);
    Plan plan;
    for (int t = 0; t < bestTurns; ++t) plan.keys += " Up";
    for (int s = 0; s < std::abs(bestShift); ++s) plan.keys += bestShift < 0 ? " Left" : " Right";
    plan.keys += " Down";
    plan.rows = GameState.lines - state.lines;
    plans.push_back(plan);
  }
  GameOptions.rowRemovalSlow = slow;
  return true;
}

// `count` stones, each dropped at once, at DelayFactor 0 with the slow row removal (its fade
// still waits 1 ms a step: N ms a row). The script gives each stone its keys when the one
// before has landed and its rows are gone. The planner's games end after some hundred stones,
// so the stones are played in games one after the other, each to the end the planner found
// (or Esc after the last stone), each with its own seed.
void BenchStones(int count) {
  GameOptions = GameOptionsRecord{};
  GameOptions.startLevel = 0;  // the stones fall only by the script: 1 s a row at level 0
  GameOptions.rowRemovalSlow = true;
  DelayFactor = 0;
  // No result takes a place: every game ends without the name dialogs.
  for (int place = 1; place <= kHighscoreSlots; ++place) HighscoreTable.Scores[place] = INT32_MAX;
  const int rowMillis = GameOptions.fieldWidth / 2 * 8;
  struct Game {
    uint64_t seed;
    std::string script;
    size_t stones;
  };
  std::vector<Game> games;
  int played = 0, rows = 0;
  for (uint64_t seed = 1993; played < count; ++seed) {
    std::vector<Plan> plans;
    const bool whole = PlanGame(seed, count - played, plans);
    // The windows' opening empties the keyboard buffer: the first keys come after it.
    std::string script = "wait 10\n";
    for (const Plan& plan : plans) {
      script +=
          "key" + plan.keys + "\nwait " + std::to_string(2 + (rowMillis + 1) * plan.rows) + "\n";
      rows += plan.rows;
    }
    script += whole ? "key Esc\nwait 1000\nkey Space\n" : "wait 1000\nkey Space\n";
    games.push_back({seed, script, plans.size()});
    played += static_cast<int>(plans.size());
  }
  // A run of 100 stones takes some milliseconds: the same games are played again and the
  // median run counts.
  constexpr int kRepeats = 5;
  std::vector<double> runs;
  double program = 0;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    double micros = 0;
    program = 0;
    for (const Game& game : games) {
      if (const char* error = LoadInputScriptForTests(game.script.c_str()); *error) {
        std::printf("game bench: bad script: %s\n", error);
        return;
      }
      SeedRandom(game.seed);
      const uint64_t programStart = ProgramMicros();
      const auto start = Clock::now();
      RunGame();
      micros += MicrosSince(start);
      program += (ProgramMicros() - programStart) / 1e6;
      if (GameState.stones < game.stones) {
        std::printf("game bench: a game went otherwise than planned (%d stones, %zu planned)\n",
                    int{GameState.stones}, game.stones);
        return;
      }
    }
    runs.push_back(micros);
  }
  std::sort(runs.begin(), runs.end());
  const double micros = runs[kRepeats / 2];
  char label[100];
  std::snprintf(label, sizeof label, "headless, %d stones dropped (%zu games, %d rows): a stone",
                count, games.size(), rows);
  std::printf("%-58s %7.1f us   goal flat from 100 to 10000 stones\n", label, micros / count);
  std::printf("  median of %d runs, %.1f to %.1f us\n", kRepeats, runs.front() / count,
              runs.back() / count);
  std::snprintf(label, sizeof label, "  program time / real time, %d stones", count);
  std::printf("%-58s %7.0f      goal >= 1000\n", label, program * 1e6 / micros);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  PlatformInitHeadlessForTests();
  StartGraphics();
  if (graphresult() != grOk || !LoadStones()) {
    std::fprintf(stderr, "bench_game: velunor.bgi and velunor.dat are needed in %s\n",
                 argc > 1 ? argv[1] : ".");
    return 1;
  }
  BenchMove();
  for (int count : {100, 1000, 10000}) BenchStones(count);
  closegraph();
  return 0;
}
