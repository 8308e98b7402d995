// The status panel and its seven-segment numbers.
#include "game/status_panel.h"

#include <string>

#include "base/globals.h"
#include "gfx/windows.h"
#include "platform/cp437.h"
#include "platform/graphics.h"

namespace {

// Unlit segments get a colour of their own instead of being left out, so painting a digit also
// wipes the one that stood there.
constexpr int kLitColour = 14;
constexpr int kUnlitColour = 13;

// top, upper left, upper right, middle, lower left, lower right, bottom. The 6 has no top
// segment.
constexpr bool kDigitSegments[10][7] = {
    {1, 1, 1, 0, 1, 1, 1}, {0, 0, 1, 0, 0, 1, 0}, {1, 0, 1, 1, 1, 0, 1}, {1, 0, 1, 1, 0, 1, 1},
    {0, 1, 1, 1, 0, 1, 0}, {1, 1, 0, 1, 0, 1, 1}, {0, 1, 0, 1, 1, 1, 1}, {1, 0, 1, 0, 0, 1, 0},
    {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 1, 1}};
// Used for the padding spaces and for a minus sign, so a negative value shows its digits without a
// sign.
constexpr bool kBlank[7] = {};

void PanelLabel(int y, const char* text, int colour, int size) {
  WindowText(0, static_cast<int16_t>(y), 1, colour, Cp437(text), static_cast<uint8_t>(size));
}

}  // namespace

void DrawDigit(const bool segments[7], uint8_t x, uint8_t y) {
  struct Stroke {
    int x1, y1, x2, y2;
  };
  // The strokes share no pixel, so their order does not matter. A digit covers 6 by 11 pixels,
  // which at DrawNumber's pitch of 8 leaves two free columns between neighbours.
  const Stroke strokes[7] = {{x + 1, y, x + 4, y},          {x, y + 1, x, y + 4},
                             {x + 5, y + 1, x + 5, y + 4},  {x + 1, y + 5, x + 4, y + 5},
                             {x, y + 6, x, y + 9},          {x + 5, y + 6, x + 5, y + 9},
                             {x + 1, y + 10, x + 4, y + 10}};
  for (int s = 0; s < 7; ++s) {
    setcolor(segments[s] ? kLitColour : kUnlitColour);
    line(strokes[s].x1, strokes[s].y1, strokes[s].x2, strokes[s].y2);
  }
}

void DrawNumber(int32_t value, uint8_t digits, uint8_t x0, uint8_t y) {
  std::string text = std::to_string(value);
  if (text.size() < digits) text.insert(0, digits - text.size(), ' ');
  // Too long a number loses its leading digits: 1234567 in six places shows 234567.
  if (text.size() > digits) text.erase(0, text.size() - digits);
  for (int i = 1; i <= digits; ++i) {
    const char ch = text[i - 1];
    const bool* segments = ch >= '0' && ch <= '9' ? kDigitSegments[ch - '0'] : kBlank;
    DrawDigit(segments, static_cast<uint8_t>(x0 + 8 * i), y);
  }
}

// Repaints in place without clearing the window. The coordinates repeat those in DrawStatusPanel
// and must change together with them.
void DrawPanelNumbers() {
  const GameStateRecord& state = GameState;
  // The x0 values give the numbers a common centre: eight digits from 5 span 13 to 74, six from 13
  // span 21 to 66, two from 29 span 37 to 50.
  DrawNumber(state.score, 8, 5, 50);
  DrawNumber(state.shownHighscore, 8, 5, 80);
  DrawNumber(state.level, 2, 29, 110);
  DrawNumber(state.lines, 6, 13, 140);
  DrawNumber(state.stones, 6, 13, 170);
}

void DrawStatusPanel() {
  const GameStateRecord& state = GameState;
  PanelLabel(10, "VELUNOR", 12, 5);
  PanelLabel(35, "Score", 7, 4);
  DrawNumber(state.score, 8, 5, 50);
  PanelLabel(65, "Highscore", 7, 4);
  DrawNumber(state.shownHighscore, 8, 5, 80);
  PanelLabel(95, "Level", 7, 4);
  DrawNumber(state.level, 2, 29, 110);
  PanelLabel(125, "Lines", 7, 4);
  DrawNumber(state.lines, 6, 13, 140);
  PanelLabel(155, "Stones", 7, 4);
  DrawNumber(state.stones, 6, 13, 170);
  WindowSeparator(24);
}
