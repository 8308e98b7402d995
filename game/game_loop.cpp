// One game: new stones fall under a countdown of keyboard polls, the configured keys move,
// turn and drop them, landings settle them, remove full rows and score.
#include "game/game_loop.h"

#include "base/globals.h"
#include "console/text_console.h"
#include "game/game_over.h"
#include "game/playfield.h"
#include "game/row_removal.h"
#include "game/status_panel.h"
#include "game/stones.h"
#include "gfx/windows.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "scores/highscore_entry.h"
#include "scores/highscores.h"

namespace {

constexpr uint8_t kFieldSlot = 1;
constexpr uint8_t kPanelSlot = 2;
// Polls the arrow keys take off the countdown, whatever keys are configured.
constexpr int32_t kArrowBonus = 1000;

// Scores only ever grow by multiples of the level and stay far below the 32-bit limit in
// play; the sum wraps rather than being undefined if they ever get there.
void AddScore(uint32_t points) {
  GameState.score = static_cast<int32_t>(static_cast<uint32_t>(GameState.score) + points);
}

// The level follows the score; only the low 8 bits are kept.
void UpdateLevel() {
  GameState.level = static_cast<uint8_t>(GameOptions.startLevel + GameState.score / 10000);
}

bool IsArrowCode(uint8_t key) {
  return key == kScanUp || key == kScanLeft || key == kScanRight;
}

// Counts down keyboard polls until a key is waiting or the countdown runs out. Each poll takes
// program time, so the poll count is the stone's speed.
void PollKeyboard(int32_t& countdown) {
  countdown -= PollKeyboardUpTo(countdown);
}

}  // namespace

int32_t FallInterval(uint8_t level) {
  const int32_t polls = 100000 - 2000 * int32_t{level};
  return polls < 100 ? 100 : polls;
}

void ChooseNewStone(uint8_t& kind, uint8_t& orientation) {
  kind = static_cast<uint8_t>(1 + Random(GameOptions.stoneKinds));
  orientation = static_cast<uint8_t>(1 + Random(3));
}

void RunGame() {
  GameStateRecord& state = GameState;
  const GameOptionsRecord& options = GameOptions;
  state.level = options.startLevel;
  state.shownHighscore = HighscoreTable.Scores[1];
  state.score = 0;
  state.stones = 0;
  state.lines = 0;

  const int w = options.fieldWidth, h = options.fieldHeight;
  OpenWindow(static_cast<int16_t>(197 - 4 * w), 7, static_cast<int16_t>(202 + 4 * w),
             static_cast<int16_t>(7 * h + 12), kFieldSlot);
  OpenWindow(8, 7, 80, 187, kPanelSlot);
  DrawStatusPanel();

  liveField = blankField;
  bool quit = false;
  while (!quit) {
    uint8_t kind, orientation;
    ChooseNewStone(kind, orientation);
    // The box starts at the left for the default width, not in the middle.
    const auto spawnColumn = static_cast<uint8_t>((options.fieldWidth - 8) / 2);
    if (PlaceNewStone(kind, orientation, spawnColumn, 1)) break;

    int32_t countdown = FallInterval(state.level);
    bool moved = true;
    do {
      DrawField(true);
      PollKeyboard(countdown);
      uint8_t key = kFallTick;
      // A key that arrived with the last poll waits for the next fall step.
      if (countdown != 0) {
        key = NextKeyCode();
      }

      if (key == kKeyEsc) quit = true;
      if (IsArrowCode(key) && countdown - kArrowBonus > 0) countdown -= kArrowBonus;
      if (key == kFallTick) countdown = FallInterval(state.level);

      // Each action is tested on its own: a key configured for two of them does both.
      if (key == options.keyRight) moved = MoveStone(Direction::Right);
      if (key == options.keyLeft) moved = MoveStone(Direction::Left);
      if (key == options.keyRotate) moved = MoveStone(Direction::Turn);
      if (key == kFallTick) moved = MoveStone(Direction::Down);
      if (key == options.keyDrop) {
        do {
          moved = MoveStone(Direction::Down);
          DrawField(true);
          AddScore(2u * state.level);
        } while (moved);
      }
      // A refused shift or turn with the arrow codes must not land the stone; with other keys
      // configured it does, and that is kept.
      if (!moved && IsArrowCode(key)) moved = true;
    } while (moved && !quit);

    // Landing; Esc lands the stone where it is before the game ends.
    ++state.stones;
    SettleStone();
    RemoveFullRows();
    AddScore(10u * state.level);
    if (state.score > state.shownHighscore) state.shownHighscore = state.score;
    DrawPanelNumbers();
    // Only now: the panel shows the level the landed stone was played at.
    UpdateLevel();
  }

  UpdateLevel();
  ShowGameOver();
  RestoreUnder(kFieldSlot);
  RestoreUnder(kPanelSlot);
  EnterHighscore(state.score);
}
