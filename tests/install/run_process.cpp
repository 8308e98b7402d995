/*
 * Starts a program in a forked child with files as its standard output and error, waits for it and
 * hands back both texts with the exit code. Environment and arguments are built before the fork,
 * so the child has only to open files, change folder and call execve. The capture folder lives
 * until the parent has read both files.
 */
#include "tests/install/run_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "tests/support/test_files.h"
#include "tests/support/test_folders.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool Inherited(std::string_view entry) {
  // The equals sign limits the first two to that exact name, so HOMEPAGE=x is kept, while VELUNOR_
  // drops every variable that starts with it.
  for (std::string_view dropped : {"HOME=", "XDG_DATA_HOME=", "VELUNOR_"})
    if (entry.substr(0, dropped.size()) == dropped) return false;
  return true;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& folder,
                         const std::map<std::string, std::string>& environment) {
  // Output goes to files rather than pipes: a chatty child can never block on a full pipe.
  const fs::path capture = MakeTestFolder("velunor-run");
  const fs::path outPath = capture / "stdout";
  const fs::path errPath = capture / "stderr";

  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry)
    if (Inherited(*entry)) env.emplace_back(*entry);
  for (const auto& [name, value] : environment) env.push_back(name + "=" + value);
  std::vector<char*> envp, args;
  // Pointers are taken once env is complete, because a later push_back could move the strings.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (auto& a : argCopy) args.push_back(a.data());
  args.push_back(nullptr);

  ProcessResult result;
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    // Exit code 126 means the set-up failed, 127 below that execve did.
    if (out < 0 || err < 0 || in < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  result.output = ReadFileText(outPath);
  result.errors = ReadFileText(errPath);
  fs::remove_all(capture);
  return result;
}
