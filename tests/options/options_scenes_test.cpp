// The options screen and its dialogs as the player sees them, against reference images.
#include "options/options_menu.h"
#include "tests/options/options_fixture.h"
#include "tests/scores/reference_shots.h"

namespace {

using OptionsScenesTest = OptionsTest;

TEST_F(OptionsScenesTest, TheOptionsScreenAndEveryDialogLookAsTheReference) {
  struct Scene {
    const char* name;
    const char* rowKeys;     // moves the bar and opens the row's dialog
    const char* dialogKeys;  // before the shot
  };
  const Scene scenes[] = {
      {"options_screen", "Down Down Down", nullptr},
      {"options_field_size", "Down Down Down Down Return", "Right Right Down"},
      {"options_manual_size", "Down Down Down Return", "Right"},
      {"options_stone_kinds", "Down Return", "Up"},
      {"options_start_level", "Down Down Return", "Down"},
      {"options_assign_key", "End Up Return", "a"},
  };
  for (const Scene& scene : scenes) {
    SetUp();
    ShowPlainBackground();
    std::string script = std::string("wait 1\nkey ") + scene.rowKeys + "\n";
    if (scene.dialogKeys) script += std::string("wait 1\nkey ") + scene.dialogKeys + "\n";
    script += std::string("wait 1\nshot ") + scene.name + ".png\n";
    if (scene.dialogKeys) script += "key Esc\nwait 1\n";
    script += "key Esc\n";
    ShotScript(script);
    OptionsMenu();
    EXPECT_TRUE(ShotMatchesReference(scene.name));
  }
}

}  // namespace
