// cmake --install of this build into a temporary prefix, and the installed launcher run by
// fresh players.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/install/run_process.h"
#include "tests/support/test_env.h"
#include "tests/support/test_files.h"
#include "tests/support/test_folders.h"

#ifndef VELUNOR_CMAKE_COMMAND
#define VELUNOR_CMAKE_COMMAND "/usr/bin/cmake"
#endif

namespace fs = std::filesystem;

namespace {

// Passes the welcome window, then Esc in the main menu and Esc in the quit confirmation.
// The waits leave room for the check list and the animations; the spare Escs only matter
// when the first key still fell into the start-up.
constexpr const char* kQuitScript =
    "wait 8000\n"
    "key Space\n"
    "wait 3000\n"
    "key Esc\n"
    "wait 3000\n"
    "key Esc\n"
    "wait 3000\n"
    "key Esc\n"
    "wait 3000\n"
    "key Esc\n";

constexpr const char* kClosingLine = "VELUNOR erfolgreich beendet\n";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every entry below the folder with its type, size, permissions and times of change, so
// any write, new file or changed mode shows up as a difference.
std::string Snapshot(const fs::path& folder) {
  std::ostringstream listing;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat info {};
    lstat(entry.path().c_str(), &info);
    listing << fs::relative(entry.path(), folder).string() << ' ' << std::oct << info.st_mode
            << std::dec << ' ' << info.st_size << ' ' << info.st_mtim.tv_sec << '.'
            << info.st_mtim.tv_nsec << ' ' << info.st_ctim.tv_sec << '.' << info.st_ctim.tv_nsec
            << '\n';
  }
  return listing.str();
}

// Takes away every write permission in the install, as a shared one has none for a player;
// giving back the owner's lets the test remove it again.
void SetWritable(const fs::path& folder, bool writable) {
  const fs::perms write =
      writable ? fs::perms::owner_write
               : fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  const auto change = writable ? fs::perm_options::add : fs::perm_options::remove;
  fs::permissions(folder, write, change);
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_symlink()) fs::permissions(entry.path(), write, change);
}

class Installed : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = MakeTestFolder("velunor-prefix");
    // The test belongs to the build whose game folder it was given.
    const std::string build = fs::path(GameDir()).parent_path().string();
    // Named by its component, the install lists its files in install_manifest_Unspecified.txt
    // and leaves the manifest of the player's own install, which make uninstall reads, alone.
    const ProcessResult install = RunProcess({VELUNOR_CMAKE_COMMAND, "--install", build,
                                              "--component", "Unspecified", "--prefix", prefix_},
                                             "/", {});
    installLog_ = install.output + install.errors;
    installed_ = install.exitCode == 0;
  }
  static void TearDownTestSuite() {
    SetWritable(prefix_, true);
    fs::remove_all(prefix_);
  }
  void SetUp() override { ASSERT_TRUE(installed_) << installLog_; }

  static fs::path Launcher() { return prefix_ / "bin" / "velunor"; }

  static inline fs::path prefix_;
  static inline std::string installLog_;
  static inline bool installed_ = false;
};

