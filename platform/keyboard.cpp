// The BIOS keystroke buffer: 15 keystrokes of character and scan code. Reading an extended
// keystroke (character 0) gives 0 and keeps its scan code for the next read, as the CRT unit
// did, so the keystroke has left the buffer when the scan code is still to come.
#include "platform/keyboard.h"

#include "platform/backend.h"

namespace keyboard_detail {
KeyboardState keys;
}  // namespace keyboard_detail

using keyboard_detail::keys;
using keyboard_detail::Keystroke;

bool PushKeystroke(uint8_t character, uint8_t scan) {
  if (keys.count == kKeyboardCapacity) return false;
  keys.buffer[(keys.head + keys.count++) % kKeyboardCapacity] = {character, scan};
  return true;
}

bool PushExtendedKey(uint8_t scan) {
  return PushKeystroke(0, scan);
}
bool PushCharacter(uint8_t character) {
  return PushKeystroke(character, 0);
}

uint8_t ReadKey() {
  if (keys.scanPending) {
    keys.scanPending = false;
    return keys.pendingScan;
  }
  while (keys.count == 0) BackendWaitForKey();
  const Keystroke key = keys.buffer[keys.head];
  keys.head = (keys.head + 1) % kKeyboardCapacity;
  --keys.count;
  if (key.character == 0) {
    keys.scanPending = true;
    keys.pendingScan = key.scan;
  }
  return key.character;
}

void ClearKeyboardForTests() {
  keys = keyboard_detail::KeyboardState{};
}
