/*
 * Runs the shutdown from graphics mode and checks the text page it restores, with the closing line
 * on the saved cursor row. Each test calls Finish with a row and reads the page back through Row.
 */
#include "shell/shutdown.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/fatal_error.h"
#include "base/globals.h"
#include "console/text_console.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/resource_regions.h"
#include "platform/text_page.h"

namespace {

// Rows count from 1, and every second byte of the page is a character. A blank row gives an empty
// string, because npos + 1 is 0.
std::string Row(int row) {
  const uint8_t* page = TextPage();
  std::string text;
  for (int column = 0; column < kTextColumns; ++column)
    text += static_cast<char>(page[((row - 1) * kTextColumns + column) * 2]);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

class Shutdown : public testing::Test {
 protected:
  void SetUp() override {
    ResetGraphicsForTests();
    ResetTextConsoleForTests();
    ClearKeyboardForTests();
    ResetClockForTests();
    DelayFactor = 0;
    InitTextConsole();
    for (int line = 1; line < 25; ++line) TextWriteLn("Zeile " + std::to_string(line));
    TextWrite("Zeile 25");
    ASSERT_EQ(FileOpenRead(ResourceFile, kResourceFileName), 0);
  }
  // The page must be saved before TextClear empties it.
  void Finish(int savedRow) {
    TextGotoXY(1, savedRow);
    SaveTextScreen(1);
    SavedCursorColumn = 1;
    SavedCursorRow = static_cast<uint8_t>(savedRow);
    TextClear();
    StartGraphics();
    RunShutdown();
  }
};

TEST_F(Shutdown, TheClosingLineStandsOnTheSavedRowBelowTheList) {
  Finish(9);
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_EQ(Row(8), "Zeile 8");
  EXPECT_EQ(Row(9), "VELUNOR erfolgreich beendet");
  EXPECT_EQ(TextWhereY(), 10);
  EXPECT_TRUE(CursorVisible());
  EXPECT_TRUE(BreakCheck());
  for (int i = 0; i < 768; ++i) ASSERT_EQ(ColourRegisters()[i], 0) << i;
}

// The line end after the closing line scrolls the page by one, so the text written on row 25 ends
// up on row 24.
TEST_F(Shutdown, OnTheLastRowTheClosingLineScrollsTheList) {
  Finish(25);
  EXPECT_EQ(Row(1), "Zeile 2");
  EXPECT_EQ(Row(24), "VELUNOR erfolgreich beendet");
  EXPECT_EQ(Row(25), "");
}

}  // namespace
