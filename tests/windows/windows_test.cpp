// The Windows program (make windows) under wine against the native program: the same session
// must give the same shots, output, table and exit code, the same refusals of bad input, and
// the same safety for two copies in one folder; the zip must hold what a player needs and start
// from any folder. Skipped when the Windows build or wine is missing, unless
// VELUNOR_REQUIRE_WINDOWS=1 (make test sets it).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/e2e_platform/window_support.h"
#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"
#include "tests/support/test_files.h"
#include "tests/support/test_folders.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
const std::string kBuild = VELUNOR_WINDOWS_BUILD;
const std::string kGame = kBuild + "/game";
const std::string kZip = kBuild + "/velunor-" VELUNOR_VERSION "-windows-x86_64.zip";
const std::string kWine = VELUNOR_WINE;
const std::string kPrefix = VELUNOR_WINE_PREFIX;

bool WindowsBuildPresent() {
  return fs::exists(kGame + "/velunor.exe") && fs::exists(kGame + "/velunor.dat") &&
         fs::exists(kZip) && fs::exists(kWine);
}

// One prefix for every test, made once by whichever test comes first (they run as parallel
// processes), and a wine server that outlives each run, so a run costs half a second more
// than the native one instead of four.
bool WineReady() {
  static const bool ready = [] {
    setenv("WINEPREFIX", kPrefix.c_str(), 1);
    // Wine keeps its server's sockets in a folder of $TMPDIR that outlives the server: one of
    // our own beside the prefix, which every wine of these tests then shares.
    const std::string temp = kPrefix + "-tmp";
    std::error_code ignored;
    fs::create_directories(temp, ignored);
    setenv("TMPDIR", temp.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);  // no installer dialogs for .NET, Gecko
    const int lock = open((kPrefix + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) return false;
    bool made = fs::exists(kPrefix + "/system.reg");
    if (!made) {
      // The registry reaches its files when the wine server ends.
      const std::string boot = "'" + kWine + "' wineboot -i >/dev/null 2>&1; wineserver -w";
      // A wine without its 32-bit half reports a failure, yet the prefix is whole.
      [[maybe_unused]] const int booted = std::system(boot.c_str());
      made = fs::exists(kPrefix + "/system.reg");
    }
    std::system("wineserver -p60 >/dev/null 2>&1");
    close(lock);
    return made;
  }();
  return ready;
}

// A prefix for the window alone: wine's desktop process, which the wine server keeps for every
// later program of its prefix, takes the display of the program that started it, and the other
// tests start it without one. Linked to the shared prefix's files but for the registry, which
// wine rewrites.
std::string WindowPrefix() {
  const std::string prefix = kPrefix + "-window";
  if (!fs::exists(prefix + "/system.reg")) {
    fs::remove_all(prefix);
    const std::string copy = "cp -al '" + kPrefix + "' '" + prefix + "' && cd '" + prefix +
                             "' && for f in *.reg; do rm \"$f\" && cp '" + kPrefix +
                             "'/\"$f\" .; done";
    if (std::system(copy.c_str()) != 0) return "";
  }
  return prefix;
}

void EndWineServer(const std::string& prefix) {
  [[maybe_unused]] const int ended =
      std::system(("WINEPREFIX='" + prefix + "' wineserver -k >/dev/null 2>&1").c_str());
}

#define REQUIRE_WINDOWS_BUILD()                                                         \
  do {                                                                                  \
    if (!WindowsBuildPresent()) {                                                       \
      const char* require = std::getenv("VELUNOR_REQUIRE_WINDOWS");                     \
      if (require && std::string(require) == "1") FAIL() << kBuild << " is not built";  \
      GTEST_SKIP() << "no Windows build in " << kBuild << " or no wine (make windows)"; \
    }                                                                                   \
    ASSERT_TRUE(WineReady()) << "no wine prefix in " << kPrefix;                        \
  } while (0)

// The same options, for velunor.exe under wine: the program and SDL2.dll go into the run's
// folder beside the game files, since the program plays in its own folder.
VelunorOptions UnderWine(VelunorOptions options) {
  options.launcher = {kWine, "velunor.exe"};
  options.gameDir = kGame;
  auto prepare = options.prepare;
  options.prepare = [prepare](const std::string& folder) {
    fs::copy_file(kGame + "/velunor.exe", folder + "/velunor.exe");
    fs::copy_file(kBuild + "/velunor-" VELUNOR_VERSION "-windows-x86_64/SDL2.dll",
                  folder + "/SDL2.dll");
    if (prepare) prepare(folder);
  };
  return options;
}

// The script's path as each system writes it (/tmp/... and Z:\tmp\...) is the same file.
std::string WithoutScriptPath(std::string text) {
  const std::string name = "script.txt";
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const size_t space = text.rfind(' ', at);
    const size_t from = space == std::string::npos ? 0 : space + 1;
    text.erase(from, at - from);
    at = from;
  }
  return text;
}

