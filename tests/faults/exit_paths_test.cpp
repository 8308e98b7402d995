// The program ended from outside: SIGINT, SIGTERM, SIGHUP (the terminal closed), the window's
// close button or the X server going away, in a real
// window on a virtual display, where program time follows real time. During a game or a
// dialog the table is saved and the exit code is 0; during the start-up checks or the intro
// the table has not been loaded yet, and velunor.his stays exactly as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "scores/highscores.h"
#include "tests/faults/faults_fixture.h"
#include "tests/faults/game_scripts.h"
#include "tests/support/run_game.h"
#include "tests/support/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

enum class Phase { kStartupChecks, kIntro, kGame, kDialog };
enum class Ending { kSigint, kSigterm, kSighup, kWindowClosed, kDisplayLost };

struct ExitCase {
  Phase phase;
  Ending ending;
};

std::string CaseName(const ExitCase& c) {
  const char* phases[] = {"StartupChecks", "Intro", "Game", "NameDialog"};
  const char* endings[] = {"Sigint", "Sigterm", "Sighup", "WindowClosed", "DisplayLost"};
  return std::string(endings[static_cast<int>(c.ending)]) + "During" +
         phases[static_cast<int>(c.phase)];
}

void PrintTo(const ExitCase& c, std::ostream* out) {
  *out << CaseName(c);
}

// Each script ends with a shot that marks the moment; the program then waits where it is.
struct PhaseRun {
  std::vector<std::string> args;
  std::string script;
  const char* marker;
};

PhaseRun RunFor(Phase phase) {
  const std::string toTheGame = "wait 8000\nkey Return\nwait 3000\nkey Return\nwait 3000\n";
  switch (phase) {
    case Phase::kStartupChecks:
      return {{"no_intro"}, "wait 1500\nshot marker.txt\n", "marker.txt"};
    case Phase::kIntro:
      return {{}, "wait 9000\nshot marker.png\n", "marker.png"};
    case Phase::kGame:
      return {{"no_intro"}, toTheGame + "shot marker.png\n", "marker.png"};
    case Phase::kDialog:
      // Game over with 100 points: place 1, and the name half typed.
      return {{"no_intro"},
              toTheGame + "key Esc\nwait 3000\nkey Return\nwait 3000\ntype AB\nwait 500\n" +
                  "shot marker.png\n",
              "marker.png"};
  }
  return {};
}

bool WaitFor(const std::string& path, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The table as the program holds it after loading SmallScoresTable: sorted.
std::string SortedSmallScoresTable() {
  const std::string original = SmallScoresTable();
  WriteFileBytes(kHighscoreFileName, Bytes(original.begin(), original.end()));
  HighscoreTable = {};
  LoadHighscores();
  SaveHighscores();
  const Bytes saved = ReadFileBytes(kHighscoreFileName);
  return std::string(saved.begin(), saved.end());
}

class ExitPathTest : public testing::TestWithParam<ExitCase> {};

INSTANTIATE_TEST_SUITE_P(
    Endings, ExitPathTest, testing::ValuesIn([] {
      std::vector<ExitCase> cases;
      for (Ending ending : {Ending::kSigint, Ending::kSigterm, Ending::kSighup,
                            Ending::kWindowClosed, Ending::kDisplayLost})
        for (Phase phase : {Phase::kStartupChecks, Phase::kIntro, Phase::kGame, Phase::kDialog})
          cases.push_back({phase, ending});
      return cases;
    }()),
    [](const auto& info) { return CaseName(info.param); });

TEST_P(ExitPathTest, EndsWithExitCodeZeroAndTheTableAsDesigned) {
  if (!VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb missing";
  const ExitCase c = GetParam();
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  const PhaseRun phase = RunFor(c.phase);
  const std::string table = SmallScoresTable();
  bool marked = false, ended = false;
  const VelunorRun run =
      RunVelunor({.args = phase.args,
                  .script = phase.script,
                  .env = {{"VELUNOR_VIDEO", "window"},
                          {"DISPLAY", display.Name()},
                          {"VELUNOR_SEED", "3"},
                          {"LSAN_OPTIONS", "suppressions=" VELUNOR_TESTS_DIR
                                           "/e2e_platform/system_library_leaks.supp"}},
                  .files = {{"velunor.his", table}},
                  .timeoutSeconds = 90,
                  .whileRunning = [&](int pid, const std::string& folder) {
                    marked = WaitFor(folder + "/" + phase.marker, 60s);
                    std::this_thread::sleep_for(300ms);
                    switch (c.ending) {
                      case Ending::kSigint:
                        ended = kill(pid, SIGINT) == 0;
                        break;
                      case Ending::kSigterm:
                        ended = kill(pid, SIGTERM) == 0;
                        break;
                      case Ending::kSighup:
                        ended = kill(pid, SIGHUP) == 0;
                        break;
                      case Ending::kDisplayLost:
                        display.Stop();
                        ended = true;
                        break;
                      case Ending::kWindowClosed: {
                        XClient client;
                        const unsigned long window =
                            client.Open(display.Name()) ? client.FindWindow("VELUNOR") : 0;
                        ended = window != 0 && client.RequestClose(window);
                        break;
                      }
                    }
                  }});
  ASSERT_TRUE(marked) << "the script never reached its mark\n" << run.out << run.err;
  ASSERT_TRUE(ended) << "the ending could not be delivered";
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  if (c.ending == Ending::kDisplayLost) {
    EXPECT_NE(run.err.find("velunor: the display " + display.Name() + " went away\n"),
              std::string::npos)
        << run.err;
  }
  const std::string saved = run.ReadFile("velunor.his");

  switch (c.phase) {
    case Phase::kStartupChecks:
    case Phase::kIntro:
      EXPECT_EQ(saved, table) << "a table that was never loaded must not be written";
      break;
    case Phase::kGame:
      EXPECT_EQ(saved, SortedSmallScoresTable());
      break;
    case Phase::kDialog: {
      // The new result is saved at its place, under no name yet: never under the name of the
      // entry that dropped out.
      ASSERT_EQ(saved.size(), static_cast<size_t>(kHighscoreFileBytes));
      WriteFileBytes(kHighscoreFileName, Bytes(saved.begin(), saved.end()));
      HighscoreTable = {};
      LoadHighscores();
      EXPECT_EQ(HighscoreTable.Scores[1], 100);
      EXPECT_EQ(HighscoreTable.Names[1].Text(), "");
      EXPECT_EQ(HighscoreTable.Comments[1].Text(), "");
      EXPECT_EQ(HighscoreTable.Levels[1], 10);
      EXPECT_EQ(HighscoreTable.Scores[2], 10);
      EXPECT_EQ(HighscoreTable.Names[2].Text(), "P2");
      EXPECT_EQ(HighscoreTable.Scores[10], 2);
      break;
    }
  }
  if (!HasFailure()) RemoveRunFolder(run);
}

}  // namespace
