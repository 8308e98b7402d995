#include "gfx/menu.h"

#include <string>

#include "gfx/windows.h"
#include "platform/cp437.h"
#include "tests/gfx/gfx_fixture.h"

namespace {

class Menu : public GfxTest {
 protected:
  // Runs a menu of `count` entries; the keys come from the script once it has opened.
  uint8_t Run(uint16_t count, const std::string& script, uint16_t y1 = 20) {
    for (int i = 1; i <= count; ++i) SetMenuEntry(i, "Eintrag " + std::to_string(i));
    EXPECT_EQ(LoadInputScriptForTests(script.c_str()), std::string());
    return RunMenu(30, y1, 190, count, "Titel");
  }
};

}  // namespace

TEST_F(Menu, KeysMoveTheSelectionAndReturnOrEscChoose) {
  struct Case {
    uint16_t count;
    const char* keys;
    int chosen;
  } cases[] = {
      {4, "Return", 1},
      {4, "Up Return", 4},  // wraps to the last
      {4, "Down Return", 2},
      {4, "Down Down Down Down Return", 1},  // wraps to the first
      {4, "Down Down Home Return", 1},
      {4, "F Return", 4},
      {4, "F Down Return", 1},
      {4, "End Return", 1},  // the End key's scan code 79 does nothing
      {4, "H Return", 4},    // the letters share the codes of the arrows
      {4, "P P Return", 3},
      {4, "Down G Return", 1},
      {4, "Down x h p g f Space Tab Left Right PgDn Return", 2},  // nothing else moves
      {4, "Esc", 4},
      {4, "Down Esc", 4},
      {4, "F Esc", 4},
      {2, "Down Down Return", 1},
      {2, "Up Return", 2},
      {1, "Down Up Return", 1},
  };
  for (const Case& c : cases) {
    ResetClockForTests();
    const std::string script = std::string("wait 10\nkey ") + c.keys + "\n";
    EXPECT_EQ(Run(c.count, script), c.chosen) << c.keys;
  }
}

TEST_F(Menu, ClosesItsWindowBeforeReturning) {
  FillPattern();
  const auto background = Screen();
  Run(4, "wait 10\nkey Down Down Return\n");
  EXPECT_EQ(Screen(), background);
  // The widget's window stays the current one.
  EXPECT_EQ(CurrentWindow.y2, 20 + 40 + 13 * 4);
}

TEST_F(Menu, KeysTypedBeforeTheCallAreDroppedAndThoseDuringTheOpeningKept) {
  DelayFactor = 40;
  PushExtendedKey(kScanDown);
  PushExtendedKey(kScanDown);
  // The opening of a four-entry menu takes about half a second; Down arrives in the middle.
  EXPECT_EQ(Run(4, "wait 200\nkey Down\nwait 1000\nkey Return\n"), 2);
}

TEST_F(Menu, QuitConfirmationFitsOnTheScreen) {
  FillPattern();
  const auto background = Screen();
  EXPECT_EQ(Run(2, "wait 10\nkey Return\n", 125), 1);
  EXPECT_EQ(CurrentWindow.y2, 191);
  EXPECT_EQ(Screen(), background);
}

TEST_F(Menu, EntriesAreCutToTwentyCharacters) {
  SetMenuEntry(3, "123456789012345678901234");
  EXPECT_EQ(MenuEntry(3), "12345678901234567890");
  SetMenuEntry(3, Cp437("Zurück zu Hauptmenü"));
  EXPECT_EQ(MenuEntry(3).size(), 19u);
}
