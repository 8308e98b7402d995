// "Hall of Fame": the table revealed place by place, then pulsing until a key is pressed.
#include <string>

#include "gfx/windows.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "scores/highscores.h"

namespace {

constexpr uint8_t kHallSlot = 5;
constexpr int kFirstRowRegister = 30;  // place k is drawn in colour 29 + k

int RowRegister(int place) {
  return 29 + place;
}

// The register writes have no wait of their own: on a fast machine the whole reveal would be
// over before the screen showed it. Two steps a display frame (a retrace after every second
// write) let each place glow up, flash white and settle into its colour in a third to two
// thirds of a second, about five seconds for the whole table.
unsigned revealSteps = 0;

void RevealStep(int reg, int red, int green, int blue) {
  setrgbpalette(reg, red, green, blue);
  if (++revealSteps % 2 == 0) WaitRetrace();
}

// The rows start in the window's own colour and are lit from place 10 up to place 1.
void RevealPlace(int place) {
  const int reg = RowRegister(place);
  if (KeyPressed()) return;
  for (int red = 15; red <= 20; ++red) RevealStep(reg, red, 20, 20);
  if (KeyPressed()) return;
  for (int level = 20; level <= 60; ++level) RevealStep(reg, level, level, level);
  if (KeyPressed()) return;
  for (int i = 1; i <= 5 * place; ++i) RevealStep(reg, 60, 60 - i, 10);
}

// Every place swings between yellow and red, each a little out of step with its neighbours;
// a pass over all ten places is one display frame, a full swing about a second and a half.
void Pulse() {
  int green[kHighscorePlaces + 1];
  int step[kHighscorePlaces + 1];
  for (int place = 1; place <= kHighscorePlaces; ++place) {
    green[place] = 60 - 5 * place;
    step[place] = -1;
  }
  do {
    for (int place = 1; place <= kHighscorePlaces; ++place) {
      green[place] += step[place];
      if (green[place] == 60) step[place] = -1;
      if (green[place] == 5) step[place] = 1;
      setrgbpalette(RowRegister(place), 60, green[place], 10);
    }
    WaitRetrace();
  } while (!KeyPressed());
}

}  // namespace

void ShowHallOfFame() {
  OpenWindow(5, 3, 313, 195, kHallSlot);
  WindowText(0, 10, 1, 7, Cp437("Hall of Fame"), 8);
  WindowSeparator(28);
  WindowText(-115, 35, 1, 28, Cp437("Name"), 4);
  WindowText(-10, 35, 1, 28, Cp437("Kommentar"), 4);
  WindowText(75, 35, 1, 28, Cp437("Level"), 4);
  WindowText(120, 35, 1, 28, Cp437("Score"), 4);
  WindowSeparator(44);

  for (int reg = kFirstRowRegister; reg <= 40; ++reg) setrgbpalette(reg, 15, 20, 20);
  for (int place = 1; place <= kHighscorePlaces; ++place) {
    const int colour = RowRegister(place);
    const auto y = static_cast<int16_t>(45 + 13 * place);
    WindowText(-115, y, 1, colour, HighscoreTable.Names[place].Text(), 4);
    WindowText(-10, y, 1, colour, HighscoreTable.Comments[place].Text(), 4);
    WindowText(75, y, 1, colour, std::to_string(HighscoreTable.Levels[place]), 4);
    WindowText(120, y, 1, colour, std::to_string(HighscoreTable.Scores[place]), 4);
  }

  revealSteps = 0;
  for (int place = kHighscorePlaces; place >= 1; --place) RevealPlace(place);
  Pulse();
  RestoreUnder(kHallSlot);
}
