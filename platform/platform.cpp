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
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/text_page.h"

namespace {
std::vector<std::string> arguments;
// Far more than hours of recorded play; a script is held in memory whole.
constexpr size_t kMaxScriptBytes = 4 << 20;

[[noreturn]] void Refuse(const std::string& message) {
  std::fprintf(stderr, "velunor: %s\n", message.c_str());
  std::exit(2);
}
}  // namespace

void PlatformInit(int argc, char** argv) {
  arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  const char* video = std::getenv("VELUNOR_VIDEO");
  VideoMode mode = VideoMode::kWindow;
  if (video && std::strcmp(video, "headless") == 0)
    mode = VideoMode::kHeadless;
  else if (video && *video && std::strcmp(video, "window") != 0)
    Refuse(std::string("VELUNOR_VIDEO must be window or headless, not \"") + video + "\"");
  uint64_t seed = 0;
  if (const char* text = std::getenv("VELUNOR_SEED"); text && *text && !ParseSeed(text, seed))
    Refuse(
        std::string("VELUNOR_SEED must be a whole number from 0 to 18446744073709551615, not \"") +
        text + "\"");
  InputScript script;
  if (const char* path = std::getenv("VELUNOR_INPUT"); path && *path) {
    std::string text, why;
    if (!ReadBoundedFile(path, kMaxScriptBytes, text, why))
      Refuse(std::string("cannot read the input script ") + path + ": " + why);
    std::string error;
    if (!ParseInputScript(text, script, error))
      Refuse(std::string("input script ") + path + " " + error);
  }
  const char* record = std::getenv("VELUNOR_RECORD");
  StartBackend(mode, script, true, record && *record ? record : nullptr);
}

int ArgumentCount() {
  return static_cast<int>(arguments.size());
}

const char* Argument(int index) {
  if (index < 1 || index > ArgumentCount()) return "";
  return arguments[index - 1].c_str();
}

void PlatformInitHeadlessForTests() {
  arguments.clear();
  ResetClockForTests();
  ClearKeyboardForTests();
  ResetGraphicsForTests();
  ResetTextConsoleForTests();
  StartBackend(VideoMode::kHeadless, InputScript{}, false, nullptr);
}

const char* LoadInputScriptForTests(const char* text) {
  static std::string error;
  InputScript script;
  error.clear();
  if (!ParseInputScript(text, script, error)) return error.c_str();
  ReplaceScriptForTests(script, ProgramMicros());
  return "";
}