TEST_F(Installed, FilesAreTheBuiltOnesUnchanged) {
  const fs::path game = GameDir();
  const fs::path source = VELUNOR_SOURCE_DIR;
  // The program above all: velunor.dat holds the digest of exactly this file.
  const std::vector<std::pair<fs::path, fs::path>> copies = {
      {"lib/velunor/velunor", game / "velunor"},
      {"share/velunor/velunor.dat", game / "velunor.dat"},
      {"share/velunor/velunor.bgi", game / "velunor.bgi"},
      {"share/applications/velunor.desktop", source / "packaging/velunor.desktop"},
      {"share/metainfo/io.velunor.Velunor.metainfo.xml",
       source / "packaging/io.velunor.Velunor.metainfo.xml"},
      {"share/man/man6/velunor.6", source / "docs/velunor.6"},
  };
  for (const auto& [installed, built] : copies) {
    const std::string bytes = ReadFileText(prefix_ / installed);
    EXPECT_FALSE(bytes.empty()) << installed;
    EXPECT_TRUE(bytes == ReadFileText(built)) << installed << " differs from " << built;
  }
  for (const fs::path& program : {Launcher(), prefix_ / "lib/velunor/velunor"})
    EXPECT_EQ(access(program.c_str(), X_OK), 0) << program;

  // Icons: RGBA PNGs of their size (width and height in the header, colour type 6).
  for (const int size : {64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::string png =
        ReadFileText(prefix_ / "share/icons/hicolor" / name / "apps/velunor.png");
    ASSERT_GT(png.size(), 26u) << name;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
    const std::string expected = {
        0, 0, char(size >> 8), char(size & 255), 0, 0, char(size >> 8), char(size & 255), 8, 6};
    EXPECT_EQ(png.substr(16, 10), expected) << name;
  }
}

// The desktop menu and the software centres read these; their validators are the judges. The
// metadata's newest release is the version the program tells.
TEST_F(Installed, DesktopEntryAndMetadataPassTheirValidators) {
  const fs::path desktop = prefix_ / "share/applications/velunor.desktop";
  const fs::path metainfo = prefix_ / "share/metainfo/io.velunor.Velunor.metainfo.xml";
  for (const std::vector<std::string>& check :
       {std::vector<std::string>{"/usr/bin/desktop-file-validate", desktop},
        std::vector<std::string>{"/usr/bin/appstreamcli", "validate", "--no-net", metainfo}}) {
    const ProcessResult result = RunProcess(check, "/", {});
    EXPECT_EQ(result.exitCode, 0) << check[0] << ":\n" << result.output << result.errors;
  }
  EXPECT_NE(ReadFileText(metainfo).find("<release version=\"" VELUNOR_VERSION "\""),
            std::string::npos);
}

// The manual for a UTF-8 terminal: the text the game writes as velunor.doc, in UTF-8 with LF
// line ends and without the blanks that fill its region.
TEST_F(Installed, ManualIsThereInUtf8) {
  const std::string text = ReadFileText(prefix_ / "share/doc/velunor/velunor.txt");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.find("ö"), std::string::npos) << "not UTF-8";
  std::string dos;
  for (char c : Cp437(text)) {
    if (c == '\n') dos += '\r';
    dos += c;
  }
  const std::string stored = StoredDocumentation();
  ASSERT_LE(dos.size(), stored.size());
  EXPECT_TRUE(stored.compare(0, dos.size(), dos) == 0);
  EXPECT_EQ(stored.find_first_not_of(' ', dos.size()), std::string::npos);
}

