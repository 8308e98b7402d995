// Keyboard: the BIOS keystroke buffer of 15 keystrokes. An extended key reads as 0 and then
// its scan code. Called by every key loop of the game.
#pragma once
#include <cstdint>

#include "platform/clock.h"

constexpr int kKeyboardCapacity = 15;

// Scan codes of extended keys.
enum : uint8_t {
  kScanF1 = 59,
  kScanF10 = 68,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
  kScanF11 = 133,
  kScanF12 = 134
};
enum : uint8_t { kKeyBackspace = 8, kKeyTab = 9, kKeyReturn = 13, kKeyEsc = 27 };

// One keyboard poll: true while a key is waiting, also the second byte of an extended key.
// Every poll advances the program clock by 10 microseconds.
inline bool KeyPressed();
// Up to `most` polls in a row (at least one), exactly as that many KeyPressed() calls make them,
// stopping at the first that finds a key. Returns how many it made.
int32_t PollKeyboardUpTo(int32_t most);
// Polls until a key is waiting, exactly as a loop of KeyPressed() until one finds a key makes
// them; a window sleeps meanwhile.
void PollUntilKey();
// Waits for a key (the clock runs on while waiting) and returns one byte.
uint8_t ReadKey();

// For backends and tests: a keystroke as the BIOS stores it (character 0 means extended).
// Returns false when the buffer is full and the keystroke is dropped.
bool PushKeystroke(uint8_t character, uint8_t scan);
bool PushExtendedKey(uint8_t scan);
bool PushCharacter(uint8_t character);
// Whether a key is waiting, without the cost of a poll (for the platform itself).
inline bool KeyWaiting();
void ClearKeyboardForTests();

// The game polls in tight loops (a fall interval is 100000 polls), so a poll is inline.
namespace keyboard_detail {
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
extern KeyboardState keys;
constexpr uint64_t kPollMicros = 10;
}  // namespace keyboard_detail

inline bool KeyWaiting() {
  return keyboard_detail::keys.scanPending || keyboard_detail::keys.count > 0;
}

inline bool KeyPressed() {
  AdvanceMicros(keyboard_detail::kPollMicros);
  return KeyWaiting();
}
