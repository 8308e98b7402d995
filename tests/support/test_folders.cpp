#include "tests/support/test_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct Folder {
  std::string path;
  pid_t owner;  // a death test's child inherits the list but must leave its parent's folders
};
std::vector<Folder> testFolders, programFolders;

void Settle(std::vector<Folder>& folders, bool passed, const std::string& whose) {
  for (const Folder& folder : folders) {
    if (folder.owner != getpid()) continue;
    if (passed) {
      std::error_code ignored;
      fs::remove_all(folder.path, ignored);
    } else {
      std::printf("kept the folder of %s: %s\n", whose.c_str(), folder.path.c_str());
    }
  }
  folders.clear();
}

// Each test starts in the folder the one before it started in, even when it moved into a
// folder of its own that is now removed.
class FolderWatch : public testing::EmptyTestEventListener {
  fs::path start;
  void OnTestStart(const testing::TestInfo&) override { start = fs::current_path(); }
  void OnTestEnd(const testing::TestInfo& test) override {
    std::error_code ignored;
    fs::current_path(start, ignored);
    Settle(testFolders, !test.result()->Failed(),
           std::string(test.test_suite_name()) + "." + test.name());
  }
};
}  // namespace

std::string MakeTestFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  const bool inTest = testing::UnitTest::GetInstance()->current_test_info() != nullptr;
  (inTest ? testFolders : programFolders).push_back({pattern, getpid()});
  return pattern;
}

void KeepTestFolder(const std::string& path) {
  for (std::vector<Folder>* folders : {&testFolders, &programFolders})
    std::erase_if(*folders, [&](const Folder& folder) { return folder.path == path; });
}

void WatchTestFolders() {
  testing::UnitTest::GetInstance()->listeners().Append(new FolderWatch);
}

void FinishTestFolders(bool passed) {
  // The scratch folder is the current one; leave it before it goes.
  std::error_code ignored;
  fs::current_path(fs::temp_directory_path(), ignored);
  Settle(programFolders, passed, "the failed test program");
}
