// A disk that fails while the table is saved: the program stops with the run-time error report,
// and velunor.his still holds the previous table, byte for byte, ready for the next start.
#include "tests/faults/faults_fixture.h"

namespace {

class HighscoreSaveFaultTest : public FaultTest, public testing::WithParamInterface<uint64_t> {};

// The disk fills up after this many bytes of the new table: none, inside the names, at each
// field's start, inside the comments, one byte short.
INSTANTIATE_TEST_SUITE_P(BytesWritten, HighscoreSaveFaultTest,
                         testing::Values(0, 1, 60, kScoresOffset, kLevelsOffset, kCommentsOffset,
                                         300, kHighscoreFileBytes - 1));

TEST_P(HighscoreSaveFaultTest, AFullDiskKeepsThePreviousTable) {
  const Bytes previous = TableImage({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  WriteFileBytes(kHighscoreFileName, previous);
  LoadHighscores();
  HighscoreTable.Names[1].Assign("NEU");
  HighscoreTable.Scores[1] = 4711;
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        SetFileFaultForTests(FileFault::kDiskFull, GetParam());
        SaveHighscores();
      },
      testing::ExitedWithCode(101), "Runtime error 101");
  EXPECT_EQ(ReadFileBytes(kHighscoreFileName), previous);

  // The next start reads the previous table; the next save replaces the half-written file.
  HighscoreTable = {};
  LoadHighscores();
  EXPECT_EQ(HighscoreTable.Names[1].Text(), "P1");
  EXPECT_EQ(HighscoreTable.Scores[1], 10);
  HighscoreTable.Scores[1] = 4711;
  SaveHighscores();
  const Bytes saved = ReadFileBytes(kHighscoreFileName);
  ASSERT_EQ(saved.size(), static_cast<size_t>(kHighscoreFileBytes));
  EXPECT_EQ(saved[kScoresOffset], 4711 & 0xFF);
  EXPECT_EQ(saved[kScoresOffset + 1], 4711 >> 8);
  EXPECT_FALSE(FileExists("velunor.his.new"));
}

using HighscoreFaultTest = FaultTest;

// The first start creates the default table: a full disk there leaves no damaged velunor.his
// behind, so the start after it creates the table again.
TEST_F(HighscoreFaultTest, AFullDiskAtTheFirstStartLeavesNoDamagedTable) {
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        SetFileFaultForTests(FileFault::kDiskFull, 200);
        LoadHighscores();
      },
      testing::ExitedWithCode(101), "Runtime error 101");
  EXPECT_FALSE(FileExists(kHighscoreFileName));
  LoadHighscores();
  EXPECT_EQ(ReadFileBytes(kHighscoreFileName).size(), static_cast<size_t>(kHighscoreFileBytes));
  EXPECT_EQ(HighscoreTable.Names[1].Text(), "ZYK");
}

// "Highscore LÖSCHEN" on a full disk: the table that was there stays.
TEST_F(HighscoreFaultTest, AFullDiskWhileResettingKeepsThePreviousTable) {
  const Bytes previous = TableImage({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  WriteFileBytes(kHighscoreFileName, previous);
  LoadHighscores();
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        SetFileFaultForTests(FileFault::kDiskFull, 100);
        ResetHighscores();
      },
      testing::ExitedWithCode(101), "Runtime error 101");
  EXPECT_EQ(ReadFileBytes(kHighscoreFileName), previous);
}

TEST_F(HighscoreFaultTest, AFailedReadWhileLoadingStopsAndLeavesTheFile) {
  const Bytes previous = TableImage({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  WriteFileBytes(kHighscoreFileName, previous);
  for (uint64_t delivered : {0, 200, kHighscoreFileBytes - 1}) {
    SCOPED_TRACE(delivered);
    EXPECT_EXIT(
        {
          ConsoleToStandardError();
          SetFileFaultForTests(FileFault::kReadFails, delivered);
          LoadHighscores();
        },
        testing::ExitedWithCode(100), "Runtime error 100");
    EXPECT_EQ(ReadFileBytes(kHighscoreFileName), previous);
  }
}

}  // namespace
