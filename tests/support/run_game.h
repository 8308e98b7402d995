// Runs the real program, build-*/game/velunor, the way a player starts it, for end-to-end
// tests.
//
//   VelunorRun run = RunVelunor({.args = {"no_intro"}, .script = "wait 500\nkey Esc\n"});
//   EXPECT_EQ(run.exitCode, 0);
//   EXPECT_NE(run.out.find("VELUNOR erfolgreich beendet"), std::string::npos);
//   IndexedImage shot;  // tests/support/reference_images.h
//   ASSERT_TRUE(ReadIndexedPng(run.Path("menu.png"), shot));
//
// Every run gets a fresh temporary folder holding copies of velunor.dat and velunor.bgi
// (unless copyGameFiles is false) and runs there, headless unless the environment says
// otherwise. The script text becomes VELUNOR_INPUT; `shot` files land in the folder. The
// folder stays for the test to read its files, and goes when the test passes.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct VelunorOptions {
  std::vector<std::string> args{};  // the command line, e.g. {"no_intro", "10"}
  std::string script{};             // input script text; empty runs without VELUNOR_INPUT
  // Extra environment, e.g. {"VELUNOR_SEED", "7"}; {"VELUNOR_VIDEO", "window"} and DISPLAY
  // for a real window. Other VELUNOR_ variables of the test's own environment are removed.
  std::vector<std::pair<std::string, std::string>> env{};
  bool copyGameFiles = true;
  // Files to place in the folder before the run: name and contents.
  std::vector<std::pair<std::string, std::string>> files{};
  // Called with the folder once the files are in place, before the program starts (to take
  // away a permission, say).
  std::function<void(const std::string& folder)> prepare{};
  // Another build of the program: the command that starts it (its arguments follow) and the
  // folder of its velunor.dat and velunor.bgi, as for the browser build run by node.
  std::vector<std::string> launcher{};
  std::string gameDir{};
  int timeoutSeconds = 120;  // then the program is killed and exitCode is -1
  // Called once the program runs, with its process id and folder; the run goes on until the
  // program ends (for driving a real window from the test).
  std::function<void(int pid, const std::string& folder)> whileRunning{};
};

struct VelunorRun {
  int exitCode = -1;   // the exit code; -1 when it was killed or did not start
  std::string out;     // standard output
  std::string err;     // standard error
  std::string folder;  // where it ran
  std::string Path(const std::string& name) const { return folder + "/" + name; }
  std::string ReadFile(const std::string& name) const;  // empty when missing
};

VelunorRun RunVelunor(const VelunorOptions& options);
// A run's temporary folder, with its script and output, once the test has looked at it. Tests
// keep only the folders of the runs that failed.
void RemoveRunFolder(const VelunorRun& run);
// The program's path in the build's game folder.
std::string VelunorProgram();
// The names of an input script's shots, in the order it takes them.
std::vector<std::string> ShotNames(const std::string& script);
// Expects the file `shot` of a run as another run wrote it: a text byte for byte, a PNG shot
// pixel for pixel and register for register.
void ExpectSameShot(const VelunorRun& expected, const VelunorRun& run, const std::string& shot);
