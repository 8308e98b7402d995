// Start of the platform: the run modes from the environment, the input script, the backend.
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/bounded_read.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/key_recorder.h"
#include "platform/keyboard.h"
#include "platform/os_runtime.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/text_page.h"

namespace {
std::vector<std::string> arguments;
// Far more than hours of recorded play; a script is held in memory whole.
constexpr size_t kMaxScriptBytes = 4 << 20;

// Ends the process, so callers carry on only with values that passed their check.
[[noreturn]] void Refuse(const std::string& message) {
  std::fprintf(stderr, "velunor: %s\n", message.c_str());
  std::exit(2);
}
}  // namespace

void PlatformInit(int argc, char** argv) {
  // With argc 0 there is no program name to skip, and argv + 1 would start past the end of the
  // range.
  arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  const char* video = std::getenv("VELUNOR_VIDEO");
  VideoMode mode = VideoMode::kWindow;
  if (video && std::strcmp(video, "headless") == 0)
    mode = VideoMode::kHeadless;
  else if (video && *video && std::strcmp(video, "window") != 0)
    Refuse(std::string("VELUNOR_VIDEO must be window or headless, not \"") + video + "\"");
  uint64_t seed = 0;
  const char* seedText = std::getenv("VELUNOR_SEED");
  // A variable set to an empty string counts as not given, so the script or the clock chooses; a
  // given 0 is a real seed.
  const bool seedGiven = seedText && *seedText;
  if (seedGiven && !ParseSeed(seedText, seed))
    Refuse(
        std::string("VELUNOR_SEED must be a whole number from 0 to 18446744073709551615, not \"") +
        seedText + "\"");
  InputScript script;
  if (const std::string path = OsEnvironmentPath("VELUNOR_INPUT"); !path.empty()) {
    std::string text, why;
    if (!ReadBoundedFile(path, kMaxScriptBytes, text, why))
      Refuse("cannot read the input script " + path + ": " + why);
    std::string error;
    if (!ParseInputScript(text, script, error)) Refuse("input script " + path + " " + error);
  }
  // What a record names, so that it replays this run: the environment's seed and the program's
  // own command line first, then the script's.
  if (!seedGiven) seed = script.seed ? *script.seed : ClockSeed();
  SetRunSeed(seed);
  // The script's arguments stand in only when the command line gave none; the two are not merged.
  // This comes before RecorderOpen, so the record names the arguments Argument will return.
  if (arguments.empty() && script.args) arguments = *script.args;
  if (const std::string record = OsEnvironmentPath("VELUNOR_RECORD"); !record.empty())
    RecorderOpen(record.c_str(), seed, arguments);
  StartBackend(mode, script, true);
}

int ArgumentCount() {
  return static_cast<int>(arguments.size());
}

const char* Argument(int index) {
  // Index 1 is arguments[0]. Index 0 or one past the count gives an empty string, not null. The
  // pointer lasts until arguments is next changed.
  if (index < 1 || index > ArgumentCount()) return "";
  return arguments[index - 1].c_str();
}

void PlatformInitHeadlessForTests() {
  // Clears what an earlier test left in the shared state before the backend starts again.
  arguments.clear();
  ResetClockForTests();
  ClearKeyboardForTests();
  ResetGraphicsForTests();
  ResetTextConsoleForTests();
  StartBackend(VideoMode::kHeadless, InputScript{}, false);
}

const char* LoadInputScriptForTests(const char* text) {
  // Static because the caller gets a pointer into it; the next call overwrites the message.
  static std::string error;
  InputScript script;
  error.clear();
  if (!ParseInputScript(text, script, error)) return error.c_str();
  ReplaceScriptForTests(script, ProgramMicros());
  return "";
}
