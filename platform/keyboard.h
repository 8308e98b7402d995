// Keyboard: the BIOS keystroke buffer of 15 keystrokes. An extended key reads as 0 and then
// its scan code. Called by every key loop of the game.
#pragma once
#include <cstdint>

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
bool KeyPressed();
// Waits for a key (the clock runs on while waiting) and returns one byte.
uint8_t ReadKey();

// For backends and tests: a keystroke as the BIOS stores it (character 0 means extended).
// Returns false when the buffer is full and the keystroke is dropped.
bool PushKeystroke(uint8_t character, uint8_t scan);
bool PushExtendedKey(uint8_t scan);
bool PushCharacter(uint8_t character);
// Whether a key is waiting, without the cost of a poll (for the platform itself).
bool KeyWaiting();
void ClearKeyboardForTests();