void ExpectSameEnd(const VelunorRun& native, const VelunorRun& wine) {
  EXPECT_EQ(wine.exitCode, native.exitCode);
  EXPECT_EQ(wine.out, native.out);
  EXPECT_EQ(WithoutScriptPath(wine.err), WithoutScriptPath(native.err));
  for (const char* file : {"velunor.his", "velunor.doc"}) {
    EXPECT_EQ(fs::exists(wine.Path(file)), fs::exists(native.Path(file))) << file;
    EXPECT_TRUE(wine.ReadFile(file) == native.ReadFile(file)) << file << " differs";
  }
}

void RemoveIfPassed(const std::vector<const VelunorRun*>& runs) {
  if (testing::Test::HasFailure()) {
    for (const VelunorRun* run : runs) ADD_FAILURE() << "kept " << run->folder;
    return;
  }
  for (const VelunorRun* run : runs) RemoveRunFolder(*run);
}

const std::string kSession =
    ReadFileText(std::string(VELUNOR_TESTS_DIR) + "/run_sequence/play_through/session.txt");

TEST(WindowsProgram, PlaysTheRecordedSessionAsTheNativeOneDoes) {
  REQUIRE_WINDOWS_BUILD();
  ASSERT_FALSE(kSession.empty());
  const VelunorOptions options{
      .args = {"0"},
      .script = kSession,
      .env = {{"VELUNOR_SEED", "7"}},
      .files = {{"velunor.his", SmallScoresTable({3, 10, 1, 7, 5, 9, 2, 8, 4, 6})}}};
  const VelunorRun native = RunVelunor(options);
  const VelunorRun wine = RunVelunor(UnderWine(options));
  EXPECT_EQ(native.exitCode, 0) << native.err;
  ExpectSameEnd(native, wine);
  const std::vector<std::string> shots = ShotNames(kSession);
  EXPECT_GE(shots.size(), 10u);
  for (const std::string& shot : shots) ExpectSameShot(native, wine, shot);
  RemoveIfPassed({&native, &wine});
}

struct BadInput {
  const char* name;
  VelunorOptions options;
};

void PrintTo(const BadInput& c, std::ostream* out) {
  *out << c.name;
}

// What the player may get wrong: a script the parser refuses (before anything runs), a
// missing graphics driver (the fatal error of the start-up), a damaged table (lengths beyond
// their fields, which are read only within them and written valid).
std::vector<BadInput> BadInputs() {
  std::string damaged = SmallScoresTable({3, 10, 1, 7, 5, 9, 2, 8, 4, 6});
  damaged[0] = static_cast<char>(200);
  damaged[187] = static_cast<char>(250);
  return {
      {"bad_script_line", {.args = {"no_intro"}, .script = "wait 100\nkey Return\nfly away\n"}},
      {"missing_driver",
       {.args = {"no_intro"},
        .script = "wait 5000\nshot fatal.txt\n",
        .prepare = [](const std::string& folder) { fs::remove(folder + "/velunor.bgi"); }}},
      {"damaged_table",
       {.args = {"no_intro", "0"},
        .script = "wait 8000\nkey Return\nwait 3000\nkey Down Down Return\nwait 3000\n"
                  "shot hall.txt\nkey Esc\nwait 2000\nkey Esc\nwait 2000\nkey Esc\nwait 3000\n",
        .files = {{"velunor.his", damaged}}}},
  };
}

