// The PC keys the program knows by name, as the BIOS stores them: the input script's words, the
// window's keys, the game pad's buttons and the web page's keys all take their codes from here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/keyboard.h"

struct PcKey {
  // The key's names in the input script, separated by blanks: the first is the one a recording
  // writes, the others are read as well.
  std::string_view names;
  uint8_t character;  // 0 for an extended key
  uint8_t scan;
};

inline constexpr PcKey kPcKeys[] = {
    {"Up", 0, kScanUp},
    {"Down", 0, kScanDown},
    {"Left", 0, kScanLeft},
    {"Right", 0, kScanRight},
    {"Home", 0, kScanHome},
    {"End", 0, kScanEnd},
    {"PgUp", 0, kScanPgUp},
    {"PgDn", 0, kScanPgDn},
    {"Ins", 0, kScanIns},
    {"Del", 0, kScanDel},
    {"F1", 0, kScanF1},
    {"F2", 0, kScanF1 + 1},
    {"F3", 0, kScanF1 + 2},
    {"F4", 0, kScanF1 + 3},
    {"F5", 0, kScanF1 + 4},
    {"F6", 0, kScanF1 + 5},
    {"F7", 0, kScanF1 + 6},
    {"F8", 0, kScanF1 + 7},
    {"F9", 0, kScanF1 + 8},
    {"F10", 0, kScanF10},
    {"F11", 0, kScanF11},
    {"F12", 0, kScanF12},
    {"Return", kKeyReturn, 28},
    {"Esc Escape", kKeyEsc, 1},
    {"Backspace", kKeyBackspace, 14},
    {"Tab", kKeyTab, 15},
    {"Space", ' ', 57},
};

// Whether a name is one of the blank-separated names.
constexpr bool HasPcKeyName(std::string_view names, std::string_view name) {
  for (;;) {
    const size_t end = names.find(' ');
    if (names.substr(0, end) == name) return true;
    if (end == std::string_view::npos) return false;
    names.remove_prefix(end + 1);
  }
}

// The place of the key of a name in kPcKeys, -1 when no key has it. Names are case-sensitive,
// as in the script. (An index, not a pointer: GCC cannot compare an address with null in a
// constant expression of a sanitized build.)
constexpr int PcKeyIndex(std::string_view name) {
  for (size_t i = 0; i < std::size(kPcKeys); ++i)
    if (!name.empty() && HasPcKeyName(kPcKeys[i].names, name)) return static_cast<int>(i);
  return -1;
}

// The key of a name, nullptr when no key has it.
inline const PcKey* FindPcKey(std::string_view name) {
  const int index = PcKeyIndex(name);
  return index < 0 ? nullptr : &kPcKeys[index];
}

// The name a recording writes.
constexpr std::string_view PcKeyName(const PcKey& key) {
  return key.names.substr(0, key.names.find(' '));
}

// A key the code names itself, for constant tables: a name the table lacks does not compile.
constexpr PcKey PcKeyNamed(std::string_view name) {
  const int index = PcKeyIndex(name);
  if (index < 0) throw "no PC key of that name";
  return kPcKeys[index];
}
