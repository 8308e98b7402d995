/*
 * Shows a titled window with a list of texts and moves a bar over them by keyboard until Return or
 * Esc. The texts sit in one shared table, so a caller fills it with SetMenuEntry before calling
 * RunMenu. RunMenu opens its window first, because WindowText and WindowSeparator draw relative to
 * CurrentWindow.
 */
#include "gfx/menu.h"

#include "console/text_console.h"
#include "gfx/windows.h"
#include "platform/graphics.h"

namespace {

constexpr int kEntryLength = 20;
constexpr uint8_t kMenuSlot = 5;
constexpr int kBackgroundColour = 1;
constexpr int kTitleColour = 7;
constexpr int kEntryColour = 8;
constexpr int kBarColour = 9;

std::string entries[kMenuCapacity + 1];

bool EntryNumberValid(int number) {
  return number >= 1 && number <= kMenuCapacity;
}

void DrawBar(uint16_t x1, uint16_t y1, uint16_t x2, int entry, int colour) {
  setcolor(colour);
  // Bars are 11 rows high at a pitch of 13: entry 1 covers y1 + 34 to y1 + 44, around its text at
  // y1 + 38.
  for (int row = y1 + 21 + 13 * entry; row <= y1 + 31 + 13 * entry; ++row)
    line(x1 + 10, row, x2 - 10, row);
}

void WriteEntry(int entry) {
  WindowText(0, static_cast<int16_t>(25 + 13 * entry), 1, kEntryColour, MenuEntry(entry), 4);
}

}  // namespace

void SetMenuEntry(int number, const std::string& text) {
  if (EntryNumberValid(number)) entries[number] = text.substr(0, kEntryLength);
}

const std::string& MenuEntry(int number) {
  static const std::string kNone;
  return EntryNumberValid(number) ? entries[number] : kNone;
}

uint8_t RunMenu(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t count, const std::string& title) {
  FlushKeyboard();
  OpenWindow(x1, y1, x2, y1 + 40 + 13 * count, kMenuSlot);
  WindowText(0, 10, 1, kTitleColour, title, 6);
  WindowSeparator(25);

  int selection = 1;
  DrawBar(x1, y1, x2, selection, kBarColour);
  for (int entry = 1; entry <= count; ++entry) WriteEntry(entry);

  uint8_t code;
  do {
    code = NextKeyCode();
    // Painting the bar in the background colour also wipes the text on it, so the entry has to be
    // written again afterwards.
    DrawBar(x1, y1, x2, selection, kBackgroundColour);
    WriteEntry(selection);
    switch (code) {
      case 72:  // Up, and "H"
        --selection;
        break;
      case 80:  // Down, and "P"
        ++selection;
        break;
      case 71:  // Home, and "G"
        selection = 1;
        break;
      case 70:  // "F": the End key's scan code would be 79, so only the letter jumps to the end
        selection = count;
        break;
      default:
        break;
    }
    // The bar wraps: with count 5, Down on 5 gives 6 and so 1, Up on 1 gives 0 and so 5.
    if (selection > count) selection = 1;
    if (selection == 0) selection = count;
    DrawBar(x1, y1, x2, selection, kBarColour);
    WriteEntry(selection);
  } while (code != 13 && code != 27);

  RestoreUnder(kMenuSlot);
  return static_cast<uint8_t>(code == 13 ? selection : count);
}
