/*
 * Checks that InitGameData resets the options and fields and loads the stone shapes and cell
 * images, whatever an earlier game left in memory. The fixture leaves stale contents behind first;
 * one test then loads the complete resource file, the next a truncated copy. The last test runs
 * FatalError in a child process and matches what it prints.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/fatal_error.h"
#include "base/globals.h"
#include "platform/platform.h"
#include "platform/resource_regions.h"
#include "shell/run_sequence.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {
class InitGameDataTest : public testing::Test {
 protected:
  void SetUp() override {
    PlatformInitHeadlessForTests();
    // What a previous game could have left behind.
    GameOptions = {73, 78, 76, 81, 0, 14, 25, 10, false};
    liveField(7, 9) = 3;
    // The two tables get different fill bytes, so a byte that no load has reached stays
    // recognisable.
    for (auto& image : cellImages) std::fill(std::begin(image), std::end(image), 0xAA);
    for (auto& shape : stoneShapes) std::fill(std::begin(shape), std::end(shape), 0xBB);
  }
  void TearDown() override { FileClose(ResourceFile); }
};

TEST_F(InitGameDataTest, EveryStartBeginsWithTheDefaultsAndTheTablesOfTheFile) {
  const std::vector<uint8_t> file = ReadFileBytes(kResourceFileName);
  ASSERT_GE(file.size(), kLogoOffset);
  InitGameData();
  EXPECT_EQ(GameOptions.fieldWidth, 10);
  EXPECT_EQ(GameOptions.fieldHeight, 20);
  EXPECT_EQ(GameOptions.stoneKinds, 7);
  EXPECT_EQ(GameOptions.startLevel, 10);
  EXPECT_EQ(GameOptions.keyRotate, 72);
  EXPECT_EQ(GameOptions.keyRight, 77);
  EXPECT_EQ(GameOptions.keyLeft, 75);
  EXPECT_EQ(GameOptions.keyDrop, 80);
  EXPECT_TRUE(GameOptions.rowRemovalSlow);
  for (int c = 1; c <= kPlayfieldSize; ++c)
    for (int r = 1; r <= kPlayfieldSize; ++r) {
      ASSERT_EQ(blankField(c, r), 0);
      ASSERT_EQ(liveField(c, r), 0);
    }
  EXPECT_TRUE(std::equal(&stoneShapes[0][0], &stoneShapes[0][0] + kStoneShapesBytes,
                         file.begin() + kStoneShapesOffset));
  EXPECT_TRUE(std::equal(&cellImages[0][0], &cellImages[0][0] + kCellImagesBytes,
                         file.begin() + kCellImagesOffset));
  EXPECT_GE(ResourceFile.handle, 0);  // open until the shutdown
}

TEST_F(InitGameDataTest, ShortFileFillsWhatItHasAndLeavesTheRest) {
  const std::vector<uint8_t> file = ReadFileBytes(kResourceFileName);
  const fs::path home = fs::current_path();
  fs::create_directory("short");
  // The copy ends 20 bytes into the second cell image. The temporary stream closes at the end of
  // this statement, so the file is complete before InitGameData reads it.
  std::ofstream(home / "short" / kResourceFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), kCellImagesOffset + kCellImageBytes + 20);
  fs::current_path(home / "short");
  InitGameData();
  // Goes back before the checks, so the later tests again start in the folder with the full
  // resource file.
  fs::current_path(home);
  EXPECT_TRUE(std::equal(&stoneShapes[0][0], &stoneShapes[0][0] + kStoneShapesBytes,
                         file.begin() + kStoneShapesOffset));
  EXPECT_TRUE(
      std::equal(cellImages[0], cellImages[0] + kCellImageBytes, file.begin() + kCellImagesOffset));
  EXPECT_TRUE(std::equal(cellImages[1], cellImages[1] + 20,
                         file.begin() + kCellImagesOffset + kCellImageBytes));
  // Bytes 0 to 19 came from the file; index 20 is the first one past its end and still has the
  // fill of SetUp.
  EXPECT_EQ(cellImages[1][20], 0xAA);
  EXPECT_EQ(cellImages[6][61], 0xAA);
}
}  // namespace

namespace {
// The line breaks around x{255} in the pattern make a shortened reason fail.
TEST(FatalErrorTest, LongReasonIsPrintedWhole) {
  PlatformInitHeadlessForTests();
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the console's mirror, where the death test can see it
        FatalError(std::string(255, 'x'));
      },
      testing::ExitedWithCode(0), "\nGrund : x{255}\nZur Fehlerbehebung");
}
}  // namespace
