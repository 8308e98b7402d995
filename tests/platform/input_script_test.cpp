/*
 * Runs short script texts through ParseInputScript and checks either the events it builds or the
 * error text it leaves. On success the script holds timed events, each with keys or a screenshot
 * name, plus an optional seed and command line; on failure the error names the line. The last test
 * goes the other way round: ScriptCommandForKey writes a key as a command and the parser must read
 * the same key back. The key name helpers are checked at compile time, so a mistake there stops
 * the build.
 */
#include "platform/input_script.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc_keys.h"

namespace {
TEST(InputScriptTest, CommandsBecomeTimedKeystrokesAndShots) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(
      ParseInputScript("# a comment\n"
                       "key Up Return a ä\n"
                       "\n"
                       "wait 250   # trailing comment\r\n"
                       "code 0 72 27 0\n"
                       "type Größe #1\n"
                       "wait 1000\n"
                       "shot screen.png\n"
                       "wait 40\n",
                       script, error))
      << error;
  // Four events come from key, code, type and shot; comments, blank lines and waits add none. The
  // check must stop the test on failure, as the lines below index up to events[3].
  ASSERT_EQ(script.events.size(), 4u);
  // Writes an event's keys as "character/scan " pairs, so one string comparison covers their
  // number, order and values.
  const auto keys = [&](size_t i) {
    std::string out;
    for (const ScriptKey& k : script.events[i].keys)
      out += std::to_string(k.character) + "/" + std::to_string(k.scan) + " ";
    return out;
  };
  EXPECT_EQ(script.events[0].at, 0u);
  EXPECT_EQ(keys(0), "0/72 13/28 97/0 132/0 ");
  // Times are microseconds summed over the waits so far: 250 ms gives 250000, and the further 1000
  // ms puts the shot at 1250000.
  EXPECT_EQ(script.events[1].at, 250000u);
  // In a code line a 0 takes the next number as its scan code, so 0 72 is one key and 27 stands
  // alone.
  EXPECT_EQ(keys(1), "0/72 27/0 0/0 ");  // a lone 0 at the end is an extended key 0
  EXPECT_EQ(keys(2), "71/0 114/0 148/0 225/0 101/0 32/0 35/0 49/0 ");  // type keeps its #
  EXPECT_EQ(script.events[3].at, 1250000u);
  EXPECT_EQ(script.events[3].shot, "screen.png");
  // The last wait counts although no event follows it: 250 + 1000 + 40 ms.
  EXPECT_EQ(script.end, 1290000u);
}

