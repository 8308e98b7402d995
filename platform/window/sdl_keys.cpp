/*
 * Sorts a key press into one that has a fixed PC keystroke, one whose character will come as text,
 * or one to drop. Fixed keys are looked up by scancode, so the keyboard layout does not move them;
 * the keypad table follows, and range tests on keycode and scancode pick out the text keys. Only
 * the keystroke fields or givesText are filled in: WindowPollEvent sets the kind and keyId.
 */
#include "platform/window/sdl_keys.h"

#include <span>

#include "platform/pc_keys.h"

namespace {
struct Named {
  SDL_Scancode sdl;
  PcKey key;
};
// Both Enter keys give one keystroke, yet their keyId still differs, as the caller takes that from
// the scancode.
constexpr Named kNamed[] = {
    {SDL_SCANCODE_UP, PcKeyNamed("Up")},         {SDL_SCANCODE_DOWN, PcKeyNamed("Down")},
    {SDL_SCANCODE_LEFT, PcKeyNamed("Left")},     {SDL_SCANCODE_RIGHT, PcKeyNamed("Right")},
    {SDL_SCANCODE_HOME, PcKeyNamed("Home")},     {SDL_SCANCODE_END, PcKeyNamed("End")},
    {SDL_SCANCODE_PAGEUP, PcKeyNamed("PgUp")},   {SDL_SCANCODE_PAGEDOWN, PcKeyNamed("PgDn")},
    {SDL_SCANCODE_INSERT, PcKeyNamed("Ins")},    {SDL_SCANCODE_DELETE, PcKeyNamed("Del")},
    {SDL_SCANCODE_F1, PcKeyNamed("F1")},         {SDL_SCANCODE_F2, PcKeyNamed("F2")},
    {SDL_SCANCODE_F3, PcKeyNamed("F3")},         {SDL_SCANCODE_F4, PcKeyNamed("F4")},
    {SDL_SCANCODE_F5, PcKeyNamed("F5")},         {SDL_SCANCODE_F6, PcKeyNamed("F6")},
    {SDL_SCANCODE_F7, PcKeyNamed("F7")},         {SDL_SCANCODE_F8, PcKeyNamed("F8")},
    {SDL_SCANCODE_F9, PcKeyNamed("F9")},         {SDL_SCANCODE_F10, PcKeyNamed("F10")},
    {SDL_SCANCODE_F11, PcKeyNamed("F11")},       {SDL_SCANCODE_F12, PcKeyNamed("F12")},
    {SDL_SCANCODE_RETURN, PcKeyNamed("Return")}, {SDL_SCANCODE_KP_ENTER, PcKeyNamed("Return")},
    {SDL_SCANCODE_ESCAPE, PcKeyNamed("Esc")},    {SDL_SCANCODE_BACKSPACE, PcKeyNamed("Backspace")},
    {SDL_SCANCODE_TAB, PcKeyNamed("Tab")}};
// The keypad's second meaning while Num Lock is off.
constexpr Named kKeypad[] = {
    {SDL_SCANCODE_KP_8, PcKeyNamed("Up")},   {SDL_SCANCODE_KP_2, PcKeyNamed("Down")},
    {SDL_SCANCODE_KP_4, PcKeyNamed("Left")}, {SDL_SCANCODE_KP_6, PcKeyNamed("Right")},
    {SDL_SCANCODE_KP_7, PcKeyNamed("Home")}, {SDL_SCANCODE_KP_1, PcKeyNamed("End")},
    {SDL_SCANCODE_KP_9, PcKeyNamed("PgUp")}, {SDL_SCANCODE_KP_3, PcKeyNamed("PgDn")},
    {SDL_SCANCODE_KP_0, PcKeyNamed("Ins")},  {SDL_SCANCODE_KP_PERIOD, PcKeyNamed("Del")}};

// Writes to the event only on a match, so after a miss the next table can be tried on it.
bool Find(std::span<const Named> table, SDL_Scancode scancode, WindowEvent& event) {
  for (const Named& named : table)
    if (named.sdl == scancode) {
      event.character = named.key.character, event.scan = named.key.scan;
      return true;
    }
  return false;
}
}  // namespace

bool TranslateKeyDown(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod, WindowEvent& event) {
  if (Find(kNamed, scancode, event)) return true;
  // With Num Lock on, keypad 8 skips this table and counts as a text key below; keypad 5 is not in
  // the table and does so either way.
  if (!(mod & KMOD_NUM) && Find(kKeypad, scancode, event)) return true;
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
  // SDL's keypad keycodes lie far above ASCII, so these keys are known by scancode. Keypad Enter
  // sits between the two keypad ranges and was matched earlier.
  if ((scancode >= SDL_SCANCODE_MINUS && scancode <= SDL_SCANCODE_SLASH) ||
      scancode == SDL_SCANCODE_NONUSBACKSLASH || scancode == SDL_SCANCODE_SPACE ||
      (scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PLUS) ||
      (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_PERIOD)) {
    event.givesText = true;
    return true;
  }
  // German letters (ä ö ü ß) may have keycodes above the ASCII range.
  if (sym >= 0xA0 && sym < 0x40000000) {
    // From 0x40000000 up, SDL's keycodes are made from scancodes, as for Shift, and stand for no
    // character; ü is 0xFC and passes.
    event.givesText = true;
    return true;
  }
  return false;
}
