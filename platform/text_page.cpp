// The 80 x 25 text page with its cursor, and the switch between it and the graphics screen.
// Every line the console ends goes to standard output too, so a terminal keeps the check list,
// a fatal error and the closing line.
#include "platform/text_page.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/graphics_state.h"
#include "platform/text_page_internal.h"

namespace {
constexpr uint8_t kDefaultAttribute = 7;       // light grey on black
constexpr uint16_t kColourEquipment = 0x0020;  // 80 x 25 colour display in bits 4 and 5

// Everything the text page keeps, in one record, so that a reset for a test gives back what a
// fresh program finds and cannot forget a field.
struct TextPageState {
  uint8_t page[kTextPageBytes];
  int column = 1, row = 1;
  uint8_t attribute = kDefaultAttribute;
  uint8_t cursorStart = 6, cursorEnd = 7;
  bool breakCheck = true;
  bool showingGraphics = false;
  uint16_t equipment = kColourEquipment;
  // Rows that a long text filled to the end wait here, so the terminal gets the text as the
  // one line the program wrote, not cut at column 80.
  std::string wrapped;

  // The page starts blank in light grey, as the BIOS leaves it.
  TextPageState() {
    for (int i = 0; i < kTextPageBytes; i += 2) page[i] = ' ', page[i + 1] = kDefaultAttribute;
  }
};
TextPageState state;

uint8_t* Cell(int c, int r) {
  return state.page + ((r - 1) * kTextColumns + (c - 1)) * 2;
}

void BlankRows(int first, int last, uint8_t attr) {
  for (int r = first; r <= last; ++r)
    for (int c = 1; c <= kTextColumns; ++c) Cell(c, r)[0] = ' ', Cell(c, r)[1] = attr;
}

std::string RowText(int r) {
  std::string text;
  for (int c = 1; c <= kTextColumns; ++c) {
    const char ch = static_cast<char>(Cell(c, r)[0]);
    text += ch == '\0' ? ' ' : ch;
  }
  return text;
}

void Mirror(std::string text) {
  text = state.wrapped + text;
  state.wrapped.clear();
  text.erase(text.find_last_not_of(' ') + 1);
  const std::string utf8 = Utf8FromCp437(text) + "\n";
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

// A wrapped text that the program leaves without ending its line still goes out.
void FlushWrapped() {
  if (!state.wrapped.empty()) Mirror({});
}

void LineFeed() {
  if (state.row < kTextRows) {
    ++state.row;
    return;
  }
  std::memmove(state.page, state.page + kTextColumns * 2, (kTextRows - 1) * kTextColumns * 2);
  BlankRows(kTextRows, kTextRows, state.attribute);
}

void EndLine() {
  Mirror(RowText(state.row));
  LineFeed();
}

void WrapLine() {
  state.wrapped += RowText(state.row);
  LineFeed();
}

void PutCharacter(uint8_t ch) {
  switch (ch) {
    case 7:
      return;  // the bell: no sound
    case 8:
      if (state.column > 1) --state.column;
      return;
    case 10:
      EndLine();
      return;
    case 13:
      state.column = 1;
      return;
    default:
      break;
  }
  Cell(state.column, state.row)[0] = ch;
  Cell(state.column, state.row)[1] = state.attribute;
  if (++state.column > kTextColumns) {
    state.column = 1;
    WrapLine();
  }
}
}  // namespace

void TextClear() {
  FlushWrapped();
  BlankRows(1, kTextRows, state.attribute);
  state.column = state.row = 1;
  TouchDisplay();
}

void TextGotoXY(int c, int r) {
  if (c < 1 || c > kTextColumns || r < 1 || r > kTextRows) return;  // as CRT: ignored
  FlushWrapped();
  state.column = c, state.row = r;
  TouchDisplay();
}

int TextWhereX() {
  return state.column;
}
int TextWhereY() {
  return state.row;
}

void TextColor(int colour) {
  state.attribute =
      static_cast<uint8_t>((state.attribute & 0x70) | (colour & 0x0F) | (colour > 15 ? 0x80 : 0));
}

void TextWrite(std::string_view text) {
  for (char ch : text) PutCharacter(static_cast<uint8_t>(ch));
  TouchDisplay();
}

void TextWriteLn(std::string_view text) {
  TextWrite(text);
  PutCharacter(13);
  PutCharacter(10);
  TouchDisplay();
}

void TextWriteNumber(long value) {
  TextWrite(std::to_string(value));
}

uint8_t* TextPage() {
  return state.page;
}

void SetCursorShape(uint8_t start, uint8_t end) {
  state.cursorStart = start, state.cursorEnd = end;
  TouchDisplay();
}

// Bit 5 of the start line switches the cursor off, as on the VGA.
bool CursorVisible() {
  return (state.cursorStart & 0x20) == 0;
}
uint8_t CursorStartLine() {
  return state.cursorStart;
}
uint8_t CursorEndLine() {
  return state.cursorEnd;
}

uint16_t EquipmentList() {
  return state.equipment;
}
void SetEquipmentListForTests(uint16_t value) {
  state.equipment = value;
}

void SetBreakCheck(bool on) {
  state.breakCheck = on;
}
bool BreakCheck() {
  return state.breakCheck;
}

void EnterGraphicsDisplay() {
  state.showingGraphics = true;
  TouchDisplay();
}

void FlushConsoleMirror() {
  FlushWrapped();
}

void LeaveGraphicsDisplay() {
  state.showingGraphics = false;
  FlushWrapped();
  BlankRows(1, kTextRows, kDefaultAttribute);
  state.column = state.row = 1;
  TouchDisplay();
}

bool ShowingGraphics() {
  return state.showingGraphics;
}

void ShowTextPageAsLeft() {
  state.showingGraphics = false;
  TouchDisplay();
}
void ResetDisplayModeForTests() {
  state.showingGraphics = false;
}

void ResetTextConsoleForTests() {
  state = TextPageState{};
  TouchDisplay();
}
