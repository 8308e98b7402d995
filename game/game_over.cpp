// The game-over window. Its two words change colour through registers 8 and 9, set straight
// in the device; the working palette keeps the menu colours, and the next window opening
// sends them back.
#include "game/game_over.h"

#include "console/text_console.h"
#include "gfx/windows.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

constexpr uint8_t kGameOverSlot = 3;
constexpr int kGameColour = 8;
constexpr int kOverColour = 9;

// One pass of the cycling: "Game" from red to green and "Over" from green to red, or back.
// Once a key is waiting every setting is skipped, and so is the wait: the pass only runs out.
void CyclePass(bool towardsGreen) {
  for (int i = 0; i <= 60; ++i) {
    const int rising = towardsGreen ? i : 60 - i;
    if (!KeyPressed()) setrgbpalette(kGameColour, 60 - rising, rising, 20);
    const bool keyWaiting = KeyPressed();
    if (!keyWaiting) setrgbpalette(kOverColour, rising, 60 - rising, 20);
    // The registers could be set far faster than any screen shows them; one step per
    // retrace makes the change a smooth fade of about 1.7 s a cycle instead of flicker.
    if (!keyWaiting) WaitRetrace();
  }
}

}  // namespace

void ShowGameOver() {
  OpenWindow(20, 70, 300, 145, kGameOverSlot);
  setrgbpalette(kGameColour, 60, 0, 0);
  setrgbpalette(kOverColour, 0, 60, 0);
  WindowText(-70, 20, 1, kGameColour, Cp437("Game"), 10);
  WindowText(70, 20, 1, kOverColour, Cp437("Over"), 10);
  WindowSeparator(55);
  WindowText(245, 68, 0, 6, Cp437("TASTE"), 4);
  // Keys the player was still hammering when the game ended must not dismiss the window.
  Delay(500);
  FlushKeyboard();
  // The key that ends the cycling is not read: the highscore entry gets it.
  do {
    if (!KeyPressed()) CyclePass(true);
    if (!KeyPressed()) CyclePass(false);
  } while (!KeyPressed());
  RestoreUnder(kGameOverSlot);
}
