// The game folder may come from anywhere, with symbolic links in it. A link in place of a file
// the program writes must never carry the write out of the folder: the program writes its own
// files in the folder or stops, but it never follows the link.
#include <sys/wait.h>

#include "platform/integrity.h"
#include "shell/startup_checks.h"
#include "tests/faults/faults_fixture.h"

namespace {

namespace fs = std::filesystem;

class PlantedLinkTest : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    outside_ = fs::current_path().string() + "-outside";
    fs::remove_all(outside_);
    fs::create_directory(outside_);
  }
  void TearDown() override {
    fs::remove_all(outside_);
    FaultTest::TearDown();
  }
  std::string outside_;
};

TEST_F(PlantedLinkTest, TheHighscoreSaveNeverWritesThroughALink) {
  WriteFileBytes(kHighscoreFileName, TableImage({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  LoadHighscores();
  fs::create_symlink(outside_ + "/table", "velunor.his.new");
  // Saved in the folder, or stopped with the fatal error: both end the child with code 0.
  EXPECT_EXIT(
      {
        SaveHighscores();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_FALSE(FileExists(outside_ + "/table"));
  EXPECT_FALSE(fs::is_symlink(kHighscoreFileName));
}

TEST_F(PlantedLinkTest, TheDocumentationCopyNeverWritesThroughALink) {
  // A velunor.dat whose integrity record fits this test program, so the checks reach the copy.
  Bytes resource(IntactResourceFile().begin(),
                 IntactResourceFile().begin() + kIntegrityRecordOffset);
  const Bytes record = MakeIntegrityRecord(ReadFileBytes("/proc/self/exe"));
  resource.insert(resource.end(), record.begin(), record.end());
  WriteFileBytes(kResourceFileName, resource);
  fs::create_symlink(outside_ + "/manual", "velunor.doc");
  EXPECT_EXIT(
      {
        RunStartupChecks();
        std::exit(0);
      },
      // The intro after the checks, or "Runtime error 5" when velunor.doc cannot be created.
      [](int status) {
        return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 5);
      },
      "");
  EXPECT_FALSE(FileExists(outside_ + "/manual"));
}

}  // namespace
