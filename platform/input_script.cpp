/*
 * Turns script text into timed key and screenshot events, and single keystrokes back into script
 * lines. The parser goes line by line with a running time that only wait lines advance, and stamps
 * each event with it. Key names are looked up in the key table first and then as one code page 437
 * character. The first faulty line ends the parse, with its number in the error text.
 */
#include "platform/input_script.h"

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/cp437.h"
#include "platform/pc_keys.h"
#include "platform/random.h"

namespace {
constexpr uint64_t kMaxWaitMs = 24ULL * 3600 * 1000;  // a day: longer is surely a typo

// Twelve digits at most keep the value far below 2^64, so the limit is compared with the true
// number; the digit test also refuses signs.
bool ParseNumber(const std::string& word, uint64_t limit, uint64_t& value) {
  if (word.empty() || word.size() > 12) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  value = std::strtoull(word.c_str(), nullptr, 10);
  return value <= limit;
}

// Splits off a trailing comment: a # at the start or after a blank.
std::string WithoutComment(const std::string& line) {
  // Only a # that follows a blank cuts the line: "a#b" stays whole, while "a #b" becomes "a ".
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
      return line.substr(0, i);
  return line;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// One character of the text as code page 437, or false when the code page has none.
bool CharacterKey(const std::string& utf8, ScriptKey& key) {
  const std::string code = Cp437(utf8);
  // A '?' from the conversion counts only when the input was "?" itself; otherwise it means the
  // code page lacks the character.
  if (code.size() != 1 || (code[0] == '?' && utf8 != "?")) return false;
  key = {static_cast<uint8_t>(code[0]), 0};
  return true;
}

// Splits UTF-8 text into its characters.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    // The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three. This relies on valid
    // UTF-8, which the parser checks for each line before it splits one.
    const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}
}  // namespace

bool ScriptKeyFromName(const std::string& name, ScriptKey& key) {
  // The table comes first so that a named key keeps its scan code; a plain character gets scan
  // code 0.
  if (const PcKey* named = FindPcKey(name)) {
    key = {named->character, named->scan};
    return true;
  }
  return Characters(name).size() == 1 && CharacterKey(name, key);
}

std::string ScriptCommandForKey(ScriptKey key) {
  // A nonzero character matches whatever its scan code is; only extended keys, with character 0,
  // need the scan code to agree.
  for (const PcKey& named : kPcKeys)
    if (named.character == key.character && (key.character != 0 || named.scan == key.scan))
      return "key " + std::string(PcKeyName(named));
  // A '#' after "key " would read back as a comment, so it is written as "code 35". Bytes from 128
  // up also go out as numbers, since alone they are not valid UTF-8.
  if (key.character > ' ' && key.character < 127 && key.character != '#')
    return std::string("key ") + static_cast<char>(key.character);
  if (key.character == 0) return "code 0 " + std::to_string(key.scan);
  return "code " + std::to_string(key.character);
}

bool ParseInputScript(const std::string& text, InputScript& script, std::string& error) {
  script = {};
  uint64_t at = 0;
  // A byte-order mark, as some editors write one, is not a command.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                         : text);
  int number = 0;
  // seed and args describe the whole run, so they stand at the top, each once.
  bool started = false;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // getline stops at the line feed, so a file with CR LF line ends leaves a carriage return that
    // would join the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    };
    if (!ValidUtf8(line)) return fail("is not valid UTF-8 text");
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const size_t end = line.find_first_of(" \t", start);
    // Without a blank after the command, end is npos and substr cuts the huge count to the rest of
    // the line.
    const std::string command = line.substr(start, end - start);
    const std::string rest = end == std::string::npos ? "" : line.substr(end + 1);
    ScriptEvent event;
    event.at = at;
    // Handled before comments are cut and words split, so a # and every blank after the first
    // separator are typed: "type" with two blanks and "a" gives a blank and an a.
    if (command == "type") {
      started = true;
      if (rest.empty()) return fail("type needs a text");
      for (const std::string& ch : Characters(rest)) {
        ScriptKey key;
        if (!CharacterKey(ch, key)) return fail("\"" + ch + "\" has no code page 437 character");
        event.keys.push_back(key);
      }
      script.events.push_back(event);
      continue;
    }
    const std::vector<std::string> args = Words(WithoutComment(rest));
    if (command == "seed" || command == "args") {
      if (started) return fail(command + " belongs before the first wait, key, code, type or shot");
      if (command == "seed") {
        uint64_t seed = 0;
        if (script.seed) return fail("a second seed line");
        if (args.size() != 1 || !ParseSeed(args[0].c_str(), seed))
          return fail("seed needs one number from 0 to 18446744073709551615");
        script.seed = seed;
      } else {
        if (script.args) return fail("a second args line");
        // An args line without words still sets the optional, to an empty list, which is not the
        // same as having no args line.
        script.args = args;
      }
      continue;
    }
    started = true;
    if (command == "wait") {
      uint64_t ms = 0;
      if (args.size() != 1 || !ParseNumber(args[0], kMaxWaitMs, ms))
        return fail("wait needs one number of milliseconds");
      // Waits add up in microseconds: 250 and then 100 put the next event 350000 later.
      at += ms * 1000;
    } else if (command == "key") {
      if (args.empty()) return fail("key needs at least one key");
      for (const std::string& name : args) {
        ScriptKey key;
        if (!ScriptKeyFromName(name, key)) return fail("unknown key \"" + name + "\"");
        event.keys.push_back(key);
      }
      script.events.push_back(event);
    } else if (command == "code") {
      if (args.empty()) return fail("code needs at least one number");
      std::vector<uint8_t> bytes;
      for (const std::string& word : args) {
        uint64_t value = 0;
        if (!ParseNumber(word, 255, value)) return fail("code \"" + word + "\" is not 0 to 255");
        bytes.push_back(static_cast<uint8_t>(value));
      }
      // A 0 takes the following byte as its scan code, so 0 72 65 gives {0, 72} and {65, 0}. A 0
      // at the very end has no partner and becomes {0, 0}.
      for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 0 && i + 1 < bytes.size()) {
          event.keys.push_back({0, bytes[i + 1]});
          ++i;
        } else {
          event.keys.push_back({bytes[i], 0});
        }
      }
      script.events.push_back(event);
    } else if (command == "shot") {
      if (args.size() != 1) return fail("shot needs one file name");
      const std::string& file = args[0];
      // A name must stand before the ending, so ".png" alone is refused, and the comparison is
      // case-sensitive.
      const bool png = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
      const bool txt = file.size() > 4 && file.compare(file.size() - 4, 4, ".txt") == 0;
      if (!png && !txt) return fail("shot file \"" + file + "\" must end in .png or .txt");
      event.shot = file;
      script.events.push_back(event);
    } else {
      return fail("unknown command \"" + command + "\"");
    }
  }
  // Set only on success: after a fault, end is still 0 although the events read before it remain.
  script.end = at;
  return true;
}
