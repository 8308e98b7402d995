// Every unit test program runs on the headless platform, in a fresh scratch folder that holds
// copies of the game files, so tests can read velunor.dat and write files freely.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"
#include "tests/support/test_env.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  EnterScratchGameFolder();
  PlatformInitHeadlessForTests();
  return RUN_ALL_TESTS();
}
