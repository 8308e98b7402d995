// The options screen: moving the bar, toggling, the dialogs behind the rows, leaving.
#include "options/options_menu.h"

#include "gfx/windows.h"
#include "tests/options/options_fixture.h"

namespace {

using OptionsMenuTest = OptionsTest;

// Runs a whole visit to the screen for each row of the table. A visit must change exactly the
// setting its row names, and leave the pixels as they were before the call.
TEST_F(OptionsMenuTest, EveryRowReachesItsSettingAndTheScreenIsPutBack) {
  struct Case {
    std::vector<std::string> keys;  // the options screen, then the dialog, then the screen again
    // Applied to a copy of the options taken before the visit, so a row states only its
    // difference. An empty function means that the visit must change nothing.
    void (*change)(GameOptionsRecord&);
  };
  // The bar starts on the row that toggles slow removal, and Up from there wraps round to the last
  // row, where Return leaves. Three Returns therefore go slow, fast, slow, fast before "Up Return"
  // closes the screen.
  const Case cases[] = {
      {{"Return Esc"}, [](GameOptionsRecord& o) { o.rowRemovalSlow = false; }},
      {{"Return Return Return Up Return"}, [](GameOptionsRecord& o) { o.rowRemovalSlow = false; }},
      {{"Up Down Return Up Return"}, [](GameOptionsRecord& o) { o.rowRemovalSlow = false; }},
      {{"Down Return", "Up Return", "Esc"}, [](GameOptionsRecord& o) { o.stoneKinds = 8; }},
      {{"P P Return", "Up Return", "Esc"}, [](GameOptionsRecord& o) { o.startLevel = 11; }},
      {{"G Down Down Down Return", "Right Return", "O Return"},
       [](GameOptionsRecord& o) { o.fieldWidth = 11; }},
      {{"Down Down Down Down Return", "End Return", "Esc"},
       [](GameOptionsRecord& o) { o.fieldWidth = o.fieldHeight = 25; }},
      {{"End Up Up Up Up Return", "x Return", "Esc"},
       [](GameOptionsRecord& o) { o.keyRotate = 'x'; }},
      {{"End Up Up Up Return", "y Return", "Esc"}, [](GameOptionsRecord& o) { o.keyLeft = 'y'; }},
      {{"Up Up Up Return", "z Return", "Esc"}, [](GameOptionsRecord& o) { o.keyRight = 'z'; }},
      {{"Up Up Return", "Space Return", "Esc"}, [](GameOptionsRecord& o) { o.keyDrop = ' '; }},
      {{"Down Return", "Up Esc", "Esc"}, [](GameOptionsRecord&) {}},
      {{"Up Return"}, [](GameOptionsRecord&) {}},
      {{"Down Down Esc"}, [](GameOptionsRecord&) {}},
      {{"Home End Return"}, [](GameOptionsRecord&) {}},
  };
  for (const Case& c : cases) {
    // The previous case has changed the options and used up its keys, so the defaults and the
    // pattern are set again. Without this a case would inherit the settings of the one before.
    SetUp();
    GameOptionsRecord expected = GameOptions;
    c.change(expected);
    const auto screen = Screen();
    Keys(c.keys);
    OptionsMenu();
    EXPECT_EQ(GameOptions, expected) << c.keys[0];
    EXPECT_EQ(Screen(), screen) << c.keys[0];
  }
}

TEST_F(OptionsMenuTest, AChangedSettingStaysForTheNextVisit) {
  // The first three batches serve the first visit, the last one the second. Its Return toggles the
  // removal speed, so the bar must be back on the first row instead of on the stone kinds.
  Keys({"Down Return", "End Return", "Esc", "Return Esc"});
  OptionsMenu();
  OptionsMenu();
  EXPECT_EQ(GameOptions.stoneKinds, 14);
  EXPECT_FALSE(GameOptions.rowRemovalSlow);
}

}  // namespace
