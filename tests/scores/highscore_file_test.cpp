// velunor.his: the bytes of the record, loading, sorting, damaged and protected files, and the
// save that replaces the file only once it is complete.
#include <sys/stat.h>

#include "platform/cp437.h"
#include "platform/file_faults.h"
#include "platform/runtime_internal.h"
#include "scores/highscore_record.h"
#include "tests/scores/scores_fixture.h"

namespace {

// The top byte is cast before its shift: as a promoted int, a byte of 128 or more shifted by 24
// would run into the sign bit, and scores such as -2 do have such a byte.
uint32_t LittleEndian(const Bytes& bytes, int offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// Encodes whatever HighscoreTable holds at the moment of the call, so a test can compare the file
// with the table in memory.
Bytes Encoded() {
  Bytes image(kHighscoreFileBytes);
  EncodeHighscoreTable(image.data());
  return image;
}

// A file image whose places carry the given scores and the names "P1".."P10".
Bytes ImageWithScores(const std::vector<int32_t>& scores) {
  // The global table serves as scratch space here. It is emptied first so that slot 11 and the
  // comments are blank in the image, and emptied again so that a later load can't pass on
  // leftovers. Whatever a test had in the table is lost.
  HighscoreTable = {};
  for (int place = 1; place <= kHighscorePlaces; ++place) {
    HighscoreTable.Names[place].Assign("P" + std::to_string(place));
    HighscoreTable.Scores[place] = scores[place - 1];
    HighscoreTable.Levels[place] = static_cast<uint8_t>(place);
  }
  const Bytes image = Encoded();
  HighscoreTable = {};
  return image;
}

using HighscoreFileTest = ScoresTest;
using HighscoreFileDeathTest = ScoresTest;

TEST_F(HighscoreFileTest, RecordBytesHideTheTenPlacesAndKeepSlot11Plain) {
  HighscoreTable.Names[1].Assign("ABC");
  HighscoreTable.Scores[1] = 0x01020304;
  HighscoreTable.Levels[1] = 42;
  HighscoreTable.Comments[1].Assign("xy");
  // Ten characters fill the name field completely, so the checks at 99 to 109 cover a field
  // without padding.
  HighscoreTable.Names[10].Assign("0123456789");
  HighscoreTable.Scores[10] = -2;
  HighscoreTable.Names[11].Assign("PLAIN");
  HighscoreTable.Scores[11] = 77;
  HighscoreTable.Levels[11] = 9;
  HighscoreTable.Comments[11].Assign("spare");
  SaveHighscores();

  const Bytes file = ReadFileBytes("velunor.his");
  ASSERT_EQ(file.size(), 407u);
  // The length stays plain and each character is stored as 255 minus its code: 'A' is 65 and gives
  // 190. The byte after the text stays 0, so padding is not inverted.
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{3, 190, 189, 188, 0}));
  // A name takes 11 bytes, one for the length and ten for text, so place 10 starts at 9 * 11 = 99
  // and slot 11 at 110.
  EXPECT_EQ(file[99], 10);
  EXPECT_EQ(file[100], 255 - '0');
  EXPECT_EQ(file[109], 255 - '9');
  EXPECT_EQ(Bytes(file.begin() + 110, file.begin() + 117), (Bytes{5, 'P', 'L', 'A', 'I', 'N', 0}));
  // Eleven names end at 121, where the scores begin with four bytes each; place 10 is 36 bytes
  // further on.
  EXPECT_EQ(Bytes(file.begin() + 121, file.begin() + 125), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(LittleEndian(file, 121 + 36), 0xFFFFFFFEu);
  EXPECT_EQ(LittleEndian(file, 121 + 40), 77u);
  // The levels follow at 121 + 44 = 165, one byte each, and the comments at 176 with 21 bytes
  // each. Slot 11's comment starts at 176 + 210 = 386 and ends the record at 407.
  EXPECT_EQ(file[165], 42);
  EXPECT_EQ(file[175], 9);
  EXPECT_EQ(Bytes(file.begin() + 176, file.begin() + 180), (Bytes{2, 255 - 'x', 255 - 'y', 0}));
  EXPECT_EQ(Bytes(file.begin() + 386, file.begin() + 392), (Bytes{5, 's', 'p', 'a', 'r', 'e'}));
  EXPECT_FALSE(FileExists("velunor.his.new"));

  // Reading gives the plain texts back.
  HighscoreTable = {};
  DecodeHighscoreTable(file.data());
  EXPECT_EQ(HighscoreTable.Names[1].Text(), "ABC");
  EXPECT_EQ(HighscoreTable.Comments[1].Text(), "xy");
  EXPECT_EQ(HighscoreTable.Names[11].Text(), "PLAIN");
  EXPECT_EQ(HighscoreTable.Scores[10], -2);
}

TEST_F(HighscoreFileTest, FirstStartCreatesTheDefaultTable) {
  LoadHighscores();
  EXPECT_TRUE(HighscoresLoaded);
  for (int place = 1; place <= kHighscorePlaces; ++place) {
    EXPECT_EQ(HighscoreTable.Names[place].Text(), "ZYK");
    EXPECT_EQ(HighscoreTable.Scores[place], 1000000 - 100000 * (place - 1));
    EXPECT_EQ(HighscoreTable.Levels[place], 100 - place);
    EXPECT_GT(HighscoreTable.Comments[place].length, 0);
  }
  EXPECT_EQ(HighscoreTable.Comments[1].Text(), "VELUNOR");
  const Bytes file = ReadFileBytes("velunor.his");
  EXPECT_EQ(file.size(), 407u);
  EXPECT_EQ(file, Encoded());
}

TEST_F(HighscoreFileTest, LoadingSortsTheTableAndEqualScoresKeepTheirOrder) {
  WriteFileBytes("velunor.his", ImageWithScores({5, 9, 5, 7, 1, 9, 0, 3, 5, 2}));
  LoadHighscores();
  const std::vector<std::string> names = {"P2", "P6", "P4", "P1", "P3", "P9", "P8", "P10", "P5"};
  const std::vector<int32_t> scores = {9, 9, 7, 5, 5, 5, 3, 2, 1};
  for (int place = 1; place <= 9; ++place) {
    EXPECT_EQ(HighscoreTable.Names[place].Text(), names[place - 1]) << place;
    EXPECT_EQ(HighscoreTable.Scores[place], scores[place - 1]) << place;
    // The image gave each place its own number as level, so this shows that the level moved along
    // with its name and score.
    EXPECT_EQ(HighscoreTable.Levels[place], std::stoi(names[place - 1].substr(1))) << place;
  }
  // The two zeros: the stored place 7 stays above the spare slot.
  EXPECT_EQ(HighscoreTable.Names[10].Text(), "P7");
  EXPECT_EQ(HighscoreTable.Scores[11], 0);
}

TEST_F(HighscoreFileTest, ALongerFileGivesItsFirstRecordAndIsSavedAs407Bytes) {
  Bytes file = ImageWithScores({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  file.resize(500, 0xAA);
  WriteFileBytes("velunor.his", file);
  LoadHighscores();
  EXPECT_EQ(HighscoreTable.Names[3].Text(), "P3");
  EXPECT_EQ(HighscoreTable.Scores[10], 1);
  SaveHighscores();
  // The scores were already in falling order, so the sort on loading moves nothing and the first
  // 407 bytes must come back unchanged.
  EXPECT_EQ(ReadFileBytes("velunor.his"), Bytes(file.begin(), file.begin() + 407));
}

TEST_F(HighscoreFileTest, LengthBytesBeyondTheirFieldsAreClampedAndSavedValid) {
  Bytes file = ImageWithScores({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  file[0] = 200;  // name of place 1; place 2's field follows at once
  // Byte i decodes to 'a' + i, giving "bcdefghijk" for the ten bytes of the field. A length of 200
  // taken at its word would run on into place 2, whose field starts at byte 11.
  for (int i = 1; i <= 10; ++i) file[i] = static_cast<uint8_t>(255 - 'a' - i);
  file[176] = 255;  // comment of place 1
  file[110] = 99;   // name of slot 11, stored plain
  WriteFileBytes("velunor.his", file);
  LoadHighscores();
  EXPECT_EQ(HighscoreTable.Names[1].Text(), "bcdefghijk");
  EXPECT_EQ(HighscoreTable.Names[2].Text(), "P2");
  EXPECT_EQ(HighscoreTable.Comments[1].length, 20);
  SaveHighscores();
  const Bytes saved = ReadFileBytes("velunor.his");
  EXPECT_EQ(saved[0], 10);
  EXPECT_EQ(saved[1], 255 - 'b');
  EXPECT_EQ(saved[176], 20);
  EXPECT_EQ(saved[110], 10);
}

TEST_F(HighscoreFileDeathTest, AShorterFileStopsWithTheRunTimeErrorReport) {
  // One byte short of a full record.
  WriteFileBytes("velunor.his", Bytes(406, 0));
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        LoadHighscores();
      },
      testing::ExitedWithCode(100), "Runtime error 100");
}

TEST_F(HighscoreFileDeathTest, AWriteProtectedFileEndsInTheFatalErrorAndStaysAsItWas) {
  const Bytes file = ImageWithScores({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  WriteFileBytes("velunor.his", file);
  chmod("velunor.his", 0444);
  // The death test runs its block in a child process and matches the text against that child's
  // standard error, so the file can be checked here afterwards. The read-only mode doesn't hinder
  // the next test, as the fixture's SetUp restores write permission before removing the file.
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        LoadHighscores();
      },
      testing::ExitedWithCode(0), "Grund : Fehler bei öffnen einer neuen Datei");
  EXPECT_EQ(ReadFileBytes("velunor.his"), file);
  EXPECT_FALSE(FileExists("velunor.his.new"));
}

TEST_F(HighscoreFileDeathTest, ADiskFullDuringTheSaveLeavesThePreviousTable) {
  const Bytes file = ImageWithScores({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  WriteFileBytes("velunor.his", file);
  // The table in memory now differs from the file, so a save that touched the old file would show
  // in the comparison.
  SetDefaultHighscores();
  // The fault strikes before the first byte, in the middle and one byte before the end of the 407.
  // It is set inside the child process, so it does not carry over into the next round.
  for (const uint64_t written : {0u, 200u, 406u}) {
    EXPECT_EXIT(
        {
          ConsoleToStandardError();
          SetFileFaultForTests(FileFault::kDiskFull, written);
          SaveHighscores();
        },
        testing::ExitedWithCode(101), "Runtime error 101")
        << written;
    EXPECT_EQ(ReadFileBytes("velunor.his"), file) << written;
  }
}

TEST_F(HighscoreFileDeathTest, TheEmergencyExitSavesALoadedTableOnly) {
  // The fixture left HighscoresLoaded false, and nothing has been loaded since, so the exit must
  // not write an empty table.
  EXPECT_EXIT(EmergencyExit(), testing::ExitedWithCode(0), "");
  EXPECT_FALSE(FileExists("velunor.his"));

  EXPECT_EXIT(
      {
        LoadHighscores();
        HighscoreTable.Names[1].Assign("NEU");
        EmergencyExit();
      },
      testing::ExitedWithCode(0), "");
  // The child's change to the table never reaches this process; "NEU" can only arrive through the
  // file that the emergency exit wrote.
  LoadHighscores();
  EXPECT_EQ(HighscoreTable.Names[1].Text(), "NEU");
}

TEST_F(HighscoreFileTest, ResetWritesTheDefaultsAndKeepsSlot11) {
  WriteFileBytes("velunor.his", ImageWithScores({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  LoadHighscores();
  // Set in memory only, after the load, so the final comparison also shows that the reset wrote
  // slot 11 to the file along with the defaults.
  HighscoreTable.Names[11].Assign("SPARE");
  ResetHighscores();
  EXPECT_EQ(HighscoreTable.Names[1].Text(), "ZYK");
  EXPECT_EQ(HighscoreTable.Names[11].Text(), "SPARE");
  EXPECT_EQ(ReadFileBytes("velunor.his"), Encoded());
}

}  // namespace
