// Input scripts: the keyboard of a headless run, and a replay in the window.
//
// One command a line, UTF-8; blank lines and lines starting with # are skipped, and outside
// `type` a # after a blank starts a comment (press the key # with `code 35`).
//   wait MS        the following commands happen MS milliseconds of program time later
//   key K ...      presses named keys (Up Down Left Right Home End PgUp PgDn Ins Del F1..F12
//                  Return Esc Backspace Tab Space: platform/pc_keys.h) or single characters
//   code N ...     puts raw key code bytes 0..255 into the buffer; 0 N is one extended key
//   type TEXT      presses the characters of the rest of the line (code page 437)
//   shot FILE      saves the screen: FILE.png or FILE.txt
// Two lines may come before all others, as a record starts: they replay the recorded run.
//   seed N         the random seed (0..2^64-1), unless VELUNOR_SEED is set
//   args WORD ...  the command line (none: an empty one), unless the program was given one
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ScriptKey {
  uint8_t character, scan;
};

struct ScriptEvent {
  uint64_t at = 0;  // program microseconds
  std::vector<ScriptKey> keys;
  std::string shot;  // empty for key presses
};

struct InputScript {
  std::vector<ScriptEvent> events;
  uint64_t end = 0;  // the time of the last command, waits included
  std::optional<uint64_t> seed;
  std::optional<std::vector<std::string>> args;
};

// Parses the text; on a fault returns false with "line N: what is wrong" in error.
bool ParseInputScript(const std::string& text, InputScript& script, std::string& error);

// The keys of a name of the script language (Up, F1, Return, a single character, ...);
// false when it names no key.
bool ScriptKeyFromName(const std::string& name, ScriptKey& key);
// The script word for a keystroke, as the recorder writes it: "key Up", "key a", "code 0 95".
std::string ScriptCommandForKey(ScriptKey key);
