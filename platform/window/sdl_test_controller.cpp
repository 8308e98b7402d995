// The window tests' game pad: one of SDL's virtual pads, worked through a pipe, so a test can
// plug in, press and pull out a pad under Xvfb without any hardware. Linked only into the test
// build's program (tests/CMakeLists.txt), never into the player's: VELUNOR_TEST_CONTROLLER
// names the pipe, and without it this does nothing. One command a line:
//   plug | unplug | press BUTTON | release BUTTON | stick X Y
// with BUTTON one of SDL's names (a, b, start, dpup, dpdown, dpleft, dpright) and X, Y the
// left stick's axes from -32768 to 32767.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/window/sdl_controller.h"

namespace {
int pipeFd = -1;
std::string pending;
// A poll reads at most this much, and a line longer than kLongestLine is dropped: whatever the
// variable names, the program goes on.
constexpr size_t kMostPerPoll = 4096;
constexpr size_t kLongestLine = 256;
SDL_Joystick* pad = nullptr;

void Plug() {
  if (pad) return;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "VELUNOR test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index >= 0) pad = SDL_JoystickOpen(index);
  if (!pad) std::fprintf(stderr, "velunor: no test pad: %s\n", SDL_GetError());
}

void Unplug() {
  if (!pad) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
  SDL_JoystickClose(pad);
  pad = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

void Run(const std::string& line) {
  std::istringstream words(line);
  std::string command, name;
  words >> command;
  if (command == "plug") return Plug();
  if (command == "unplug") return Unplug();
  if (!pad) return;
  if (command == "stick") {
    int x = 0, y = 0;
    words >> x >> y;
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
    return;
  }
  words >> name;
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (button != SDL_CONTROLLER_BUTTON_INVALID && (command == "press" || command == "release"))
    SDL_JoystickSetVirtualButton(pad, button, command == "press");
}

void Service() {
  static const char* const path = std::getenv("VELUNOR_TEST_CONTROLLER");
  if (!path || !*path) return;
  // The test makes the pipe once the program runs; until then it is looked for again. Opened
  // for writing too, so the pipe never reads as ended between the test's writes.
  if (pipeFd < 0) pipeFd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (pipeFd < 0) return;
  char buffer[256];
  for (size_t total = 0; total < kMostPerPoll;) {
    const ssize_t n = read(pipeFd, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, size_t(n));
    total += size_t(n);
  }
  for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
    if (end <= kLongestLine) Run(pending.substr(0, end));
    pending.erase(0, end + 1);
    // A press and its release in one read are still two events, as on a real pad.
    SDL_JoystickUpdate();
  }
  if (pending.size() > kLongestLine) pending.clear();
}

// Set before main runs, so the window finds the hook from its first event on.
const struct Register {
  Register() { SetControllerTestHook(&Service); }
} registered;
}  // namespace
