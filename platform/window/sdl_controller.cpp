#include "platform/window/sdl_controller.h"

#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/pc_keys.h"

namespace {
// A pad's keys get ids of their own, above every keyboard scan code, so the host's typematic
// holds and releases them like keys and never mistakes one for a key of the keyboard.
constexpr int kFirstKeyId = 0x10000;
constexpr int kSourcesPerPad = 16;

// The four directions: the D-pad's sources 0 to 3, the stick's 4 to 7.
constexpr PcKey kDirections[4] = {PcKeyNamed("Up"), PcKeyNamed("Down"), PcKeyNamed("Left"),
                                  PcKeyNamed("Right")};
constexpr int kStickSources = 4;

struct Button {
  SDL_GameControllerButton button;
  int source;
  PcKey key;
};
constexpr Button kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0, kDirections[0]},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1, kDirections[1]},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2, kDirections[2]},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 3, kDirections[3]},
    {SDL_CONTROLLER_BUTTON_A, 8, PcKeyNamed("Return")},  // the south button
    {SDL_CONTROLLER_BUTTON_B, 9, PcKeyNamed("Esc")},     // the east button
};

// The stick counts as pushed beyond half its travel and as let go once back inside a quarter:
// a worn stick that rests a little off centre types nothing, and one held near the edge does
// not chatter.
constexpr int kStickPressed = 16384;
constexpr int kStickReleased = 8192;

struct Pad {
  SDL_JoystickID id;
  SDL_GameController* controller;
  int stick = -1;    // the direction the stick points in, -1 at rest
  int x = 0, y = 0;  // the stick's axes as the events told them, in order
};
std::vector<Pad> pads;
std::deque<WindowEvent> queued;
void (*testHook)() = nullptr;

int KeyId(const Pad& pad, int source) {
  return kFirstKeyId + pad.id * kSourcesPerPad + source;
}

void Queue(const Pad& pad, int source, const PcKey* key) {
  WindowEvent event;
  event.keyId = KeyId(pad, source);
  if (key) {
    event.kind = WindowEvent::kKeyDown;
    event.character = key->character, event.scan = key->scan;
  } else {
    event.kind = WindowEvent::kKeyUp;
  }
  queued.push_back(event);
}

Pad* FindPad(SDL_JoystickID id) {
  for (Pad& pad : pads)
    if (pad.id == id) return &pad;
  return nullptr;
}

void Plug(int deviceIndex) {
  if (FindPad(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  pads.push_back({SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), controller});
}

// A pad pulled out lets go of what it held: SDL releases its buttons and centres its axes
// before it reports the removal.
void Unplug(SDL_JoystickID id) {
  for (auto pad = pads.begin(); pad != pads.end(); ++pad)
    if (pad->id == id) {
      SDL_GameControllerClose(pad->controller);
      pads.erase(pad);
      return;
    }
}

// The stick points where it leans most, once it leans far enough.
int StickDirection(const Pad& pad) {
  const int x = pad.x, y = pad.y;
  const int lean = std::abs(x) > std::abs(y) ? std::abs(x) : std::abs(y);
  const int direction = std::abs(x) > std::abs(y) ? (x < 0 ? 2 : 3) : (y < 0 ? 0 : 1);
  if (lean >= kStickPressed) return direction;
  if (direction == pad.stick && lean > kStickReleased) return pad.stick;
  return -1;
}

void MoveStick(Pad& pad) {
  const int direction = StickDirection(pad);
  if (direction == pad.stick) return;
  if (pad.stick >= 0) Queue(pad, kStickSources + pad.stick, nullptr);
  pad.stick = direction;
  if (direction >= 0) Queue(pad, kStickSources + direction, &kDirections[direction]);
}
}  // namespace

void SetControllerTestHook(void (*hook)()) {
  testHook = hook;
}

void ServiceTestController() {
  if (testHook) testHook();
}

bool TestControllerHooked() {
  return testHook != nullptr;
}

void ControllersOpen() {
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool NextControllerEvent(WindowEvent& event) {
  if (queued.empty()) return false;
  event = queued.front();
  queued.pop_front();
  return true;
}

bool TranslateControllerEvent(const SDL_Event& e, WindowEvent& event) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Plug(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Unplug(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* pad = FindPad(e.cbutton.which)) {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START && down) {
          event = WindowEvent{};
          event.kind = WindowEvent::kPause;
          return true;
        }
        for (const Button& button : kButtons)
          if (button.button == e.cbutton.button)
            Queue(*pad, button.source, down ? &button.key : nullptr);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* pad = FindPad(e.caxis.which); pad && (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                                                     e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)) {
        (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? pad->x : pad->y) = e.caxis.value;
        MoveStick(*pad);
      }
      break;
    default:
      return false;
  }
  return NextControllerEvent(event);
}
