// Every input in tests/corpus/<target>/, the seeds and the crashes the fuzzers found, replayed
// through the fuzz harnesses. Each input runs in a process of its own, so a crash names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/resource_regions.h"
#include "tests/fuzz/harnesses.h"
#include "tests/support/test_env.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {

struct Target {
  const char* folder;
  void (*harness)(const uint8_t*, size_t);
};

void PrintTo(const Target& target, std::ostream* out) {
  *out << target.folder;
}

class FuzzCorpusTest : public testing::TestWithParam<Target> {};

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest,
                         testing::Values(Target{"highscores", FuzzHighscoreFileShown},
                                         Target{"input_script", FuzzInputScript},
                                         Target{"resources", FuzzResourceFile},
                                         Target{"documentation", FuzzDocumentation}),
                         [](const auto& info) { return std::string(info.param.folder); });

TEST_P(FuzzCorpusTest, EveryInputPassesItsHarness) {
  const Target target = GetParam();
  std::vector<std::pair<std::string, Bytes>> inputs;
  for (const auto& entry :
       fs::directory_iterator(fs::path(VELUNOR_TESTS_DIR) / "corpus" / target.folder))
    inputs.emplace_back(entry.path().filename().string(), ReadFileBytes(entry.path()));
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty());
  if (std::string(target.folder) == "documentation") {
    // The stored text itself, as the fuzz run adds it, whole and cut.
    const std::string documentation = StoredDocumentation();
    ASSERT_EQ(documentation.size(), kDocumentationBytes);
    const Bytes stored(documentation.begin(), documentation.end());
    inputs.emplace_back("stored documentation", stored);
    inputs.emplace_back("stored documentation cut", Bytes(stored.begin(), stored.begin() + 7000));
  }
  for (const auto& [name, bytes] : inputs) {
    SCOPED_TRACE(name);
    EXPECT_EXIT(
        {
          FuzzSetUp();
          target.harness(bytes.data(), bytes.size());
          std::exit(0);
        },
        testing::ExitedWithCode(0), "")
        << target.folder << "/" << name;
  }
}

}  // namespace
