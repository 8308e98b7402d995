// Every unit test program runs on the headless platform, in a fresh scratch folder that holds
// copies of the game files, so tests can read velunor.dat and write files freely. The folder
// goes when every test passed.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"
#include "tests/support/test_env.h"
#include "tests/support/test_folders.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  WatchTestFolders();
  EnterScratchGameFolder();
  PlatformInitHeadlessForTests();
  const int result = RUN_ALL_TESTS();
  FinishTestFolders(result == 0);
  return result;
}
