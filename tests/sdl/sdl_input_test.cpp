// The window's keyboard and game pads, fed with hand-made SDL events: what reaches the PC
// keyboard buffer for each key, button and stick move, without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/window/sdl_controller.h"
#include "platform/window/sdl_keys.h"
#include "tests/support/run_game.h"

namespace {
std::string Describe(const WindowEvent& e) {
  const char* kinds[] = {"none", "down", "repeat", "up", "text", "pause"};
  std::string out = e.kind < static_cast<int>(std::size(kinds)) ? kinds[e.kind] : "other";
  if (e.kind == WindowEvent::kKeyDown)
    out += e.givesText ? " text" : " " + std::to_string(e.character) + "/" + std::to_string(e.scan);
  return out;
}

TEST(SdlKeysTest, KeysBecomeTheKeystrokesOfThePcKeyboard) {
  const struct {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    const char* keystroke;  // "" for a key the buffer never sees
  } cases[] = {
      {SDL_SCANCODE_UP, SDLK_UP, 0, "down 0/72"},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NUM, "down 0/75"},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, "down 0/81"},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, 0, "down 0/83"},
      {SDL_SCANCODE_F1, SDLK_F1, 0, "down 0/59"},
      {SDL_SCANCODE_F10, SDLK_F10, 0, "down 0/68"},
      {SDL_SCANCODE_F12, SDLK_F12, 0, "down 0/134"},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, "down 13/28"},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, "down 13/28"},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, "down 27/1"},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, "down 8/14"},
      {SDL_SCANCODE_TAB, SDLK_TAB, 0, "down 9/15"},
      // The keypad is the cursor block while Num Lock is off, and digits while it is on.
      {SDL_SCANCODE_KP_8, SDLK_KP_8, 0, "down 0/72"},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, "down 0/83"},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "down text"},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, "down text"},
      {SDL_SCANCODE_A, SDLK_a, 0, "down text"},
      {SDL_SCANCODE_APOSTROPHE, 0xE4, 0, "down text"},  // ä on a German layout
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, ""},
      {SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, ""},
  };
  for (const auto& c : cases) {
    WindowEvent event;
    event.kind = WindowEvent::kKeyDown;
    const bool taken = TranslateKeyDown(c.scancode, c.sym, c.mod, event);
    EXPECT_EQ(taken ? Describe(event) : "", c.keystroke) << SDL_GetScancodeName(c.scancode);
  }
}

// One of SDL's virtual pads, opened through a hand-made device event as a real one arrives.
class SdlControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    ControllersOpen();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    id_ = SDL_JoystickGetDeviceInstanceID(index);
    SDL_Event e{};
    e.cdevice = {SDL_CONTROLLERDEVICEADDED, 0, index};
    WindowEvent event;
    EXPECT_FALSE(Feed(e, event));
  }
  void TearDown() override {
    SDL_Event e{};
    e.cdevice = {SDL_CONTROLLERDEVICEREMOVED, 0, id_};
    WindowEvent event;
    Feed(e, event);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
  }

  bool Feed(const SDL_Event& e, WindowEvent& event) {
    event = WindowEvent{};
    return TranslateControllerEvent(e, event);
  }
  // What an event gives, the events it left queued as well, with the key ids told apart by
  // their first appearance.
  std::string Give(const SDL_Event& e) {
    std::string out;
    WindowEvent event;
    for (bool more = Feed(e, event); more; more = NextControllerEvent(event)) {
      out += (out.empty() ? "" : ", ") + Describe(event);
      if (event.kind == WindowEvent::kKeyDown || event.kind == WindowEvent::kKeyUp) {
        EXPECT_GE(event.keyId, 0x10000) << "a pad's key looks like a keyboard's";
        out += " #" + std::to_string(event.keyId & 0xF);
      }
    }
    return out;
  }
  std::string Button(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.cbutton.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = id_;
    e.cbutton.button = static_cast<Uint8>(button);
    return Give(e);
  }
  std::string Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.caxis.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = id_;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return Give(e);
  }

  SDL_JoystickID id_ = -1;
};

TEST_F(SdlControllerTest, ButtonsPressAndReleaseTheirKeys) {
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true), "down 0/72 #0");
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true), "down 0/77 #3");
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false), "up #0");
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_A, true), "down 13/28 #8");
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_B, true), "down 27/1 #9");
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_START, true), "pause");
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_START, false), "");
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_X, true), "");
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true), "");
}

// The stick presses past half its travel and lets go inside a quarter; a move from one
// direction to another lets go of the first before the second is pressed.
TEST_F(SdlControllerTest, TheStickPressesWhereItLeansMost) {
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTY, -16000), "");
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTY, -16384), "down 0/72 #4");
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTY, -9000), "");
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000), "up #4, down 0/77 #7");
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTY, 0), "");
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 8192), "up #7");
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, -20000), "down 0/75 #6");
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767), "up #6, down 0/80 #5");
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), "");
}

TEST_F(SdlControllerTest, APadPulledOutTypesNoMore) {
  SDL_Event e{};
  e.cdevice = {SDL_CONTROLLERDEVICEREMOVED, 0, id_};
  EXPECT_EQ(Give(e), "");
  EXPECT_EQ(Button(SDL_CONTROLLER_BUTTON_A, true), "");
  EXPECT_EQ(Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000), "");
}

// The test pad is a door into the program from outside: only the test build's program has it.
TEST(SdlControllerHookTest, OnlyTheTestBuildsProgramReadsTheTestPad) {
  const auto holds = [](const std::string& path, const std::string& text) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    EXPECT_FALSE(bytes.str().empty()) << path;
    return bytes.str().find(text) != std::string::npos;
  };
  EXPECT_FALSE(holds(VelunorProgram(), "VELUNOR_TEST_CONTROLLER"));
  EXPECT_TRUE(holds(VELUNOR_TEST_PAD_DIR "/velunor", "VELUNOR_TEST_CONTROLLER"));
}
}  // namespace
