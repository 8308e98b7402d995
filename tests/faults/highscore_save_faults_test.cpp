// A disk that fails while the table is saved: the program stops with the run-time error report,
// and velunor.his still holds the previous table, byte for byte, ready for the next start.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <vector>

#include "scores/highscore_entry.h"
#include "tests/faults/faults_fixture.h"

namespace {

namespace fs = std::filesystem;

// Temporary files of a save left in the folder: any velunor.his.* but the planted old name.
std::set<std::string> TemporaryFiles(const fs::path& folder = ".") {
  std::set<std::string> found;
  for (const std::string& name : FolderListing(folder))
    if (name.rfind("velunor.his.", 0) == 0 && name != "velunor.his.new") found.insert(name);
  return found;
}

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
  EXPECT_EQ(TemporaryFiles(), std::set<std::string>{});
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

namespace {

// A save that ends well ends the child with this code; the fatal error would end it with 0.
constexpr int kSaved = 7;

void SaveAndExit() {
  SaveHighscores();
  std::exit(kSaved);
}

void LoadSmallTableWithANewResult() {
  WriteFileBytes(kHighscoreFileName, TableImage({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  LoadHighscores();
  HighscoreTable.Names[1].Assign("NEU");
  HighscoreTable.Scores[1] = 4711;
}

bool SavedWithTheNewResult(const std::string& path = kHighscoreFileName) {
  const Bytes saved = ReadFileBytes(path);
  return saved.size() == static_cast<size_t>(kHighscoreFileBytes) &&
         saved[kScoresOffset] == (4711 & 0xFF) && saved[kScoresOffset + 1] == (4711 >> 8);
}

using HighscoreReplaceTest = FaultTest;

// What a crashed run of an older version, another user or an attacker may have left at the
// name the save once used: none of it stops the save, and none of it is written through.
TEST_F(HighscoreReplaceTest, ALeftoverAtTheOldTemporaryNameIsLeftAlone) {
  const std::string outside = fs::current_path().string() + "-outside";
  fs::create_directory(outside);
  const struct {
    const char* kind;
    void (*plant)(const std::string& outside);
  } leftovers[] = {
      {"read-only file",
       [](const std::string&) {
         WriteFileBytes("velunor.his.new", {1, 2, 3});
         chmod("velunor.his.new", 0444);
       }},
      {"folder", [](const std::string&) { fs::create_directory("velunor.his.new"); }},
      {"link", [](const std::string& o) { fs::create_symlink(o + "/table", "velunor.his.new"); }},
      {"pipe", [](const std::string&) { mkfifo("velunor.his.new", 0644); }},
      {"hard link to velunor.dat",
       [](const std::string&) { fs::create_hard_link(kResourceFileName, "velunor.his.new"); }},
  };
  for (const auto& leftover : leftovers) {
    SCOPED_TRACE(leftover.kind);
    chmod("velunor.his.new", 0644);
    fs::remove_all("velunor.his.new");
    LoadSmallTableWithANewResult();
    leftover.plant(outside);
    EXPECT_EXIT(SaveAndExit(), testing::ExitedWithCode(kSaved), "");
    EXPECT_TRUE(SavedWithTheNewResult());
    EXPECT_TRUE(FileExists("velunor.his.new"));
    EXPECT_EQ(ReadFileBytes(kResourceFileName), IntactResourceFile());
    EXPECT_FALSE(FileExists(outside + "/table"));
    EXPECT_EQ(TemporaryFiles(), std::set<std::string>{});
  }
  chmod("velunor.his.new", 0644);
  fs::remove_all("velunor.his.new");
  fs::remove_all(outside);
}

TEST_F(HighscoreReplaceTest, TheNewTableKeepsTheModeAndOwnerOfTheOld) {
  for (mode_t mode : {0600, 0640, 0664}) {
    SCOPED_TRACE(mode);
    LoadSmallTableWithANewResult();
    chmod(kHighscoreFileName, mode);
    // Root may give the new file the player's owner: one run as root must not take the table.
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown(kHighscoreFileName, 65534, 65534), 0);
    }
    SaveHighscores();
    struct stat info;
    ASSERT_EQ(stat(kHighscoreFileName, &info), 0);
    EXPECT_TRUE(SavedWithTheNewResult());
    EXPECT_EQ(info.st_mode & 07777, mode);
    if (root) {
      EXPECT_EQ(info.st_uid, 65534u);
    }
  }
}

// The classic shared set-up: the player may write the table but not the folder. The save
// rewrites the table in place, as the designed create-or-truncate did.
TEST_F(HighscoreReplaceTest, AFolderThePlayerCannotWriteStillTakesTheTable) {
  LoadSmallTableWithANewResult();
  struct stat folder;
  ASSERT_EQ(stat(".", &folder), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(kHighscoreFileName, 65534, 65534), 0);
  }
  EXPECT_EXIT(
      {
        // Root writes any folder: the child becomes a player who owns the table only.
        if (root && (chmod(".", 0755) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
          std::exit(1);
        if (!root && chmod(".", 0555) != 0) std::exit(1);
        SaveAndExit();
      },
      testing::ExitedWithCode(kSaved), "");
  chmod(".", folder.st_mode & 07777);
  EXPECT_TRUE(SavedWithTheNewResult());
  EXPECT_EQ(TemporaryFiles(), std::set<std::string>{});
}

// Forks one copy of the game per name, each with that name's result (500 + its place in
// names), and lets them all save at the same moment; true when every copy saved.
bool CopiesSaveAtOnce(const std::vector<std::string>& names) {
  int gate[2];
  if (pipe(gate) != 0) return false;
  std::vector<pid_t> copies;
  for (size_t copy = 0; copy < names.size(); ++copy) {
    copies.push_back(fork());
    if (copies.back() == 0) {
      close(gate[1]);
      HighscoreTable.Names[10].Assign(names[copy]);
      HighscoreTable.Scores[10] = 500 + static_cast<int>(copy);
      EnterHighscore(0);
      char byte;
      [[maybe_unused]] const ssize_t opened = read(gate[0], &byte, 1);  // all start at once
      SaveAndExit();
    }
  }
  close(gate[0]);
  close(gate[1]);
  bool saved = true;
  for (pid_t copy : copies) {
    int status = 0;
    waitpid(copy, &status, 0);
    saved = saved && WIFEXITED(status) && WEXITSTATUS(status) == kSaved;
  }
  return saved;
}

// Two copies of the game in one folder, each with a new result, saving at the same moment:
// never a runtime error, never an empty or damaged table, and neither result lost.
TEST_F(HighscoreReplaceTest, TwoCopiesSavingAtOnceKeepBothResults) {
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    WriteFileBytes(kHighscoreFileName, TableImage({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    LoadHighscores();
    ASSERT_TRUE(CopiesSaveAtOnce({"ERSTE", "ZWEITE"})) << "round " << round;
    ASSERT_EQ(ReadFileBytes(kHighscoreFileName).size(), static_cast<size_t>(kHighscoreFileBytes));
    HighscoreTable = {};
    LoadHighscores();
    ASSERT_EQ(HighscoreTable.Names[1].Text(), "ZWEITE") << "round " << round;
    ASSERT_EQ(HighscoreTable.Names[2].Text(), "ERSTE") << "round " << round;
    ASSERT_EQ(HighscoreTable.Scores[3], 10) << "round " << round;
    ASSERT_EQ(TemporaryFiles(), std::set<std::string>{}) << "round " << round;
  }
}

// Where the file system has no locks, eight copies saving at the same moment, each with a
// result of its own, keep all eight: a save that finds another's table where it expected the
// one it merged takes that one's results in and goes again.
TEST_F(HighscoreReplaceTest, CopiesSavingAtOnceWithoutLocksKeepEveryResult) {
  constexpr int kRounds = 10, kCopies = 8;
  RefuseFolderLockForTests(true);
  for (int round = 0; round < kRounds; ++round) {
    WriteFileBytes(kHighscoreFileName, TableImage({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    LoadHighscores();
    std::vector<std::string> names;
    for (int copy = 0; copy < kCopies; ++copy) names.push_back("K" + std::to_string(copy));
    ASSERT_TRUE(CopiesSaveAtOnce(names)) << "round " << round;
    HighscoreTable = {};
    LoadHighscores();
    for (int place = 1; place <= kCopies; ++place)
      ASSERT_EQ(HighscoreTable.Names[place].Text(), "K" + std::to_string(kCopies - place))
          << "round " << round << ", place " << place;
    ASSERT_EQ(HighscoreTable.Scores[9], 10) << "round " << round;
    ASSERT_EQ(HighscoreTable.Scores[10], 9) << "round " << round;
    ASSERT_EQ(TemporaryFiles(), std::set<std::string>{}) << "round " << round;
  }
}

// A folder the player cannot write, and velunor.his a second name of the player's own file:
// the rewrite in place would turn that file into the table. It is refused as a file that
// cannot be created, and the file stays as it was.
TEST_F(HighscoreReplaceTest, TheInPlaceRewriteNeverWritesThroughASecondName) {
  LoadSmallTableWithANewResult();
  fs::remove(kHighscoreFileName);
  Bytes own(1298);
  for (size_t i = 0; i < own.size(); ++i) own[i] = static_cast<uint8_t>('a' + i % 26);
  WriteFileBytes("own.txt", own);
  fs::create_hard_link("own.txt", kHighscoreFileName);
  struct stat folder;
  ASSERT_EQ(stat(".", &folder), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown("own.txt", 65534, 65534), 0);
  }
  EXPECT_EXIT(
      {
        if (root && (chmod(".", 0755) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
          std::exit(1);
        if (!root && chmod(".", 0555) != 0) std::exit(1);
        ConsoleToStandardError();
        SaveAndExit();
      },
      testing::ExitedWithCode(0), "Fehler bei öffnen einer neuen Datei");
  chmod(".", folder.st_mode & 07777);
  EXPECT_EQ(ReadFileBytes("own.txt"), own);
  EXPECT_EQ(TemporaryFiles(), std::set<std::string>{});
  fs::remove(kHighscoreFileName);
  fs::remove("own.txt");
}

// What saves killed on the way left behind goes with the next save, once older than the lock
// wait (a younger one may belong to a save still running), and only while the save holds the
// lock. Only the save's own names of plain files go; a link goes, never what it points to.
TEST_F(HighscoreReplaceTest, TheNextSaveRemovesOldLeftoversOfKilledSaves) {
  const std::string outside = fs::current_path().string() + "-outside";
  fs::create_directory(outside);
  enum Kind { kFile, kLink, kFolder };
  const struct {
    const char* name;
    Kind kind;
    bool old, removed;
  } leftovers[] = {
      {"velunor.his.Ab12Cd", kFile, true, true},   {"velunor.his.Fresh0", kFile, false, false},
      {"velunor.his.LinkOl", kLink, true, false},  {"velunor.his.Folder", kFolder, true, false},
      {"velunor.his.Ab12Cde", kFile, true, false}, {"velunor.his.Ab-2Cd", kFile, true, false},
      {"velunor.dat.Ab12Cd", kFile, true, false},  {"velunor.his.new", kFile, true, false},
  };
  const timespec longAgo[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
  WriteFileBytes(outside + "/old", {1, 2, 3});
  ASSERT_EQ(utimensat(AT_FDCWD, (outside + "/old").c_str(), longAgo, 0), 0);
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "under the lock" : "without the lock");
    for (const auto& leftover : leftovers) {
      fs::remove_all(leftover.name);
      if (leftover.kind == kFile) WriteFileBytes(leftover.name, {4, 5, 6});
      if (leftover.kind == kLink) fs::create_symlink(outside + "/old", leftover.name);
      if (leftover.kind == kFolder) fs::create_directory(leftover.name);
      if (leftover.old) {
        ASSERT_EQ(utimensat(AT_FDCWD, leftover.name, longAgo, AT_SYMLINK_NOFOLLOW), 0);
      }
    }
    LoadSmallTableWithANewResult();
    RefuseFolderLockForTests(!locked);
    SaveHighscores();
    EXPECT_TRUE(SavedWithTheNewResult());
    for (const auto& leftover : leftovers)
      EXPECT_EQ(FileExists(leftover.name), !(locked && leftover.removed)) << leftover.name;
    EXPECT_EQ(ReadFileBytes(outside + "/old"), (Bytes{1, 2, 3}));
  }
  for (const auto& leftover : leftovers) fs::remove_all(leftover.name);
  fs::remove_all(outside);
}

// A small file system of its own, filled up: by bytes, the new table does not fit beside the
// old one; by files, no new file can be made at all. Either way the table that is there is
// overwritten in place, which needs no new space, and no empty temporary file stays behind.
TEST_F(HighscoreReplaceTest, ANearlyFullDiskTakesTheTableInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const struct {
    const char* options;
    bool byFiles;
  } disks[] = {{"size=64k", false}, {"nr_inodes=8", true}};
  for (const auto& disk : disks) {
    SCOPED_TRACE(disk.options);
    fs::create_directory("small");
    if (mount("tmpfs", "small", "tmpfs", 0, disk.options) != 0) {
      fs::remove("small");
      GTEST_SKIP() << "no tmpfs mount here: " << std::strerror(errno);
    }
    EXPECT_EXIT(
        {
          if (chdir("small") != 0) std::exit(1);
          LoadSmallTableWithANewResult();
          const std::vector<uint8_t> block(4096, 0xAA);
          for (int n = 0;; ++n) {
            FILE* filler = std::fopen(("filler" + std::to_string(disk.byFiles ? n : 0)).c_str(),
                                      disk.byFiles ? "w" : "a");
            if (!filler) break;
            const bool full =
                !disk.byFiles && std::fwrite(block.data(), 1, block.size(), filler) != block.size();
            if (std::fclose(filler) != 0 || full) break;
          }
          SaveAndExit();
        },
        testing::ExitedWithCode(kSaved), "");
    EXPECT_TRUE(SavedWithTheNewResult("small/velunor.his"));
    EXPECT_EQ(TemporaryFiles("small"), std::set<std::string>{});
    umount2("small", MNT_DETACH);
    fs::remove_all("small");
  }
}

}  // namespace