TEST_F(Installed, LauncherGivesAFreshPlayerAFolderOfTheirOwn) {
  // A shared install: nothing in it is writable, and nothing in it may change.
  SetWritable(prefix_, false);
  const std::string before = Snapshot(prefix_);

  const fs::path home = MakeTestFolder("velunor-home");
  const fs::path data = home / "data";  // does not exist yet
  const fs::path folder = data / "velunor";
  const fs::path typedIn = MakeTestFolder("velunor-cwd");
  std::ofstream(typedIn / "quit.txt") << kQuitScript;
  // The script path is relative: it is meant from where the command was typed.
  const std::map<std::string, std::string> player = {{"HOME", home},
                                                     {"XDG_DATA_HOME", data},
                                                     {"VELUNOR_VIDEO", "headless"},
                                                     {"VELUNOR_INPUT", "quit.txt"},
                                                     {"VELUNOR_SEED", "1"}};

  // --version only prints: no game folder for it.
  const ProcessResult version = RunProcess({Launcher(), "--version"}, typedIn, player);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "velunor 1.0.0\n");
  EXPECT_FALSE(fs::exists(data));

  const ProcessResult first = RunProcess({Launcher(), "no_intro"}, typedIn, player);
  EXPECT_EQ(first.exitCode, 0) << first.output << first.errors;
  EXPECT_NE(first.output.find("Suche nach Link-Viren : Checksumme O.K.\n"), std::string::npos)
      << first.output;
  EXPECT_NE(first.output.find("Schreibe <VELUNOR.DOC> ( 14788 )"), std::string::npos);
  EXPECT_TRUE(EndsWith(first.output, kClosingLine)) << first.output;
  ASSERT_TRUE(fs::is_directory(folder));
  for (const char* name : {"velunor.dat", "velunor.bgi"}) {
    EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
    EXPECT_EQ(fs::read_symlink(folder / name), fs::canonical(prefix_ / "share/velunor" / name));
  }
  EXPECT_EQ(fs::file_size(folder / "velunor.his"), 407u);
  EXPECT_EQ(fs::file_size(folder / "velunor.doc"), 14788u);
  EXPECT_EQ(FolderListing(typedIn), std::set<std::string>{"quit.txt"});

  // The second start finds everything in place: the same folder, the same links, the
  // manual as it was written; only the highscore table is saved again.
  struct stat folderBefore {
  }, linkBefore{}, docBefore{};
  stat(folder.c_str(), &folderBefore);
  lstat((folder / "velunor.dat").c_str(), &linkBefore);
  stat((folder / "velunor.doc").c_str(), &docBefore);
  const ProcessResult second = RunProcess({Launcher(), "no_intro"}, typedIn, player);
  EXPECT_EQ(second.exitCode, 0) << second.output << second.errors;
  EXPECT_NE(second.output.find("Suche <VELUNOR.DOC>   : Vorhanden\n"), std::string::npos)
      << second.output;
  EXPECT_TRUE(EndsWith(second.output, kClosingLine));
  struct stat folderAfter {
  }, linkAfter{}, docAfter{};
  stat(folder.c_str(), &folderAfter);
  lstat((folder / "velunor.dat").c_str(), &linkAfter);
  stat((folder / "velunor.doc").c_str(), &docAfter);
  EXPECT_EQ(folderAfter.st_ino, folderBefore.st_ino);
  EXPECT_EQ(linkAfter.st_ino, linkBefore.st_ino);
  EXPECT_EQ(docAfter.st_mtim.tv_nsec, docBefore.st_mtim.tv_nsec);
  EXPECT_EQ(docAfter.st_mtim.tv_sec, docBefore.st_mtim.tv_sec);
  EXPECT_EQ(fs::file_size(folder / "velunor.his"), 407u);
  EXPECT_EQ(FolderListing(folder),
            (std::set<std::string>{"velunor.bgi", "velunor.dat", "velunor.doc", "velunor.his"}));

  EXPECT_EQ(Snapshot(prefix_), before);
  SetWritable(prefix_, true);
  fs::remove_all(home);
  fs::remove_all(typedIn);
}

// Without a usable XDG_DATA_HOME (unset, or relative, which the base directory rules say
// to ignore) the folder is ~/.local/share/velunor.
TEST_F(Installed, LauncherFallsBackToTheHomeFolder) {
  for (const char* xdg : {static_cast<const char*>(nullptr), "relative/data"}) {
    const std::string shown = xdg ? xdg : "(unset)";
    const fs::path home = MakeTestFolder("velunor-home");
    const fs::path typedIn = MakeTestFolder("velunor-cwd");
    std::ofstream(typedIn / "quit.txt") << kQuitScript;
    std::map<std::string, std::string> player = {
        {"HOME", home}, {"VELUNOR_VIDEO", "headless"}, {"VELUNOR_INPUT", typedIn / "quit.txt"}};
    if (xdg) player["XDG_DATA_HOME"] = xdg;
    const ProcessResult run = RunProcess({Launcher(), "no_intro"}, typedIn, player);
    EXPECT_EQ(run.exitCode, 0) << shown << run.output << run.errors;
    EXPECT_EQ(fs::file_size(home / ".local/share/velunor/velunor.his"), 407u) << shown;
    EXPECT_FALSE(fs::exists(typedIn / "relative")) << shown;
    fs::remove_all(home);
    fs::remove_all(typedIn);
  }
}

}  // namespace
