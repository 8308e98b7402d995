// PC keyboard codes of SDL keys.
#pragma once
#include <SDL.h>

#include "platform/window/window_system.h"

// Fills the keystroke of a key press: an extended key (scan code, character 0), a control key
// (Return, Esc, Backspace, Tab) or a key whose character comes from text input. False for
// keys the PC keyboard buffer never sees (modifiers alone, unknown keys).
bool TranslateKeyDown(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod, WindowEvent& event);
