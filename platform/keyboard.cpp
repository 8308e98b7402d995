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
Keystroke buffer[kKeyboardCapacity];
int head = 0, count = 0;
bool scanPending = false;
uint8_t pendingScan = 0;

constexpr uint64_t kPollMicros = 10;
}  // namespace

bool PushKeystroke(uint8_t character, uint8_t scan) {
  if (count == kKeyboardCapacity) return false;
  buffer[(head + count++) % kKeyboardCapacity] = {character, scan};
  return true;
}

bool PushExtendedKey(uint8_t scan) {
  return PushKeystroke(0, scan);
}
bool PushCharacter(uint8_t character) {
  return PushKeystroke(character, 0);
}

bool KeyWaiting() {
  return scanPending || count > 0;
}

bool KeyPressed() {
  AdvanceMicros(kPollMicros);
  return KeyWaiting();
}

uint8_t ReadKey() {
  if (scanPending) {
    scanPending = false;
    return pendingScan;
  }
  while (count == 0) BackendWaitForKey();
  const Keystroke key = buffer[head];
  head = (head + 1) % kKeyboardCapacity;
  --count;
  if (key.character == 0) {
    scanPending = true;
    pendingScan = key.scan;
  }
  return key.character;
}

void ClearKeyboardForTests() {
  head = count = 0;
  scanPending = false;
}
