// The real program, run headless with input scripts.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"

namespace {
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ProgramRunTest, MissingDriverIsAFatalErrorWithExitCodeZero) {
  const VelunorRun run = RunVelunor({.copyGameFiles = false, .files = {{"velunor.dat", "x"}}});
  EXPECT_EQ(run.exitCode, 0);
  // The label of the failed check is still open: the message's empty first line ends it.
  const std::string ending =
      "Suche BGI-Treiber     :\n"
      "Ein schwerwiegender Fehler ist aufgetreten\n"
      "Das Programm mußte abgebrochen werden\n"
      "Grund : BGI-Treiber ist nicht vorhanden\n"
      "Zur Fehlerbehebung bitte <VELUNOR.DOC> lesen\n"
      "\n";
  ASSERT_GE(run.out.size(), ending.size());
  EXPECT_EQ(run.out.substr(run.out.size() - ending.size()), ending) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST(ProgramRunTest, BadScriptIsRefusedBeforeAnythingRuns) {
  const VelunorRun run = RunVelunor({.script = "wait 10\nkey Up\nkey Sideways\n"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(Contains(run.err, "line 3: unknown key \"Sideways\"")) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.ReadFile("velunor.doc"), "");  // the checks never ran
}

TEST(ProgramRunTest, RunEndsSixtySecondsAfterTheScript) {
  const VelunorRun run = RunVelunor(
      {.args = {"no_intro"}, .script = "wait 1500\nshot list.txt\nwait 5000\nshot menu.png\n"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.err, "velunor: input script ended\n");
  EXPECT_TRUE(Contains(run.ReadFile("list.txt"), "Suche BGI-Treiber     : Vorhanden\n"));
  IndexedImage menu;
  ASSERT_TRUE(ReadIndexedPng(run.Path("menu.png"), menu));
  EXPECT_EQ(menu.width, 320);
  EXPECT_EQ(menu.height, 200);
}
}  // namespace

namespace {
TEST(ProgramRunTest, WindowWithoutDisplayIsTheGraphicsModeFatalError) {
  const VelunorRun run =
      RunVelunor({.env = {{"VELUNOR_VIDEO", "window"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                  .timeoutSeconds = 30});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Contains(run.out, "Grund : Grafikmodus MCGA nicht einschaltbar\n")) << run.out;
  EXPECT_TRUE(Contains(run.err, "velunor: no window: ")) << run.err;
}
}  // namespace
