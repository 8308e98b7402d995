/*
 * Runs the game as a child process in its own folder and gathers what it leaves behind. RunVelunor
 * lays out a base folder with the script and captured output beside a "game" subfolder, fills that
 * subfolder, then forks, waits and reads the results back into a VelunorRun. The other functions
 * work from that result: reading files, comparing the shots of two runs, or deleting the folders.
 */
#include "tests/support/run_game.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/reference_images.h"
#include "tests/support/test_env.h"
#include "tests/support/test_folders.h"

namespace fs = std::filesystem;
extern char** environ;

namespace {
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Inherited VELUNOR_ variables are dropped, then the defaults go in, and options.env comes last so
// that it wins: {"VELUNOR_VIDEO", "window"} first erases "VELUNOR_VIDEO=headless". The "=" in the
// prefix keeps a name from matching a longer one that starts alike.
std::vector<std::string> Environment(const VelunorOptions& options, const fs::path& script) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "VELUNOR_", 8) != 0) env.push_back(*e);
  env.push_back("VELUNOR_VIDEO=headless");
  if (!options.script.empty()) env.push_back("VELUNOR_INPUT=" + script.string());
  for (const auto& [name, value] : options.env) {
    const std::string prefix = name + "=";
    std::erase_if(env, [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    env.push_back(prefix + value);
  }
  return env;
}
}  // namespace

std::string VelunorProgram() {
  return GameDir() + "/velunor";
}

std::vector<std::string> ShotNames(const std::string& script) {
  std::vector<std::string> names;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("shot ", 0) == 0) names.push_back(line.substr(5));
  return names;
}

std::string VelunorRun::ReadFile(const std::string& name) const {
  return Slurp(Path(name));
}

void RemoveRunFolder(const VelunorRun& run) {
  if (run.folder.empty()) return;
  std::error_code ignored;
  // run.folder is the "game" subfolder, so its parent goes, taking the script, stdout and stderr
  // files along.
  fs::remove_all(fs::path(run.folder).parent_path(), ignored);
}

VelunorRun RunVelunor(const VelunorOptions& options) {
  VelunorRun run;
  const fs::path base = MakeTestFolder("velunor-run");
  if (base.empty()) return run;
  const fs::path folder = base / "game";
  fs::create_directory(folder);
  run.folder = folder.string();
  const fs::path gameDir = options.gameDir.empty() ? GameDir() : options.gameDir;
  if (options.copyGameFiles)
    for (const char* name : {"velunor.dat", "velunor.bgi"})
      if (fs::exists(gameDir / name)) fs::copy_file(gameDir / name, folder / name);
  for (const auto& [name, contents] : options.files) Write(folder / name, contents);
  if (options.prepare) options.prepare(run.folder);
  const fs::path script = base / "script.txt", out = base / "stdout", err = base / "stderr";
  if (!options.script.empty()) Write(script, options.script);

  std::vector<std::string> env = Environment(options, script);
  std::vector<std::string> args = options.launcher;
  if (args.empty()) args = {VelunorProgram()};
  args.insert(args.end(), options.args.begin(), options.args.end());
  // These pointers lead into the strings of args and env, so neither vector may change before
  // execve.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  for (auto& e : env) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  // Text still buffered at the fork would exist in both processes and could be written twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // The child leaves with _exit, so the test program's exit handlers don't run a second time;
    // 127 marks a failed chdir or execve.
    if (chdir(run.folder.c_str()) != 0) _exit(127);
    std::freopen(out.c_str(), "w", stdout);
    std::freopen(err.c_str(), "w", stderr);
    // execve doesn't search PATH, and a relative launcher path is resolved from the run folder.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (child < 0) return run;
  if (options.whileRunning) options.whileRunning(child, run.folder);
  int status = 0;
  // The clock starts after whileRunning returns, so time spent there doesn't count towards the
  // timeout.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // Reaps the killed child, so no zombie remains; the -1 then overrides its real status.
      waitpid(child, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Slurp(out);
  run.err = Slurp(err);
  return run;
}

void ExpectSameShot(const VelunorRun& expected, const VelunorRun& run, const std::string& shot) {
  if (shot.ends_with(".txt")) {
    EXPECT_EQ(run.ReadFile(shot), expected.ReadFile(shot)) << shot;
    return;
  }
  IndexedImage a, b;
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(ReadIndexedPng(expected.Path(shot), a)) << shot;
  ASSERT_TRUE(ReadIndexedPng(run.Path(shot), b)) << run.Path(shot);
  EXPECT_EQ(b.width, a.width) << shot;
  EXPECT_EQ(b.height, a.height) << shot;
  EXPECT_TRUE(b.pixels == a.pixels) << shot << ": the pixels differ";
  EXPECT_TRUE(b.registers == a.registers) << shot << ": the palette differs";
}
