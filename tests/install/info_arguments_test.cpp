// --help and --version: printed before anything else runs, and only as the first argument.
#include "shell/info_arguments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/run_game.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

struct InfoCase {
  std::vector<std::string> arguments;
  bool handled;
  std::string output;
};

}  // namespace

TEST(InfoArguments, OnlyTheExactFirstArgumentCounts) {
  const std::vector<InfoCase> cases = {
      {{"--help"}, true, UsageText()},
      {{"--version"}, true, "velunor 1.0.0\n"},
      {{"--version", "no_intro"}, true, "velunor 1.0.0\n"},
      {{"--help", "--version"}, true, UsageText()},
      // Everything else keeps the start-up rules: ignored or read as no_intro and numbers.
      {{}, false, ""},
      {{"no_intro", "--help"}, false, ""},
      {{"25", "--version"}, false, ""},
      {{"--HELP"}, false, ""},
      {{"-h"}, false, ""},
      {{"--help="}, false, ""},
      {{"--versions"}, false, ""},
      {{""}, false, ""},
  };
  for (const InfoCase& c : cases) {
    std::vector<std::string> storage = {"velunor"};
    storage.insert(storage.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    const bool handled = HandleInfoArguments(static_cast<int>(storage.size()), argv.data());
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string shown = storage.size() > 1 ? storage[1] : "(none)";
    EXPECT_EQ(handled, c.handled) << "first argument " << shown;
    EXPECT_EQ(output, c.output) << "first argument " << shown;
  }
  EXPECT_EQ(std::string(UsageText()).rfind("Aufruf: velunor [no_intro] [ZAHL]\n", 0), 0u);
}

// The real program in a folder that holds the game files: had the start-up run, it would
// have printed the check list and written velunor.doc.
TEST(InfoArguments, ProgramPrintsAndEndsBeforeTheStartUp) {
  for (const auto& [argument, expected] :
       {std::pair<std::string, std::string>{"--help", UsageText()}, {"--version", VersionText()}}) {
    const VelunorRun run = RunVelunor({.args = {argument}});
    EXPECT_EQ(run.exitCode, 0) << argument;
    EXPECT_EQ(run.out, expected) << argument;
    EXPECT_EQ(run.err, "") << argument;
    EXPECT_EQ(FolderListing(run.folder), (std::set<std::string>{"velunor.bgi", "velunor.dat"}))
        << argument;
    fs::remove_all(run.folder);
  }
}
