// The browser build (make web) run by node against the native program: the same scripts and
// seed must give the same shots, text pages, files, output and exit codes. Skipped when the
// browser build is missing, unless VELUNOR_REQUIRE_WEB=1 (make test sets it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "scores/highscore_record.h"
#include "tests/support/run_game.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {
const std::string kSite = VELUNOR_WEB_SITE;
const std::string kRunner = std::string(VELUNOR_TESTS_DIR) + "/web/run_wasm.js";

bool WebBuildPresent() {
  return fs::exists(kSite + "/velunor.wasm") && fs::exists(VELUNOR_NODE);
}

#define REQUIRE_WEB_BUILD()                                                           \
  do {                                                                                \
    if (!WebBuildPresent()) {                                                         \
      const char* require = std::getenv("VELUNOR_REQUIRE_WEB");                       \
      if (require && std::string(require) == "1") FAIL() << kSite << " is not built"; \
      GTEST_SKIP() << "no browser build in " << kSite << " (make web)";               \
    }                                                                                 \
  } while (0)

struct Case {
  const char* name;
  std::vector<std::string> args;
  std::string script;
  std::vector<std::string> shots;
  bool scoresTable = false;  // start with a table of small scores, so a game wins place 1
  bool withDriver = true;    // velunor.bgi in the folder
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Between them the scripts pass every screen: the check list and the intro, the welcome window,
// the menus, the options and their dialogs, a game to its end, the name input with German
// letters, the Hall of Fame, the quit confirmation and the closing line, a fatal error and a
// script that runs out.
const Case kCases[] = {
    {"intro",
     {},
     "wait 1500\nshot checks.txt\nshot checks.png\nwait 5000\nshot intro1.png\nwait 2500\n"
     "shot intro2.png\nwait 2500\nshot intro3.png\n",
     {"checks.txt", "checks.png", "intro1.png", "intro2.png", "intro3.png"}},
    {"game_and_hall_of_fame",
     {"no_intro", "0"},
     "wait 8000\nshot welcome.png\nkey Return\nwait 3000\nshot menu.png\nkey Return\n"
     "wait 3000\nkey Left Up Down\nwait 500\nshot game.png\nkey Esc\nwait 3000\nshot over.png\n"
     "key Return\nwait 3000\ntype Jörg\nwait 10\nshot name.png\nkey Return\nwait 2000\n"
     "type Grüße\nkey Return\nwait 1500\nshot reveal.png\nwait 3500\nshot hall.png\n"
     "key Return\nwait 3000\nkey Esc\nwait 2000\nshot quit.png\nkey Esc\nwait 3000\n",
     {"welcome.png", "menu.png", "game.png", "over.png", "name.png", "reveal.png", "hall.png",
      "quit.png"},
     true},
    {"options_and_highscore_menu",
     {"no_intro", "0"},
     "wait 8000\nkey Return\nwait 3000\nkey Down Return\nwait 3000\nshot options.png\n"
     "key Return\nwait 500\nkey Down Return\nwait 500\nkey Down Down Down Return\nwait 1000\n"
     "shot option_a.png\nkey Right Right Return\nwait 1000\nshot option_b.png\nkey Esc\n"
     "wait 3000\nkey Down Down Return\nwait 3000\nshot option_c.png\nkey Down Return\nwait 1000\n"
     "shot option_d.png\nkey Esc\nwait 1000\nkey Esc\nwait 2000\nkey Esc\nwait 2000\nkey Esc\n"
     "wait 3000\n",
     {"options.png", "option_a.png", "option_b.png", "option_c.png", "option_d.png"}},
    {"fatal_error_without_driver", {"no_intro"}, "wait 5000\nshot fatal.txt\n", {}, false, false},
};

VelunorOptions OptionsFor(const Case& c) {
  VelunorOptions options{.args = c.args, .script = c.script, .env = {{"VELUNOR_SEED", "17"}}};
  if (c.scoresTable)
    options.files.push_back({"velunor.his", SmallScoresTable({3, 10, 1, 7, 5, 9, 2, 8, 4, 6})});
  if (!c.withDriver) {
    options.copyGameFiles = false;
    options.files.push_back({"velunor.dat", ""});
  }
  return options;
}

class WebAgainstNative : public testing::TestWithParam<Case> {};

INSTANTIATE_TEST_SUITE_P(Scripts, WebAgainstNative, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(WebAgainstNative, GivesTheSameScreensFilesAndEnd) {
  REQUIRE_WEB_BUILD();
  const Case& c = GetParam();
  VelunorOptions options = OptionsFor(c);
  const VelunorRun native = RunVelunor(options);
  options.launcher = {VELUNOR_NODE, "--no-experimental-fetch", kRunner, kSite};
  options.gameDir = kSite;
  if (!c.withDriver) options.files = {{"velunor.dat", ""}};
  const VelunorRun web = RunVelunor(options);

  EXPECT_EQ(web.exitCode, native.exitCode);
  EXPECT_EQ(web.out, native.out);
  EXPECT_EQ(web.err, native.err);
  for (const char* file : {"velunor.his", "velunor.doc"}) {
    EXPECT_EQ(fs::exists(web.Path(file)), fs::exists(native.Path(file))) << file;
    EXPECT_TRUE(web.ReadFile(file) == native.ReadFile(file)) << file << " differs";
  }
  for (const std::string& shot : c.shots) ExpectSameShot(native, web, shot);
  if (!HasFailure()) {
    fs::remove_all(fs::path(native.folder).parent_path());
    fs::remove_all(fs::path(web.folder).parent_path());
  } else {
    ADD_FAILURE() << "kept " << native.folder << " and " << web.folder;
  }
}

TEST(WebBuild, ItsScriptsParse) {
  REQUIRE_WEB_BUILD();
  for (const char* script : {"velunor.js", "page.js", "sw.js"}) {
    const std::string command = std::string(VELUNOR_NODE) + " --check " + kSite + "/" + script;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
}
}  // namespace