class WindowsBadInput : public testing::TestWithParam<BadInput> {};

INSTANTIATE_TEST_SUITE_P(Cases, WindowsBadInput, testing::ValuesIn(BadInputs()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(WindowsBadInput, GivesTheNativeMessageAndExitCode) {
  REQUIRE_WINDOWS_BUILD();
  const VelunorRun native = RunVelunor(GetParam().options);
  const VelunorRun wine = RunVelunor(UnderWine(GetParam().options));
  ExpectSameEnd(native, wine);
  for (const std::string& shot : ShotNames(GetParam().options.script))
    ExpectSameShot(native, wine, shot);
  RemoveIfPassed({&native, &wine});
}

// Starts velunor.exe under wine in the folder with the script; returns its process id.
pid_t StartInFolder(const std::string& folder, const std::string& script,
                    const std::vector<std::string>& args, const std::string& output) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("VELUNOR_VIDEO", "headless", 1);
    setenv("VELUNOR_SEED", "7", 1);
    setenv("VELUNOR_INPUT", script.c_str(), 1);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<std::string> words = {kWine, "velunor.exe"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

int WaitFor(pid_t child, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(10ms);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Complemented(const std::string& text) {
  std::string stored = text;
  for (char& c : stored) c = static_cast<char>(255 - static_cast<unsigned char>(c));
  return stored;
}

// Two copies in one folder, each entering a result and ending at the same moment: the table
// keeps both, and no temporary file stays.
TEST(WindowsProgram, TwoCopiesEndingAtOnceKeepBothEntries) {
  REQUIRE_WINDOWS_BUILD();
  const std::string base = MakeTestFolder("velunor-wine-copies");
  const std::string folder = base + "/game";
  fs::create_directory(folder);
  for (const char* name : {"velunor.exe", "velunor.dat", "velunor.bgi"})
    fs::copy_file(kGame + "/" + name, folder + "/" + name);
  fs::copy_file(kBuild + "/velunor-" VELUNOR_VERSION "-windows-x86_64/SDL2.dll",
                folder + "/SDL2.dll");
  std::ofstream(folder + "/velunor.his", std::ios::binary)
      << SmallScoresTable({3, 10, 1, 7, 5, 9, 2, 8, 4, 6});
  std::vector<pid_t> copies;
  for (const char* name : {"ERSTE", "ZWEITE"}) {
    const std::string script = base + "/" + name + ".txt";
    std::ofstream(script) << "wait 8000\nkey Return\nwait 3000\nkey Return\nwait 3000\n"
                             "key Left Up Down\nwait 500\nkey Esc\nwait 3000\nkey Return\n"
                             "wait 3000\ntype "
                          << name
                          << "\nkey Return\nwait 2000\ntype gut\nkey Return\nwait 5000\n"
                             "key Return\nwait 3000\nkey Esc\nwait 2000\nkey Esc\nwait 3000\n";
    copies.push_back(StartInFolder(folder, script, {"no_intro", "0"}, base + "/" + name + ".out"));
  }
  for (size_t copy = 0; copy < copies.size(); ++copy)
    EXPECT_EQ(WaitFor(copies[copy], 120s), 0) << "copy " << copy + 1 << ", see " << base;
  const std::string table = ReadFileText(folder + "/velunor.his");
  EXPECT_EQ(table.size(), 407u);
  EXPECT_NE(table.find(Complemented("ERSTE")), std::string::npos);
  EXPECT_NE(table.find(Complemented("ZWEITE")), std::string::npos);
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().rfind("velunor.his.", 0), std::string::npos)
        << entry.path();
  if (!HasFailure()) fs::remove_all(base);
}

// The zip: one folder of the program, its files and the licences, and the game starts from it
// wherever it is unpacked, here a path with a space and letters beyond ASCII, and plays there.
TEST(WindowsZip, HoldsThePlayersFilesAndStartsFromAnyFolder) {
  REQUIRE_WINDOWS_BUILD();
  const std::string folder = "velunor-" VELUNOR_VERSION "-windows-x86_64";
  const std::string listing = CommandOutput("unzip -Z1 '" + kZip + "' | sort");
  EXPECT_EQ(listing, folder + "/\n" + folder + "/COPYING.txt\n" + folder + "/README.txt\n" +
                         folder + "/SDL2-LICENSE.txt\n" + folder + "/SDL2.dll\n" + folder +
                         "/velunor.bgi\n" + folder + "/velunor.dat\n" + folder + "/velunor.exe\n" +
                         folder + "/velunor.txt\n");
  const std::string base = MakeTestFolder("velunor-wine-zip");
  const std::string unpacked = base + "/Mein Spiel – Größe äöü";
  fs::create_directory(unpacked);
  ASSERT_EQ(std::system(("cd '" + unpacked + "' && unzip -q '" + kZip + "'").c_str()), 0);
  const std::string game = unpacked + "/" + folder;
  EXPECT_NE(ReadFileText(game + "/COPYING.txt").find("GNU GENERAL PUBLIC LICENSE"),
            std::string::npos);
  EXPECT_NE(ReadFileText(game + "/SDL2-LICENSE.txt").find("provided 'as-is'"), std::string::npos);
  EXPECT_EQ(
      CommandOutput("cd '" + base + "' && '" + kWine + "' '" + game + "/velunor.exe' --version"),
      "velunor " VELUNOR_VERSION "\n");

  // Started from elsewhere, it plays in its own folder: the checks pass there, the integrity
  // check of a program file whose path is not ASCII included, and the files land there.
  const VelunorRun run = RunVelunor({.args = {"no_intro"},
                                     .script = "wait 4000\nshot checks.txt\n",
                                     .copyGameFiles = false,
                                     .launcher = {kWine, game + "/velunor.exe"}});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  const std::string checks = ReadFileText(game + "/checks.txt");
  EXPECT_NE(checks.find("Checksumme O.K."), std::string::npos) << checks;
  EXPECT_TRUE(fs::exists(game + "/velunor.doc"));
  EXPECT_FALSE(fs::exists(run.Path("velunor.doc")));
  if (!HasFailure()) {
    RemoveRunFolder(run);
    fs::remove_all(base);
  }
}

// Unpacked where the player may not write (a read-only file system here, as Program Files is
// for a player), the game plays in %APPDATA%\VELUNOR with copies of the read-only files.
TEST(WindowsZip, PlaysInTheUsersFolderWhereItsOwnCannotBeWritten) {
  REQUIRE_WINDOWS_BUILD();
  if (geteuid() != 0) GTEST_SKIP() << "mounting a read-only file system needs root";
  const std::string base = MakeTestFolder("velunor-wine-readonly");
  const std::string readOnly = base + "/Programme";
  fs::create_directory(readOnly);
  if (mount("tmpfs", readOnly.c_str(), "tmpfs", 0, "size=16m") != 0)
    GTEST_SKIP() << "no tmpfs mount here: " << std::strerror(errno);
  const bool unpacked =
      std::system(("cd '" + readOnly + "' && unzip -q '" + kZip + "'").c_str()) == 0 &&
      mount(nullptr, readOnly.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  const std::string users = kPrefix + "/drive_c/users";
  for (const auto& user : fs::directory_iterator(users))
    fs::remove_all(user.path() / "AppData/Roaming/VELUNOR");
  VelunorRun run;
  if (unpacked)
    run = RunVelunor({.args = {"no_intro"},
                      .script = "wait 4000\nshot checks.txt\n",
                      .copyGameFiles = false,
                      .launcher = {kWine, readOnly + "/velunor-" VELUNOR_VERSION
                                                     "-windows-x86_64/velunor.exe"}});
  umount2(readOnly.c_str(), MNT_DETACH);
  ASSERT_TRUE(unpacked);
  EXPECT_EQ(run.exitCode, 3) << run.err;
  std::string folder;
  for (const auto& user : fs::directory_iterator(users))
    if (fs::exists(user.path() / "AppData/Roaming/VELUNOR/velunor.doc"))
      folder = (user.path() / "AppData/Roaming/VELUNOR").string();
  ASSERT_FALSE(folder.empty()) << "no velunor.doc in any user's %APPDATA%\\VELUNOR";
  EXPECT_TRUE(ReadFileBytes(folder + "/velunor.dat") == ReadFileBytes(kGame + "/velunor.dat"));
  EXPECT_TRUE(ReadFileBytes(folder + "/velunor.bgi") == ReadFileBytes(kGame + "/velunor.bgi"));
  EXPECT_NE(ReadFileText(folder + "/checks.txt").find("Checksumme O.K."), std::string::npos);
  if (!HasFailure()) {
    RemoveRunFolder(run);
    fs::remove_all(base);
    fs::remove_all(folder);
  }
}

// Under wine on a virtual X display: the window shows the screen the program drew, a key
// pressed there reaches the game, and Ctrl+C ends it with the table saved.
TEST(WindowsWindow, ShowsThePictureTakesAKeyAndEndsOnCtrlC) {
  REQUIRE_WINDOWS_BUILD();
  if (WindowToolsMissing()) GTEST_SKIP() << "Xvfb, import or xdotool missing";
  const std::string prefix = WindowPrefix();
  ASSERT_FALSE(prefix.empty());
  EndWineServer(prefix);  // one a run before may have left, on its display
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  IndexedImage shot;
  WindowGeometry window;
  std::string detail;
  bool sawShot = false, found = false, recorded = false;
  int differing = -1;
  const auto drive = [&](int pid, const std::string& folder) {
    sawShot = WaitForPng(folder + "/welcome.png", shot, 60s);
    found = VelunorWindowGeometry(display.Name(), window);
    if (sawShot && found)
      differing = CaptureUntilWindowShows(display.Name(), folder + "/screen.ppm", window, shot,
                                          detail, 20s);
    PressInWindow(display, "Return");
    recorded = WaitForFileText(folder + "/record.txt", "key Return", 20s);
    // Wine hands a SIGINT to the program as Ctrl+C, which ends it as designed; the system's
    // own handler would end it with the code of an interruption and nothing saved.
    kill(pid, SIGINT);
  };
  const VelunorRun run =
      RunVelunor(UnderWine({.args = {"no_intro"},
                            .script = "wait 10000\nshot welcome.png\nwait 60000\n",
                            .env = {{"VELUNOR_VIDEO", "window"},
                                    {"DISPLAY", display.Name()},
                                    {"WINEPREFIX", prefix},
                                    {"VELUNOR_RECORD", "record.txt"},
                                    {"VELUNOR_SEED", "11"}},
                            .timeoutSeconds = 90,
                            .whileRunning = drive}));
  ASSERT_TRUE(sawShot) << run.err;
  ASSERT_TRUE(found);
  EXPECT_EQ(differing, 0) << detail;
  EXPECT_TRUE(recorded) << run.ReadFile("record.txt");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.ReadFile("velunor.his").size(), 407u);
  EndWineServer(prefix);
  RemoveIfPassed({&run});
}
}  // namespace
