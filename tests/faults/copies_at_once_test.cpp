// Several copies of the real program in one folder at the same moment, as a launcher clicked
// twice or a shared game folder has them: none of them fails, and no result is lost, also
// while a copy stopped in its save keeps the folder locked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/game_scripts.h"
#include "tests/support/run_game.h"
#include "tests/support/test_env.h"
#include "tests/support/test_files.h"
#include "tests/support/test_folders.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct CopyRun {
  pid_t pid = -1;
  int exitCode = -1;
  std::string out;
};

// A folder with the game files, and the copies started in it. Scripts and outputs stay
// beside it, so the folder itself holds only what the program makes.
class SharedFolder {
 public:
  SharedFolder() : base_(MakeTestFolder("velunor-copies")), folder_(base_ / "game") {
    fs::create_directory(folder_);
    for (const char* name : {"velunor.dat", "velunor.bgi"})
      fs::copy_file(fs::path(GameDir()) / name, folder_ / name);
  }
  const fs::path& folder() const { return folder_; }
  void Put(const std::string& name, const std::string& contents) {
    std::ofstream(folder_ / name, std::ios::binary) << contents;
  }
  std::string Read(const std::string& name) const { return Slurp(folder_ / name); }

  // Starts one copy, headless, with the script; does not wait for it.
  void Start(const std::string& script) {
    const size_t n = copies_.size();
    const fs::path scriptPath = base_ / ("script" + std::to_string(n) + ".txt");
    std::ofstream(scriptPath) << script;
    const std::string program = VelunorProgram(), out = Output(n);
    const std::string input = "VELUNOR_INPUT=" + scriptPath.string();
    std::fflush(nullptr);
    CopyRun copy;
    copy.pid = fork();
    if (copy.pid == 0) {
      if (chdir(folder_.c_str()) != 0) _exit(127);
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(out.c_str(), "a", stderr))
        _exit(127);
      execle(program.c_str(), program.c_str(), "no_intro", "0", nullptr,
             std::vector<char*>{const_cast<char*>("VELUNOR_VIDEO=headless"),
                                const_cast<char*>(input.c_str()),
                                const_cast<char*>("VELUNOR_SEED=5"), nullptr}
                 .data());
      _exit(127);
    }
    copies_.push_back(copy);
  }

  // Waits for every copy; one that is not done in time is killed.
  const std::vector<CopyRun>& Finish(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (size_t n = 0; n < copies_.size(); ++n) {
      CopyRun& copy = copies_[n];
      int status = 0;
      while (waitpid(copy.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) kill(copy.pid, SIGKILL);
        std::this_thread::sleep_for(5ms);
      }
      copy.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      copy.out = Slurp(Output(n));
    }
    return copies_;
  }

  void RemoveIfPassed() const {
    if (testing::Test::HasFailure()) return;
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }

 private:
  std::string Output(size_t n) const { return (base_ / ("out" + std::to_string(n))).string(); }

  fs::path base_, folder_;
  std::vector<CopyRun> copies_;
};

// One game that lands `drops` stones with the drop key before Esc ends it (each landing scores
// more), then the result under `name`, the Hall of Fame and the way out.
std::string GameWithDrops(int drops, const std::string& name) {
  std::string script = "wait 8000\nkey Return\nwait 3000\nkey Return\nwait 3000\n";
  for (int i = 0; i < drops; ++i) script += "key Down\nwait 300\n";
  return script + "key Esc\nwait 3000\nkey Return\nwait 3000\ntype " + name +
         "\nkey Return\nwait 2000\ntype Test\nkey Return\nwait 5000\nkey Return\nwait 3000\n"
         "key Esc\nwait 2000\nkey Esc\n";
}

struct Entry {
  std::string name;
  int32_t score;
};

std::vector<Entry> TableEntries(const std::string& file) {
  std::vector<Entry> entries;
  for (int place = 0; place < 10 && file.size() == 407; ++place) {
    std::string name;
    for (int i = 0; i < static_cast<uint8_t>(file[place * 11]) && i < 10; ++i)
      name += static_cast<char>(255 - static_cast<uint8_t>(file[place * 11 + 1 + i]));
    int32_t score = 0;
    for (int byte = 3; byte >= 0; --byte)
      score = score * 256 + static_cast<uint8_t>(file[121 + place * 4 + byte]);
    entries.push_back({name, score});
  }
  return entries;
}

// A copy stopped in its save keeps the folder lock for ever; the test holds it the same way.
// Eight copies end their games at once behind it: after the lock wait each saves without it,
// all at the same moment, and still all eight results are in the table, in score order.
TEST(CopiesAtOnceTest, EightCopiesBehindAHeldLockKeepEveryResult) {
  constexpr int kCopies = 8;
  SharedFolder shared;
  shared.Put("velunor.his", SmallScoresTable());
  shared.Put("velunor.doc", StoredDocumentation());
  const int lock = open(shared.folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  for (int copy = 0; copy < kCopies; ++copy)
    shared.Start(GameWithDrops(copy, "C" + std::to_string(copy)));
  const auto& copies = shared.Finish(120s);
  close(lock);
  for (const CopyRun& copy : copies) EXPECT_EQ(copy.exitCode, 0) << copy.out;

  const std::vector<Entry> table = TableEntries(shared.Read("velunor.his"));
  ASSERT_EQ(table.size(), 10u);
  // More drops, more points: C7 first down to C0, then the two best of the old table.
  for (int place = 0; place < kCopies; ++place)
    EXPECT_EQ(table[place].name, "C" + std::to_string(kCopies - 1 - place))
        << "place " << place + 1;
  EXPECT_EQ(table[8].name, "P2");
  EXPECT_EQ(table[9].name, "P6");
  for (int place = 1; place < 10; ++place)
    EXPECT_GT(table[place - 1].score, table[place].score) << "place " << place + 1;
  shared.RemoveIfPassed();
}

// Started together in a fresh folder, every copy passes the manual step as a single start
// does: the first to get there writes velunor.doc, and no other finds it half-written.
TEST(CopiesAtOnceTest, FirstStartsAtOnceAllPassTheManualStep) {
  constexpr int kRounds = 5, kCopies = 8;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    SharedFolder shared;
    for (int copy = 0; copy < kCopies; ++copy)
      shared.Start("wait 8000\nkey Return\nwait 3000\nkey Esc\nwait 2000\nkey Esc\n");
    int written = 0;
    for (const CopyRun& copy : shared.Finish(60s)) {
      EXPECT_EQ(copy.exitCode, 0) << copy.out;
      EXPECT_EQ(copy.out.find("Runtime error"), std::string::npos) << copy.out;
      EXPECT_NE(copy.out.find("erfolgreich beendet"), std::string::npos) << copy.out;
      written += copy.out.find("Schreibe <VELUNOR.DOC> ( 14788 )") != std::string::npos;
    }
    EXPECT_GE(written, 1);
    EXPECT_EQ(shared.Read("velunor.doc"), StoredDocumentation());
    EXPECT_EQ(FolderListing(shared.folder()),
              (std::set<std::string>{"velunor.bgi", "velunor.dat", "velunor.doc", "velunor.his"}));
    shared.RemoveIfPassed();
  }
}

}  // namespace
