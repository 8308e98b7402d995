// The fixed scenes of the game, each compared with its PNG in tests/references/. After a
// deliberate change of a scene, rewrite the references with VELUNOR_UPDATE_REFERENCES=1 and
// look at the new PNGs before committing them.
#include <string>

#include "console/text_console.h"
#include "gfx/menu.h"
#include "gfx/windows.h"
#include "platform/cp437.h"
#include "shell/main_menu.h"
#include "tests/gfx/gfx_fixture.h"
#include "tests/support/reference_images.h"

namespace {

// A scene draws itself on a fresh black screen (black Palette, DelayFactor 0, clock at 0,
// empty keyboard) and gives back the image to compare: the live screen, or a shot that an
// input script took while the program waited for a key.
struct Scene {
  const char* name;
  IndexedImage (*draw)();
};

void PrintTo(const Scene& scene, std::ostream* out) {
  *out << scene.name;
}

IndexedImage ShotTakenBy(const std::string& script, void (*run)(), const std::string& file) {
  EXPECT_EQ(LoadInputScriptForTests(script.c_str()), std::string());
  run();
  IndexedImage image;
  EXPECT_TRUE(ReadIndexedPng(file, image)) << file;
  return image;
}

IndexedImage FramedWindow() {
  OpenWindow(50, 40, 270, 140, 1);
  WindowText(0, 12, 1, 7, Cp437("Fenster"), 6);
  WindowSeparator(25);
  WindowText(0, 45, 1, 5, Cp437("Größe 25 x 10"), 5);
  WindowText(12, 70, 0, 4, Cp437("ÄÖÜ äöü ß «"), 4);
  WindowText(150, 90, 0, 6, Cp437("Taste"), 4);
  return CurrentScreen();
}

IndexedImage MainMenuEntries() {
  return ShotTakenBy(
      "wait 10\nkey Down\nwait 10\nshot menu.png\nkey Esc\n",
      [] {
        SetMenuEntry(1, Cp437("VELUNOR"));
        SetMenuEntry(2, Cp437("Einstellungen"));
        SetMenuEntry(3, Cp437("Highscore-Menü"));
        SetMenuEntry(4, Cp437("Zurück zu DOS"));
        RunMenu(30, 20, 190, 4, Cp437("Hauptmenü"));
      },
      "menu.png");
}

// The real start: the title picture faded in, then the welcome window and the main menu over
// picture 5.
void TitleAndMainMenu() {
  SetStandardColours();
  ShowPicture(1, 1);
  RunMainMenu();
}

IndexedImage WelcomeWindow() {
  return ShotTakenBy(
      "wait 400\nshot welcome.png\nkey Space\nwait 700\nkey Esc\nwait 100\nkey Esc\n",
      TitleAndMainMenu, "welcome.png");
}

IndexedImage MainMenuOverThePicture() {
  return ShotTakenBy("wait 400\nkey Space\nwait 700\nshot main.png\nkey Esc\nwait 100\nkey Esc\n",
                     TitleAndMainMenu, "main.png");
}

const Scene kScenes[] = {
    {"window", FramedWindow},
    {"menu", MainMenuEntries},
    {"welcome", WelcomeWindow},
    {"main_menu", MainMenuOverThePicture},
};

class ReferenceScenes : public GfxTest, public testing::WithParamInterface<Scene> {};

TEST_P(ReferenceScenes, LookAsTheReference) {
  const Scene& scene = GetParam();
  EXPECT_TRUE(MatchesReferenceImage(scene.name, scene.draw()));
}

INSTANTIATE_TEST_SUITE_P(Fixed, ReferenceScenes, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
