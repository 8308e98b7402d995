/*
 * Turns one argument into a number, or into nothing if a single character does not fit. The sign
 * is taken off first, then the "$", so "-$10" is -16 while "$-10" is refused.
 */
#include "shell/command_line.h"

std::optional<int64_t> ParseIntegerArgument(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    // Hexadecimal may spell the whole 32-bit pattern ($FFFFFFFF is -1); decimal must fit
    // a signed 32-bit number.
    const int64_t limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 0x80000000LL : 0x7FFFFFFFLL);
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
    if (value > limit) return std::nullopt;
  }
  // The sign applies after this wrap: "-$FFFFFFFF" gives 1.
  if (base == 16 && value > 0x7FFFFFFF) value -= 0x100000000LL;
  return negative ? -value : value;
}
