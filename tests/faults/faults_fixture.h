// Shared set-up of the fault tests: files as bytes, a clean table, a headless screen in
// graphics mode, and the file fault cleared before and after every test.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_faults.h"
#include "platform/resource_regions.h"
#include "platform/runtime.h"
#include "scores/highscore_record.h"
#include "scores/highscores.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/test_env.h"
#include "tests/support/test_files.h"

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

class FaultTest : public testing::Test {
 protected:
  void SetUp() override {
    SetFileFaultForTests(FileFault::kNone);
    RefuseFolderLockForTests(false);
    for (const char* name : {"velunor.his", "velunor.his.new", "velunor.doc"}) {
      chmod(name, 0644);
      std::filesystem::remove(name);
    }
    WriteFileBytes(kResourceFileName, IntactResourceFile());
    HighscoreTable = {};
    HighscoresLoaded = false;
    SetEmergencyExitHook(nullptr);
    ResetHeadlessPlatform();
    OpenHeadlessGraphics();
  }
  void TearDown() override {
    SetFileFaultForTests(FileFault::kNone);
    RefuseFolderLockForTests(false);
    if (ResourceFile.handle >= 0) FileClose(ResourceFile);
  }
};
