// Shared set-up of the fault tests: files as bytes, a clean table, a headless screen in
// graphics mode, and the file fault cleared before and after every test.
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
#include "platform/file_faults.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/resource_regions.h"
#include "platform/runtime.h"
#include "scores/highscore_record.h"
#include "scores/highscores.h"
#include "shell/fatal_error.h"
#include "shell/globals.h"
#include "tests/support/test_env.h"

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

// velunor.dat as built.
inline const Bytes& IntactResourceFile() {
  static const Bytes bytes = ReadFileBytes(GameDir() + "/velunor.dat");
  return bytes;
}

// A table image of 407 bytes with the ten given scores, names "P1" to "P10" and slot 11 empty.
inline Bytes TableImage(const std::vector<int32_t>& scores) {
  HighscoreTableRecord saved = HighscoreTable;
  HighscoreTable = {};
  for (int place = 1; place <= kHighscorePlaces; ++place) {
    HighscoreTable.Names[place].Assign("P" + std::to_string(place));
    HighscoreTable.Comments[place].Assign("Kommentar " + std::to_string(place));
    HighscoreTable.Scores[place] = scores[place - 1];
    HighscoreTable.Levels[place] = static_cast<uint8_t>(place);
  }
  Bytes image(kHighscoreFileBytes);
  EncodeHighscoreTable(image.data());
  HighscoreTable = saved;
  return image;
}

// Console lines go to standard output; a death test reads the child's standard error.
inline void ConsoleToStandardError() {
  dup2(STDERR_FILENO, STDOUT_FILENO);
}

class FaultTest : public testing::Test {
 protected:
  void SetUp() override {
    SetFileFaultForTests(FileFault::kNone);
    for (const char* name : {"velunor.his", "velunor.his.new", "velunor.doc"}) {
      chmod(name, 0644);
      std::filesystem::remove(name);
    }
    WriteFileBytes(kResourceFileName, IntactResourceFile());
    HighscoreTable = {};
    HighscoresLoaded = false;
    SetEmergencyExitHook(nullptr);
    PlatformInitHeadlessForTests();
    std::memset(Palette, 0, sizeof(ColourTable));
    DelayFactor = 0;
    StartGraphics();
    ASSERT_EQ(graphresult(), grOk);
  }
  void TearDown() override {
    SetFileFaultForTests(FileFault::kNone);
    if (ResourceFile.handle >= 0) FileClose(ResourceFile);
  }
};
