// The BIOS keystroke buffer: 15 keystrokes of character and scan code. Reading an extended
// keystroke (character 0) gives 0 and keeps its scan code for the next read, as the CRT unit
// did, so the keystroke has left the buffer when the scan code is still to come.
#include "platform/keyboard.h"

#include "platform/backend.h"
#include "platform/clock.h"

namespace {
struct Keystroke {
  uint8_t character, scan;
};
// The buffer and the scan code still to come, in one record that a reset for a test replaces.
struct KeyboardState {
  Keystroke buffer[kKeyboardCapacity] = {};
  int head = 0, count = 0;
  bool scanPending = false;
  uint8_t pendingScan = 0;
};
KeyboardState keys;

constexpr uint64_t kPollMicros = 10;
}  // namespace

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

bool KeyWaiting() {
  return keys.scanPending || keys.count > 0;
}

bool KeyPressed() {
  AdvanceMicros(kPollMicros);
  return KeyWaiting();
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
  keys = KeyboardState{};
}
