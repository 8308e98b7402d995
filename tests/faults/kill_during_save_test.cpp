// The real program killed (SIGKILL: no handler, no save) at random moments, many times over,
// most of them just as it begins to write the table: afterwards velunor.his is always a whole
// table, the one from before or the new one, byte for byte. Never a part of either.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "tests/faults/game_scripts.h"
#include "tests/support/run_game.h"

namespace {

using namespace std::chrono_literals;

constexpr int kRuns = 90;

// Whether a save was cut short: a temporary velunor.his.* of its own is still there.
bool LeftATemporaryTable(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("velunor.his.", 0) == 0) return true;
  return false;
}

// Waits until the table is being written: its temporary file created, or velunor.his itself
// written to, as a save in place would do. Gives up after the limit.
void WaitForTableWrite(int watch, std::chrono::milliseconds limit) {
  alignas(inotify_event) char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready = {watch, POLLIN, 0};
    if (poll(&ready, 1, 5) <= 0) continue;
    const ssize_t got = read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::string(event->name).rfind("velunor.his", 0) == 0) return;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// Kills the program once the table is being written, after the delay; with anyMoment, at the
// delay after the start.
void KillAt(int pid, const std::string& folder, bool anyMoment, std::chrono::microseconds delay) {
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MODIFY), 0);
  if (!anyMoment) WaitForTableWrite(watch, 10s);
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  close(watch);
}

struct Outcome {
  int beforeSave = 0, duringSave = 0, afterSave = 0;
};

TEST(KillDuringSaveTest, TheTableIsAlwaysTheOldOrTheNewOne) {
  const std::string old = SmallScoresTable();
  const VelunorOptions game = {.args = {"no_intro", "0"},
                               .script = kQuickGameScript,
                               .env = {{"VELUNOR_SEED", "5"}},
                               .files = {{"velunor.his", old}},
                               .timeoutSeconds = 60};
  const auto started = std::chrono::steady_clock::now();
  const VelunorRun reference = RunVelunor(game);
  const auto length = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(reference.exitCode, 0) << reference.out << reference.err;
  const std::string saved = reference.ReadFile("velunor.his");
  ASSERT_EQ(saved.size(), old.size());
  ASSERT_NE(saved, old);

  std::mt19937 random(20260101);
  Outcome outcome;
  for (int run = 0; run < kRuns; ++run) {
    // One run in three dies at any moment of its life, the others 0 to 3 ms after the new file
    // is created, while it is written, flushed and put in place.
    const bool anyMoment = run % 3 == 0;
    const auto delay = anyMoment ? std::chrono::duration_cast<std::chrono::microseconds>(
                                       length * std::uniform_real_distribution<>(0, 1.1)(random))
                                 : std::chrono::microseconds(random() % 3000);
    VelunorOptions killed = game;
    killed.whileRunning = [&](int pid, const std::string& folder) {
      KillAt(pid, folder, anyMoment, delay);
    };
    const VelunorRun run_ = RunVelunor(killed);
    const std::string table = run_.ReadFile("velunor.his");
    ASSERT_TRUE(table == old || table == saved)
        << "run " << run << ", killed " << delay.count() << " us "
        << (anyMoment ? "after the start" : "after the new table's file appeared")
        << ": velunor.his holds " << table.size() << " bytes of neither table, in " << run_.folder;
    if (table == saved)
      ++outcome.afterSave;
    else if (!LeftATemporaryTable(run_.folder))
      ++outcome.beforeSave;
    else
      ++outcome.duringSave;
    RemoveRunFolder(run_);
  }
  std::printf("killed %d times: %d before the save, %d during it, %d after it\n", kRuns,
              outcome.beforeSave, outcome.duringSave, outcome.afterSave);
  // Most kills aim at the save; some of them must have hit it for the test to mean anything.
  EXPECT_GT(outcome.duringSave + outcome.afterSave, 0);
  RemoveRunFolder(reference);
}

// The first start writes the default table. Killed while it does, the folder holds either no
// table, and the next start creates it, or the whole default one.
TEST(KillDuringSaveTest, TheFirstStartLeavesNoTableOrAWholeOne) {
  const VelunorOptions firstStart = {.args = {"no_intro", "0"}, .timeoutSeconds = 60};
  const VelunorRun reference = RunVelunor(firstStart);
  ASSERT_EQ(reference.exitCode, 3) << reference.out << reference.err;  // no keys: the end rule
  const std::string created = reference.ReadFile("velunor.his");
  ASSERT_EQ(created.size(), 407u);

  std::mt19937 random(20260102);
  int missing = 0;
  for (int run = 0; run < kRuns / 3; ++run) {
    const auto delay = std::chrono::microseconds(random() % 3000);
    VelunorOptions killed = firstStart;
    killed.whileRunning = [&](int pid, const std::string& folder) {
      KillAt(pid, folder, false, delay);
    };
    const VelunorRun run_ = RunVelunor(killed);
    const bool exists = std::filesystem::exists(run_.Path("velunor.his"));
    missing += !exists;
    ASSERT_TRUE(!exists || run_.ReadFile("velunor.his") == created)
        << "run " << run << ", killed " << delay.count()
        << " us after the new table's file appeared, in " << run_.folder;
    RemoveRunFolder(run_);
  }
  std::printf("killed %d times at the first start: %d left no table\n", kRuns / 3, missing);
  RemoveRunFolder(reference);
}

}  // namespace
