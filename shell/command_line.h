// Reading the start arguments the way the DOS program did.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// An integer as a whole: optional sign, then decimal digits or "$" and hexadecimal digits,
// within 32 bits. Anything else is not a number.
std::optional<int64_t> ParseIntegerArgument(std::string_view text);
