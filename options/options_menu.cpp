// "Optionen": every setting of the next game on one screen, changed in place or by a dialog.
#include "options/options_menu.h"

#include <string>

#include "base/globals.h"
#include "console/text_console.h"
#include "gfx/windows.h"
#include "options/option_dialogs.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

// AssignKey and the two size dialogs save into slots 2, 3 and 5 to 8; sharing this one would drop
// the screen saved under the menu.
constexpr uint8_t kOptionsSlot = 1;
constexpr int kRowCount = 10;
constexpr int kSizeRow = 4;
constexpr int kChooseSizeRow = 5;
constexpr int kLeaveRow = 10;
constexpr int kRowColour = 8;
constexpr int kBarColour = 9;

std::string Number(int value) {
  return std::to_string(value);
}

// Label and value of a row; rows 5 and 10 have only a label, centred on the middle.
struct RowTexts {
  std::string label;
  std::string value;
};

// Reads GameOptions anew on each call, so redrawing a row is enough to show a changed setting.
RowTexts TextsOfRow(int row) {
  const GameOptionsRecord& o = GameOptions;
  switch (row) {
    case 1:
      return {Cp437("Reihen löschen"), o.rowRemovalSlow ? "Langsam" : "Schnell"};
    case 2:
      return {"Blockanzahl", Number(o.stoneKinds)};
    case 3:
      return {"Levelbeginn", Number(o.startLevel)};
    case 4:
      return {Cp437("Größe Manuel"), "X:" + Number(o.fieldWidth) + " Y:" + Number(o.fieldHeight)};
    case 5:
      return {Cp437("Größe Einstellen"), ""};
    case 6:
      return {"Taste Block drehen", Number(o.keyRotate)};
    case 7:
      return {"Taste Block links", Number(o.keyLeft)};
    case 8:
      return {"Taste Block rechts", Number(o.keyRight)};
    case 9:
      return {"Taste Block fallen", Number(o.keyDrop)};
    default:
      return {Cp437("Zurück zu Hauptmenü"), ""};
  }
}

int16_t RowY(int row) {
  return static_cast<int16_t>(20 + 15 * row);
}

void WriteRow(int row) {
  const RowTexts texts = TextsOfRow(row);
  if (row == kChooseSizeRow || row == kLeaveRow) {
    WindowText(0, RowY(row), 1, kRowColour, texts.label, 4);
  } else {
    WindowText(-50, RowY(row), 1, kRowColour, texts.label, 4);
    WindowText(50, RowY(row), 1, kRowColour, texts.value, 4);
  }
}

void FillBand(int row, int colour) {
  setcolor(colour);
  // These are screen coordinates, unlike RowY, which counts from the window's top. They fit the
  // window opened at 60, 7, so moving it means changing them too. Row 1 fills 38 to 48, around its
  // text at 7 + 35 = 42.
  for (int y = 15 * row + 23; y <= 15 * row + 33; ++y) line(70, y, 280, y);
}

void DrawRow(int row, bool highlighted) {
  // The fill removes the old texts as well; without it a new value would be drawn over the
  // previous one.
  FillBand(row, 1);
  if (highlighted) FillBand(row, kBarColour);
  WriteRow(row);
}

void PerformRow(int row) {
  GameOptionsRecord& o = GameOptions;
  switch (row) {
    case 1:
      o.rowRemovalSlow = !o.rowRemovalSlow;
      break;
    case 2:
      ChooseStoneKinds();
      break;
    case 3:
      ChooseStartLevel();
      break;
    case 4:
      SetFieldSizeManually();
      break;
    case 5:
      ChooseFieldSize();
      break;
    case 6:
      // AssignKey returns the code passed in when left with Esc, so the assignment then changes
      // nothing.
      o.keyRotate = AssignKey(" drehen", o.keyRotate);
      break;
    case 7:
      o.keyLeft = AssignKey("linksverschiebung", o.keyLeft);
      break;
    case 8:
      o.keyRight = AssignKey("rechtsverschiebung", o.keyRight);
      break;
    case 9:
      o.keyDrop = AssignKey(" fallen lassen", o.keyDrop);
      break;
    default:
      break;
  }
}

}  // namespace

void OptionsMenu() {
  FlushKeyboard();
  OpenWindow(60, 7, 290, 190, kOptionsSlot);
  WindowText(0, 9, 1, 7, "Optionen", 6);
  WindowSeparator(23);
  DrawRow(1, true);
  for (int row = 2; row <= kRowCount; ++row) WriteRow(row);

  int selected = 1;
  while (true) {
    const uint8_t code = NextKeyCode();
    // The old row loses its bar before selected moves on, since nothing else remembers where the
    // bar was.
    DrawRow(selected, false);
    // The plain letters H, P, G and O share these codes and move the bar as well.
    if (code == kScanUp) --selected;
    if (code == kScanDown) ++selected;
    if (code == kScanHome) selected = 1;
    if (code == kScanEnd) selected = kRowCount;
    if (selected > kRowCount) selected = 1;
    if (selected < 1) selected = kRowCount;
    DrawRow(selected, true);
    if (code != kKeyReturn && code != kKeyEsc) continue;

    // Esc takes the same way as Return on row 10: PerformRow does nothing there and the loop ends.
    // Settings already changed stay changed.
    if (code == kKeyEsc) {
      DrawRow(selected, false);
      selected = kLeaveRow;
    }
    DrawRow(selected, false);
    // The dialogs open windows of their own; the rows are written relative to this one.
    const WindowRect options = CurrentWindow;
    PerformRow(selected);
    // RestoreUnder brings back the pixels but not CurrentWindow. Left at AssignKey's window, the
    // label of row 6 would be centred on 90, 130 instead of 125, 117.
    CurrentWindow = options;
    DrawRow(selected, true);
    // Row 5 shows no value itself; the size its dialog stores appears in row 4, which must be
    // redrawn.
    if (selected == kChooseSizeRow) DrawRow(kSizeRow, false);
    if (selected == kLeaveRow) break;
  }
  RestoreUnder(kOptionsSlot);
}
