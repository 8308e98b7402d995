/*
 * Checks which command-line texts ParseIntegerArgument accepts as numbers and which it rejects
 * with nullopt.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

// Values must fit 32 bits. Hexadecimal after $ may use all of them, so $FFFFFFFF wraps to -1,
// whereas decimal 2147483648 is rejected. Blanks and trailing letters are rejected too.
TEST(CommandLine, ReadsIntegersAsTheDosProgramDid) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  } cases[] = {
      {"25", 25},
      {"300", 300},
      {"-1", -1},
      {"$20", 32},
      {"+7", 7},
      {"$ff", 255},
      {"-$10", -16},
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648LL},
      {"2147483648", std::nullopt},
      {"$100000000", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"12a", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"NO_INTRO", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIntegerArgument(c.text), c.value) << c.text;
}
