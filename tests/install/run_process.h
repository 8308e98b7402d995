// Running a program of the build or of an install as a player would, from a test.
#pragma once
#include <map>
#include <string>
#include <vector>

struct ProcessResult {
  int exitCode = -1;   // -1 when it did not exit normally
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs argv[0] (a path) with its arguments in `folder`. The environment is this process's
// without HOME, XDG_DATA_HOME and every VELUNOR_ variable, plus `environment`, so a run
// sees a fresh user unless the test says otherwise.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& folder,
                         const std::map<std::string, std::string>& environment);
