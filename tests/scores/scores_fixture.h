// Shared set-up of the highscore tests: the fresh headless platform of every screen test (in
// graphics mode for the screens), no velunor.his and an empty table.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/runtime.h"
#include "scores/highscores.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/test_files.h"

class ScoresTest : public HeadlessTest {
 protected:
  void SetUp() override {
    for (const char* name : {"velunor.his", "velunor.his.new"}) {
      chmod(name, 0644);
      std::filesystem::remove(name);
    }
    HighscoreTable = {};
    HighscoresLoaded = false;
    SetEmergencyExitHook(nullptr);
    GameOptions = {};
    GameState = {};
    HeadlessTest::SetUp();
  }
};

// The screens: graphics open, a black Palette and windows that open without waiting.
class ScreenTest : public ScoresTest {
 protected:
  void SetUp() override {
    ScoresTest::SetUp();
    OpenHeadlessGraphics();
  }
};

// Keys and shots for the screens about to open; times count from program time 0.
inline void Script(const std::string& text) {
  const std::string error = LoadInputScriptForTests(text.c_str());
  ASSERT_EQ(error, "") << text;
}
