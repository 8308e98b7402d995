#include "platform/window/sdl_keys.h"

namespace {
struct Extended {
  SDL_Scancode sdl;
  uint8_t scan;
};
constexpr Extended kExtended[] = {
    {SDL_SCANCODE_UP, 72},     {SDL_SCANCODE_DOWN, 80},     {SDL_SCANCODE_LEFT, 75},
    {SDL_SCANCODE_RIGHT, 77},  {SDL_SCANCODE_HOME, 71},     {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_PAGEUP, 73}, {SDL_SCANCODE_PAGEDOWN, 81}, {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83}, {SDL_SCANCODE_F1, 59},       {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},     {SDL_SCANCODE_F4, 62},       {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},     {SDL_SCANCODE_F7, 65},       {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},     {SDL_SCANCODE_F10, 68},      {SDL_SCANCODE_F11, 133},
    {SDL_SCANCODE_F12, 134}};
// The keypad's second meaning while Num Lock is off.
constexpr Extended kKeypad[] = {{SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_2, 80},
                                {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_KP_6, 77},
                                {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_1, 79},
                                {SDL_SCANCODE_KP_9, 73}, {SDL_SCANCODE_KP_3, 81},
                                {SDL_SCANCODE_KP_0, 82}, {SDL_SCANCODE_KP_PERIOD, 83}};
}  // namespace

bool TranslateKeyDown(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod, WindowEvent& event) {
  for (const auto& key : kExtended)
    if (key.sdl == scancode) {
      event.character = 0, event.scan = key.scan;
      return true;
    }
  if (!(mod & KMOD_NUM))
    for (const auto& key : kKeypad)
      if (key.sdl == scancode) {
        event.character = 0, event.scan = key.scan;
        return true;
      }
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      event.character = 13, event.scan = 28;
      return true;
    case SDL_SCANCODE_ESCAPE:
      event.character = 27, event.scan = 1;
      return true;
    case SDL_SCANCODE_BACKSPACE:
      event.character = 8, event.scan = 14;
      return true;
    case SDL_SCANCODE_TAB:
      event.character = 9, event.scan = 15;
      return true;
    default:
      break;
  }
  // Keys with a character: it comes from text input, in the desktop's keyboard layout. A
  // key held with Ctrl or Alt gives no text, and the game has no use for it.
  if (sym >= SDLK_SPACE && sym < SDLK_DELETE) {
    event.givesText = true;
    return true;
  }
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_0) {
    event.givesText = true;
    return true;
  }
  if ((scancode >= SDL_SCANCODE_MINUS && scancode <= SDL_SCANCODE_SLASH) ||
      scancode == SDL_SCANCODE_NONUSBACKSLASH || scancode == SDL_SCANCODE_SPACE ||
      (scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PLUS) ||
      (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_PERIOD)) {
    event.givesText = true;
    return true;
  }
  // German letters (ä ö ü ß) may have keycodes above the ASCII range.
  if (sym >= 0xA0 && sym < 0x40000000) {
    event.givesText = true;
    return true;
  }
  return false;
}
