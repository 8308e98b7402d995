#include "shell/main_menu.h"

#include <string>

#include "gfx/windows.h"
#include "tests/gfx/gfx_fixture.h"
#include "tests/support/reference_images.h"

namespace {

// The main menu's window is (30, 20)-(190, 112); the bar of entry i covers the rows
// 41 + 13 i to 51 + 13 i from x 40 to 180.
int HighlightedEntry(const IndexedImage& shot) {
  int found = 0;
  for (int entry = 1; entry <= 4; ++entry)
    if (shot.pixels[(41 + 13 * entry) * kScreenWidth + 40] == 9) found = found ? -1 : entry;
  return found;
}

class MainMenu : public GfxTest {
 protected:
  // Runs the main menu to its end with the script; returns the program time it took.
  uint64_t Run(const std::string& script) {
    EXPECT_EQ(LoadInputScriptForTests(script.c_str()), std::string());
    RunMainMenu();
    return Millis();
  }
  static IndexedImage Shot(const char* file) {
    IndexedImage image;
    EXPECT_TRUE(ReadIndexedPng(file, image)) << file;
    return image;
  }
};

}  // namespace

TEST_F(MainMenu, EscTwiceEndsTheProgramAfterHalfASecond) {
  // Welcome after 300 ms, the key at 400 ms, 300 ms and the pictures; Esc at 1100 and 1200 ms.
  const uint64_t ended = Run("wait 400\nkey Space\nwait 700\nkey Esc\nwait 100\nkey Esc\n");
  EXPECT_GE(ended, 1700u);
  EXPECT_LT(ended, 1710u);
}

TEST_F(MainMenu, BackToTheMainMenuStartsOnItsFirstEntry) {
  Run("wait 400\nkey Space\nwait 700\nkey Down Down Esc\nwait 100\nkey Return\nwait 100\n"
      "shot back.png\nkey Esc\nwait 100\nkey Down\nkey Return\n");
  const IndexedImage back = Shot("back.png");
  EXPECT_EQ(HighlightedEntry(back), 1);
  // The confirmation's window is gone again, the main menu's is back whole.
  EXPECT_EQ(back.pixels[150 * kScreenWidth + 200], Framebuffer()[150 * kScreenWidth + 200]);
}

TEST_F(MainMenu, TheWelcomeKeyDoesNotReachTheMenu) {
  // Down is two codes: the welcome window takes the first, the menu's opening drops the other.
  Run("wait 400\nkey Down\nwait 700\nshot menu.png\nkey Esc\nwait 100\nkey Esc\n");
  EXPECT_EQ(HighlightedEntry(Shot("menu.png")), 1);
}
