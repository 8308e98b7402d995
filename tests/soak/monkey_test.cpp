// The monkey: hundreds of headless runs of the real program with random key scripts that go
// through every screen (games, the options and their dialogs, the Hall of Fame, the highscore
// reset, the text input of a new result, the quit confirmation), on random highscore and
// documentation files. Every run must end by itself, with exit code 0 (left through the menu)
// or 3 (the script's end rule), within its time: no crash, no sanitizer report, no leak, no
// hang. Run under the sanitizer build, a report or a leak shows as another exit code.
//
// VELUNOR_SEED=N chooses the whole soak (default 1); a failure prints it with the run, and the
// failing run's script stays in its folder. VELUNOR_SOAK_RUNS sets the runs per shard.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/faults/game_scripts.h"
#include "tests/support/run_game.h"
#include "tests/support/test_env.h"

namespace {

constexpr int kShards = 4;
constexpr int kRunsPerShard = 75;
// Each shard stops starting runs after this, so a slow machine stays within its time.
constexpr auto kShardBudget = std::chrono::seconds(150);

uint64_t EnvironmentNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// One random run: its command line, files and script.
struct MonkeyRun {
  uint64_t seed = 0;
  VelunorOptions options;
};

class Monkey {
 public:
  explicit Monkey(uint64_t seed) : random_(seed) {}

  MonkeyRun Make(uint64_t seed) {
    MonkeyRun run;
    run.seed = seed;
    VelunorOptions& o = run.options;
    o.timeoutSeconds = 60;
    o.env = {{"VELUNOR_SEED", std::to_string(seed)}};
    const int intro = Pick(10);
    if (intro != 0) o.args.push_back("no_intro");
    const char* delays[] = {"0", "1", "7", "40"};
    if (Pick(3) != 0) o.args.push_back(delays[Pick(4)]);
    if (Pick(10) == 0) o.args.push_back("NO_INTRO");  // not recognised, ignored

    switch (Pick(10)) {
      case 0:
      case 1:
      case 2:
      case 3:
        break;  // the first start creates the table
      case 4:
      case 5:
      case 6:
      case 7:
        o.files.push_back({"velunor.his", SmallScoresTable()});
        break;
      default:
        o.files.push_back({"velunor.his", RandomBytes(407 + Pick(200))});
        break;
    }
    static const std::string documentation = StoredDocumentation();
    switch (Pick(10)) {
      case 0:
      case 1:
        break;  // missing: written anew
      case 2: {
        std::string stale = documentation;
        stale[Pick(static_cast<int>(stale.size()))] ^= 0x20;
        o.files.push_back({"velunor.doc", stale});
        break;
      }
      default:
        o.files.push_back({"velunor.doc", documentation});
        break;
    }

    std::string script;
    if (intro == 0) {
      // Keys skip the intro: let it play, whole or in part, first.
      script += "wait " + std::to_string(20000 + Pick(40000)) + "\n";
    } else if (Pick(5) != 0) {
      // Straight to one of the main menu's entries: the game, the options, the highscores.
      script += "wait " + std::to_string(8000 + Pick(2000)) + "\nkey Return\nwait 3000\n";
      for (int down = Pick(3); down > 0; --down) script += "key Down\n";
      script += "key Return\n";
    }
    const int commands = 20 + Pick(180);
    for (int i = 0; i < commands; ++i) {
      script += "wait " + std::to_string(Wait()) + "\n";
      script += Command() + "\n";
    }
    o.script = script;
    return run;
  }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  std::string RandomBytes(int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>(random_()));
    return bytes;
  }

  // Mostly quick key sequences, sometimes a pause, now and then a long wait.
  int Wait() {
    const int kind = Pick(10);
    if (kind < 6) return Pick(300);
    if (kind < 9) return 300 + Pick(1700);
    return 2000 + Pick(6000);
  }

  std::string Command() {
    static const char* const kMenuKeys[] = {"Up",     "Down", "Return", "Up",  "Down",
                                            "Return", "Left", "Right",  "Esc", "Space"};
    static const char* const kOtherKeys[] = {"Home", "End", "PgUp", "PgDn", "Ins", "Del",
                                             "Tab",  "F1",  "F5",   "F10",  "F12", "Backspace"};
    static const char* const kCharacters[] = {"a", "Z", "7", "ä", "ö", "ü", "ß", "Ä",
                                              "?", "H", "P", "K", "M", "x", "0", "«"};
    const int kind = Pick(100);
    if (kind < 70) return std::string("key ") + kMenuKeys[Pick(10)];
    if (kind < 80) return std::string("key ") + kCharacters[Pick(16)];
    if (kind < 86) return std::string("key ") + kOtherKeys[Pick(12)];
    if (kind < 90) return "key Backspace Backspace";
    if (kind < 94) {
      std::string text = "type ";
      for (int n = 1 + Pick(25); n > 0; --n) text += kCharacters[Pick(16)];
      return text;
    }
    if (kind < 97) return "code " + std::to_string(Pick(256));
    if (kind < 99) return "code 0 " + std::to_string(Pick(256));
    return std::string("shot s") + std::to_string(Pick(3)) + (Pick(2) ? ".png" : ".txt");
  }

  std::mt19937_64 random_;
};

std::string Tail(const std::string& text, size_t lines) {
  size_t at = text.size();
  while (lines > 0 && at > 0)
    if (text[--at] == '\n') --lines;
  return text.substr(at);
}

class MonkeyTest : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Shards, MonkeyTest, testing::Range(0, kShards));

TEST_P(MonkeyTest, EveryRunEndsByItselfWithExitCodeZeroOrThree) {
  const uint64_t master = EnvironmentNumber("VELUNOR_SEED", 1);
  const auto runs = static_cast<int>(EnvironmentNumber("VELUNOR_SOAK_RUNS", kRunsPerShard));
  const int shard = GetParam();
  Monkey monkey(master * 1000003 + static_cast<uint64_t>(shard));
  const auto started = std::chrono::steady_clock::now();
  int done = 0, leftThroughTheMenu = 0;
  for (int i = 0; i < runs && std::chrono::steady_clock::now() - started < kShardBudget; ++i) {
    const MonkeyRun run = monkey.Make(master * 100000 + static_cast<uint64_t>(shard * runs + i));
    const VelunorRun result = RunVelunor(run.options);
    ++done;
    leftThroughTheMenu += result.exitCode == 0;
    ASSERT_TRUE(result.exitCode == 0 || result.exitCode == 3)
        << "monkey run " << i << " of shard " << shard << " (VELUNOR_SEED=" << master
        << " repeats the soak) ended with " << result.exitCode
        << (result.exitCode == -1 ? " (killed: it hung or crashed)" : "")
        << "\nits script: " << result.folder << "/../script.txt, its game seed " << run.seed
        << "\nstdout:\n"
        << Tail(result.out, 12) << "stderr:\n"
        << Tail(result.err, 30);
    RemoveRunFolder(result);
  }
  std::printf("shard %d: %d runs (VELUNOR_SEED=%llu), %d left through the menu\n", shard, done,
              static_cast<unsigned long long>(master), leftThroughTheMenu);
  EXPECT_GE(done, std::min(runs, 10));
}

}  // namespace