TEST(InputScriptTest, FaultsNameTheirLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"jump 5\n", "line 1: unknown command \"jump\""},
      {"key Up\nwait\n", "line 2: wait needs one number of milliseconds"},
      {"wait -5\n", "line 1: wait needs one number of milliseconds"},
      {"wait 10 20\n", "line 1: wait needs one number of milliseconds"},
      {"\n\nkey Upp\n", "line 3: unknown key \"Upp\""},
      {"key\n", "line 1: key needs at least one key"},
      {"key ab\n", "line 1: unknown key \"ab\""},
      {"code 256\n", "line 1: code \"256\" is not 0 to 255"},
      {"code x\n", "line 1: code \"x\" is not 0 to 255"},
      {"type\n", "line 1: type needs a text"},
      {"type €\n", "line 1: \"€\" has no code page 437 character"},
      {"shot a.bmp\n", "line 1: shot file \"a.bmp\" must end in .png or .txt"},
      {"shot\n", "line 1: shot needs one file name"},
      // Bytes that are no UTF-8 would become other keys, or swallow the next character.
      {"wait 5\nkey \xff\n", "line 2: is not valid UTF-8 text"},
      {"type \xc3(\n", "line 1: is not valid UTF-8 text"},
      {"type \xc0\xa1\n", "line 1: is not valid UTF-8 text"},   // an overlong "!"
      {"# \xed\xa0\x80\n", "line 1: is not valid UTF-8 text"},  // a surrogate, even in a comment
      {"\xef\xbb\xbf\xef\xbb\xbfkey a\n", "line 1: unknown command \"\xef\xbb\xbfkey\""},
      // seed and args describe the whole run: once each, before everything else.
      {"seed\n", "line 1: seed needs one number from 0 to 18446744073709551615"},
      {"seed 18446744073709551616\n",
       "line 1: seed needs one number from 0 to 18446744073709551615"},
      {"seed 1 2\n", "line 1: seed needs one number from 0 to 18446744073709551615"},
      {"seed -1\n", "line 1: seed needs one number from 0 to 18446744073709551615"},
      {"seed 1\nargs\nseed 1\n", "line 3: a second seed line"},
      {"args 0\nargs 0\n", "line 2: a second args line"},
      {"wait 0\nseed 1\n", "line 2: seed belongs before the first wait, key, code, type or shot"},
      {"type x\nargs 0\n", "line 2: args belongs before the first wait, key, code, type or shot"},
  };
  for (const auto& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, script, error)) << c.text;
    // The whole message is compared, so rewording an error in the parser means changing this table
    // too.
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(InputScriptTest, SeedAndArgsAtTheTopDescribeTheRun) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(
      ParseInputScript("# a record\nseed 18446744073709551615\nargs no_intro  $1F # c\n"
                       "key Escape\n",
                       script, error))
      << error;
  // This is 2^64 - 1, the largest value 64 bits hold; the fault table above has the next number
  // up, which must be refused.
  EXPECT_EQ(script.seed, 18446744073709551615ull);
  // Two blanks between arguments make no empty argument, and the comment is cut off.
  EXPECT_EQ(script.args, (std::vector<std::string>{"no_intro", "$1F"}));
  ASSERT_EQ(script.events.size(), 1u);
  EXPECT_EQ(script.events[0].keys[0].character, 27);  // Escape is Esc
  EXPECT_EQ(script.events[0].at, 0u);

  // An empty args line is an empty command line; without the lines nothing is set.
  ASSERT_TRUE(ParseInputScript("args\n", script, error)) << error;
  // Set but empty differs from not set, which the checks after the next parse expect.
  EXPECT_EQ(script.args, std::vector<std::string>{});
  ASSERT_TRUE(ParseInputScript("key a\n", script, error)) << error;
  // The same script object held a seed and args from the parses before, so a parse must clear what
  // its own text does not give.
  EXPECT_FALSE(script.seed);
  EXPECT_FALSE(script.args);
}

// Some editors start a UTF-8 file with a byte-order mark.
TEST(InputScriptTest, ALeadingByteOrderMarkIsNoCommand) {
  InputScript script;
  std::string error;
  // A hex escape runs on while hex digits follow; it ends here because k is none. A command
  // starting with a to f would need the literal split after the mark.
  ASSERT_TRUE(ParseInputScript("\xef\xbb\xbfkey a\ntype \xc3\xa4\n", script, error)) << error;
  ASSERT_EQ(script.events.size(), 2u);
  EXPECT_EQ(script.events[0].keys[0].character, 'a');
  EXPECT_EQ(script.events[1].keys[0].character, 132);  // ä
}

// A key may have more names than one; a recording writes the first.
static_assert(HasPcKeyName("Esc Escape", "Escape") && HasPcKeyName("Esc Escape", "Esc"));
// Only a whole single name matches, neither the start of one nor the full list.
static_assert(!HasPcKeyName("Esc Escape", "Es") && !HasPcKeyName("Esc Escape", "Esc Escape"));
static_assert(PcKeyName({"Esc Escape", 27, 1}) == "Esc" && PcKeyName({"Up", 0, 72}) == "Up");

TEST(InputScriptTest, RecordedCommandsReadBackAsTheSameKeys) {
  // Covers extended keys, keys with a scan code and plain characters. The space and # are the
  // awkward ones, since blanks separate words and # can start a comment.
  const ScriptKey keys[] = {{0, 72},  {0, 133}, {13, 28}, {27, 1}, {' ', 57}, {'a', 0},
                            {'#', 0}, {132, 0}, {0, 99},  {8, 14}, {9, 15}};
  for (const ScriptKey key : keys) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(ScriptCommandForKey(key) + "\n", script, error)) << error;
    ASSERT_EQ(script.events.size(), 1u);
    ASSERT_EQ(script.events[0].keys.size(), 1u);
    EXPECT_EQ(script.events[0].keys[0].character, key.character) << ScriptCommandForKey(key);
    // Scan codes are compared for extended keys alone, where they tell the keys apart. A character
    // may come back without its own: a space typed by a type line reads as 32/0, while the table
    // has 57.
    if (key.character == 0) {
      EXPECT_EQ(script.events[0].keys[0].scan, key.scan);
    }
  }
}
}  // namespace
