/*
 * Checks the text console through what it leaves in the page memory, in the cursor state and on
 * standard output, with no real display. The fixture sets up the headless platform and then the
 * console before each test. Tests write with the console calls and read the page back as character
 * and attribute pairs, 80 to a row. Some tests swap state of the whole process, such as descriptor
 * 1 or the equipment list, and put it back before they end.
 */
#include "console/text_console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/text_page.h"

namespace {
class TextConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    PlatformInitHeadlessForTests();
    InitTextConsole();
  }
  // Rows count from 1. For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so
  // the result is empty.
  static std::string Row(int row) {
    std::string text;
    for (int c = 0; c < kTextColumns; ++c)
      text += static_cast<char>(TextPage()[((row - 1) * 80 + c) * 2]);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // The attribute is the odd byte of a cell: column 1, row 25 is at (24 * 80 + 0) * 2 + 1 = 3841.
  static uint8_t Attribute(int column, int row) {
    return TextPage()[((row - 1) * 80 + column - 1) * 2 + 1];
  }
};

TEST_F(TextConsoleTest, WritingOnTheLastRowScrollsUp) {
  for (int i = 1; i <= 25; ++i) TextWriteLn("line " + std::to_string(i));
  EXPECT_EQ(Row(1), "line 2");
  EXPECT_EQ(Row(24), "line 25");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(TextWhereY(), 25);
  TextColor(12);
  TextGotoXY(79, 25);
  TextWrite("abc");  // wraps at the end of the last row and scrolls again
  EXPECT_EQ(Row(23), "line 25");
  EXPECT_EQ(Row(24).substr(78), "ab");
  EXPECT_EQ(Row(25), "c");
  EXPECT_EQ(Attribute(1, 25), 12);
  EXPECT_EQ(TextWhereX(), 2);
}

TEST_F(TextConsoleTest, ColoursAboveFifteenBlink) {
  TextColor(14);
  TextWrite("a");
  TextColor(16 + 2);
  TextWrite("b");
  EXPECT_EQ(Attribute(1, 1), 14);
  EXPECT_EQ(Attribute(2, 1), 0x80 | 2);
  TextClear();
  EXPECT_EQ(Attribute(80, 25), 0x80 | 2);  // blanks in the current attribute
  EXPECT_EQ(TextWhereX(), 1);
}

TEST_F(TextConsoleTest, EndedLinesAreMirroredToStandardOutputAsUtf8) {
  // Flushed before the swap, so text still buffered does not land in the capture.
  std::fflush(stdout);
  std::FILE* capture = std::tmpfile();
  const int saved = dup(1);
  dup2(fileno(capture), 1);
  TextWrite(Cp437("Größe"));
  TextWriteLn(Cp437(" ß"));
  TextGotoXY(1, 1);
  TextWriteLn("X");                   // the whole row goes out, trailing blanks removed
  TextWriteLn(std::string(85, 'w'));  // one line for the terminal, though it wraps
  // Flushed while descriptor 1 is still the capture; later the text would go to the restored
  // output.
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::rewind(capture);
  char buffer[256] = {};
  std::fread(buffer, 1, sizeof buffer - 1, capture);
  std::fclose(capture);
  EXPECT_EQ(std::string(buffer), "Größe ß\nXröße ß\n" + std::string(85, 'w') + "\n");
}

TEST_F(TextConsoleTest, SavedSlotComesBackAfterTheGraphicsMode) {
  TextColor(10);
  TextWriteLn("Suche BGI-Treiber : Vorhanden");
  SaveTextScreen(1);
  TextWriteLn("overwritten");
  installuserdriver("velunor", [] { return 0; });
  int driver = 0, mode = 0;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), grOk);
  closegraph();
  EXPECT_EQ(Row(1), "");  // the mode switch cleared the page
  RestoreTextScreen(1);
  EXPECT_EQ(Row(1), "Suche BGI-Treiber : Vorhanden");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Attribute(1, 1), 10);
  EXPECT_EQ(TextWhereY(), 1);  // the cursor is not part of the copy
}

TEST_F(TextConsoleTest, MonochromeDisplayMapsColoursToGreyAndBright) {
  EXPECT_TRUE(IsColorDisplay());
  EXPECT_EQ(ColorMap[7], 7);
  SetEquipmentListForTests(0x0030);
  InitTextConsole();
  EXPECT_FALSE(IsColorDisplay());
  // Not a plain split into halves: 7 becomes 15, while 8 becomes 7.
  const uint8_t expected[16] = {0, 7, 7, 7, 7, 7, 7, 15, 7, 15, 15, 15, 15, 15, 15, 15};
  for (int k = 0; k < 16; ++k) EXPECT_EQ(ColorMap[k], expected[k]) << k;
  SetEquipmentListForTests(0x0020);
}

TEST_F(TextConsoleTest, WaitForKeyLeavesTheScanCodeOfAnExtendedKey) {
  CursorOn();
  PushExtendedKey(kScanRight);
  WaitForKey();
  // It hides the cursor before it applies the state, so the cursor stays hidden.
  EXPECT_FALSE(CursorVisible());
  // The scan code is still waiting, so it must be flushed before the queue counts as empty.
  EXPECT_TRUE(KeyPressed());
  FlushKeyboard();
  EXPECT_FALSE(KeyPressed());
  ApplyCursorState();
  EXPECT_FALSE(CursorVisible());
  CursorOn();
  EXPECT_TRUE(CursorVisible());
}
}  // namespace
