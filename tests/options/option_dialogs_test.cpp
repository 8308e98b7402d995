// The option dialogs: keys, limits, wrap-around, Return and Esc.
#include "options/option_dialogs.h"

#include "console/text_console.h"
#include "tests/options/options_fixture.h"

namespace {

using OptionDialogsTest = OptionsTest;

TEST_F(OptionDialogsTest, SizeDialogsHoldTheirLimitsAndEscKeepsTheSize) {
  struct Case {
    uint8_t width, height;
    const char* keys;
    uint8_t newWidth, newHeight;
  };
  // Width and height stop at 10 and 25 instead of wrapping. Right and Down raise them, so the
  // first case goes from 10 x 20 to 11 x 22. M and P act as Right and Down, since their character
  // codes equal those scan codes. In the last case End and Left have already changed the size when
  // Esc drops it.
  const Case cases[] = {
      {10, 20, "Down Down Right Return", 11, 22},
      {10, 20, "End Return", 25, 25},
      {17, 20, "Home Return", 10, 10},
      {25, 10, "Right Up Return", 25, 10},
      {10, 25, "Left Down Return", 10, 25},
      {24, 11, "Right Right Up Up Return", 25, 10},
      {10, 20, "M P Return", 11, 21},
      {10, 20, "a Tab Del Return", 10, 20},
      {10, 20, "End Left Esc", 10, 20},
  };
  struct Dialog {
    const char* name;
    void (*run)();
  };
  for (const Dialog& dialog : {Dialog{"ChooseFieldSize", ChooseFieldSize},
                               Dialog{"SetFieldSizeManually", SetFieldSizeManually}}) {
    for (const Case& c : cases) {
      // Called again for each case, so that none starts from the options or screen of the one
      // before.
      SetUp();
      GameOptions.fieldWidth = c.width;
      GameOptions.fieldHeight = c.height;
      // A copy of the whole record: a dialog that changed some other option would fail as well.
      GameOptionsRecord expected = GameOptions;
      expected.fieldWidth = c.newWidth;
      expected.fieldHeight = c.newHeight;
      const auto screen = Screen();
      Keys({c.keys});
      dialog.run();
      EXPECT_EQ(GameOptions, expected) << dialog.name << ": " << c.keys;
      EXPECT_EQ(Screen(), screen) << dialog.name << ": " << c.keys;
    }
  }
}

TEST_F(OptionDialogsTest, CountDialogsWrapAroundAndEscKeepsTheValue) {
  struct Case {
    bool level;  // ChooseStartLevel, else ChooseStoneKinds
    uint8_t value;
    const char* keys;
    uint8_t newValue;
  };
  // Stone kinds run from 7 to 14 and levels from 0 to 50, and a step past one end lands on the
  // other: 14 Up gives 7, level 0 Down gives 50. Up raises the value here, and H and P count as Up
  // and Down, so 7 with H H P ends at 8.
  const Case cases[] = {
      {false, 7, "Up Up Return", 9}, {false, 14, "Up Return", 7},     {false, 7, "Down Return", 14},
      {false, 7, "End Return", 14},  {false, 10, "Home Return", 7},   {false, 7, "H H P Return", 8},
      {false, 9, "Up Up Esc", 9},    {false, 9, "Left a Return", 9},  {true, 10, "Up Return", 11},
      {true, 50, "Up Return", 0},    {true, 0, "Down Return", 50},    {true, 30, "Home Return", 0},
      {true, 3, "End Return", 50},   {true, 10, "Down Down Esc", 10},
  };
  for (const Case& c : cases) {
    SetUp();
    uint8_t& field = c.level ? GameOptions.startLevel : GameOptions.stoneKinds;
    field = c.value;
    GameOptionsRecord expected = GameOptions;
    (c.level ? expected.startLevel : expected.stoneKinds) = c.newValue;
    const auto screen = Screen();
    Keys({c.keys});
    c.level ? ChooseStartLevel() : ChooseStoneKinds();
    EXPECT_EQ(GameOptions, expected)
        << (c.level ? "level " : "kinds ") << int{c.value} << ": " << c.keys;
    EXPECT_EQ(Screen(), screen) << c.keys;
  }
}

TEST_F(OptionDialogsTest, AssignKeyTakesTheLastCodeFrom32Up) {
  struct Case {
    uint8_t current;
    const char* keys;
    uint8_t result;
  };
  // Tab and Backspace have codes below 32 and leave the choice alone, so a then Tab stays 97. Of
  // several usable keys the last one wins, a then b giving 98, and Esc returns the current code
  // whatever was pressed.
  const Case cases[] = {
      {75, "Return", 75},    {75, "Tab Backspace Return", 75},
      {75, "a Return", 97},  {75, "Up Return", 72},
      {75, "H Return", 72},  {75, "a b Return", 98},
      {75, "F1 Return", 59}, {75, "Space Return", 32},
      {75, "a Esc", 75},     {75, "a Tab Return", 97},
  };
  for (const Case& c : cases) {
    SetUp();
    const auto screen = Screen();
    Keys({c.keys});
    EXPECT_EQ(AssignKey(" drehen", c.current), c.result) << c.keys;
    EXPECT_EQ(Screen(), screen) << c.keys;
  }
}

// Up and the letter H both come back as 72, so a caller cannot tell them apart. The empty queue at
// the end shows that an extended key is used up by one call.
TEST_F(OptionDialogsTest, ReadKeyCodeGivesAnExtendedKeyAsItsScanCode) {
  PushExtendedKey(kScanUp);
  PushCharacter('H');
  PushCharacter(0xE1);
  EXPECT_EQ(ReadKeyCode(), 72);
  EXPECT_EQ(ReadKeyCode(), 72);
  EXPECT_EQ(ReadKeyCode(), 0xE1);
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
