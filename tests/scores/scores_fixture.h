// Shared set-up of the highscore tests: a fresh headless screen in graphics mode, an empty
// keyboard, the clock at 0, no velunor.his and an empty table.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/palette.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "scores/highscores.h"
#include "shell/fatal_error.h"
#include "shell/globals.h"

using Bytes = std::vector<uint8_t>;

inline Bytes ReadFileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline bool FileExists(const std::string& name) {
  return std::filesystem::exists(std::filesystem::symlink_status(name));
}

class ScoresTest : public testing::Test {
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
    ClearKeyboardForTests();
    ResetClockForTests();
    LoadInputScriptForTests("");
  }
};

// The screens: graphics open, a black Palette and windows that open without waiting.
class ScreenTest : public ScoresTest {
 protected:
  void SetUp() override {
    ScoresTest::SetUp();
    ResetGraphicsForTests();
    std::memset(Palette, 0, sizeof(ColourTable));
    DelayFactor = 0;
    StartGraphics();
    ASSERT_EQ(graphresult(), grOk);
  }
};

// Keys and shots for the screens about to open; times count from program time 0.
inline void Script(const std::string& text) {
  const std::string error = LoadInputScriptForTests(text.c_str());
  ASSERT_EQ(error, "") << text;
}

inline std::vector<uint8_t> Screen() {
  return std::vector<uint8_t>(Framebuffer(), Framebuffer() + kScreenWidth * kScreenHeight);
}

// A background in which every pixel differs from its neighbours and from the window colours.
inline void FillPattern() {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, 45 + (x * 7 + y * 13) % 211);
}

// Console lines go to standard output; a death test reads the child's standard error.
inline void ConsoleToStandardError() {
  dup2(STDERR_FILENO, STDOUT_FILENO);
}
