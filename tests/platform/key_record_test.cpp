// VELUNOR_RECORD: a record replays its session with nothing else set, the clock's seed and
// the command line included.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/key_recorder.h"
#include "tests/support/run_game.h"
#include "tests/support/test_files.h"

namespace {

// A whole session with a game, Game Over, a highscore entry and the Hall of Fame, and a
// shot at the end of every screen.
std::string Session() {
  return ReadFileText(std::string(VELUNOR_TESTS_DIR) + "/run_sequence/play_through/session.txt");
}

TEST(KeyRecordTest, AClockSeededGameReplaysWithNothingElseSet) {
  const std::string session = Session();
  ASSERT_FALSE(session.empty());
  // DelayFactor 0 from the command line, the seed from the clock.
  const VelunorRun played =
      RunVelunor({.args = {"0"}, .script = session, .env = {{"VELUNOR_RECORD", "record.txt"}}});
  ASSERT_EQ(played.exitCode, 0) << played.err;
  const std::string record = played.ReadFile("record.txt");
  ASSERT_NE(record.find("\nseed "), std::string::npos) << record;
  ASSERT_NE(record.find("\nargs 0\n"), std::string::npos) << record;

  const VelunorRun replayed = RunVelunor({.script = record});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_EQ(replayed.out, played.out);
  const std::vector<std::string> shots = ShotNames(session);
  ASSERT_EQ(ShotNames(record), shots);
  for (const std::string& shot : shots) {
    const std::string bytes = played.ReadFile(shot);
    EXPECT_FALSE(bytes.empty()) << shot;
    EXPECT_TRUE(replayed.ReadFile(shot) == bytes) << shot << " differs";
  }
  EXPECT_EQ(replayed.ReadFile("velunor.his").size(), 407u);
  EXPECT_TRUE(replayed.ReadFile("velunor.his") == played.ReadFile("velunor.his"));
  if (!HasFailure()) {
    RemoveRunFolder(played);
    RemoveRunFolder(replayed);
  }
}

// The record of a replay names what was in force: the environment's seed and the program's own
// command line win over the script's.
TEST(KeyRecordTest, TheEnvironmentAndTheCommandLineWinOverTheScript) {
  const std::string quit = "seed 5\nargs no_intro 20\nwait 3000\nkey Esc\nwait 3000\nkey Esc\n";
  const struct {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    const char* recorded;
  } cases[] = {
      {{}, {}, "seed 5\nargs no_intro 20\n"},
      {{}, {{"VELUNOR_SEED", "9"}}, "seed 9\nargs no_intro 20\n"},
      {{"no_intro", "0"}, {}, "seed 5\nargs no_intro 0\n"},
  };
  for (const auto& c : cases) {
    auto env = c.env;
    env.push_back({"VELUNOR_RECORD", "record.txt"});
    const VelunorRun run = RunVelunor({.args = c.args, .script = quit, .env = env});
    const std::string record = run.ReadFile("record.txt");
    EXPECT_NE(record.find(c.recorded), std::string::npos) << c.recorded << "in\n" << record;
    // The check list tells the command line in force.
    EXPECT_NE(run.out.find("Überprüfe Parameter   : O.K."), std::string::npos) << run.out;
    if (!HasFailure()) RemoveRunFolder(run);
  }
}

TEST(KeyRecordTest, ArgumentsTheScriptCannotHoldAreLeftOut) {
  EXPECT_EQ(ArgumentsLine({}), "args");
  EXPECT_EQ(ArgumentsLine({"no_intro", "$1F", "-3", "ä#"}), "args no_intro $1F -3 ä#");
  // None of these can be no_intro or a number, so the start-up ignores them as well.
  EXPECT_EQ(ArgumentsLine({"", "a b", "#5", "x\ty", "\xff", "a\rb", "7"}), "args 7");
}

}  // namespace
