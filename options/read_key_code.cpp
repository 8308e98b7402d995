#include "options/option_dialogs.h"
#include "platform/keyboard.h"

uint8_t ReadKeyCode() {
  while (!KeyPressed()) {
  }
  const uint8_t code = ReadKey();
  // An extended key arrives as 0 and its scan code; from here on the scan code stands alone
  // and shares its range with the characters (Up is the letter H).
  return code == 0 ? ReadKey() : code;
}
