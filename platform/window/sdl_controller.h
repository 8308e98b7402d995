// Game controllers as keystrokes: SDL's game-controller layer (its built-in mappings and the
// user's SDL_GAMECONTROLLERCONFIG) gives every pad the same buttons, and each button stands
// for a key of the PC keyboard. The window's event loop passes every SDL event through here.
#pragma once
#include <SDL.h>

#include "platform/window/window_system.h"

// Starts SDL's game-controller layer; the pads already plugged in, and any plugged in later,
// arrive as device events. Without it the window still runs on the keyboard alone.
void ControllersOpen();
// Turns a controller event into the key event of the key it stands for (kKeyDown, kKeyUp,
// kPause). True when it gave one; further events it gave wait in NextControllerEvent.
bool TranslateControllerEvent(const SDL_Event& e, WindowEvent& event);
// A key event left over from an earlier SDL event (a pad pulled out releases all it held).
bool NextControllerEvent(WindowEvent& event);

// Runs the test hook, if a test build set one, before each look at the events; the player's
// program has none, so this does nothing there.
void ServiceTestController();
// Whether a test build's pad is hooked in: its pipe is read only when the events are looked at,
// so no sleep may outlast a few milliseconds.
bool TestControllerHooked();
// A test build's pad, worked from outside the program (sdl_test_controller.cpp).
void SetControllerTestHook(void (*hook)());
