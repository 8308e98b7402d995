// Thousands of keys in one second. The keyboard buffer holds 15 keystrokes, as the BIOS one
// did, and drops every key that comes while it is full; nothing else gives way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/input_script.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "tests/faults/game_scripts.h"
#include "tests/support/run_game.h"

namespace {

// 4000 keystrokes in one second, four every millisecond, cycling through ordinary, extended
// and code page 437 keys.
const char* const kFloodKeys[] = {"Up", "a", "Return", "F1", "ß", "Esc", "Space", "Del"};
constexpr int kFloodKeystrokes = 4000;

std::string FloodScript() {
  std::string script;
  for (int at = 0; at < kFloodKeystrokes;) {
    script += "wait 1\nkey";
    for (int i = 0; i < 4; ++i) script += std::string(" ") + kFloodKeys[at++ % 8];
    script += "\n";
  }
  return script;
}

// The bytes that reading keystroke number `index` of the flood gives: the character, or 0 and
// the scan code of an extended key.
void AppendReadBytes(int index, std::vector<uint8_t>& bytes) {
  ScriptKey key;
  ASSERT_TRUE(ScriptKeyFromName(kFloodKeys[index % 8], key));
  bytes.push_back(key.character);
  if (key.character == 0) bytes.push_back(key.scan);
}

std::vector<uint8_t> ReadEverythingWaiting() {
  std::vector<uint8_t> bytes;
  while (KeyWaiting()) bytes.push_back(ReadKey());
  return bytes;
}

class KeyFloodTest : public testing::Test {
 protected:
  void SetUp() override {
    PlatformInitHeadlessForTests();
    ASSERT_STREQ(LoadInputScriptForTests(FloodScript().c_str()), "");
  }
  void TearDown() override { LoadInputScriptForTests(""); }
};

TEST_F(KeyFloodTest, AFullBufferKeepsTheFirstFifteenKeystrokes) {
  Delay(1100);
  std::vector<uint8_t> expected;
  for (int index = 0; index < kKeyboardCapacity; ++index) AppendReadBytes(index, expected);
  EXPECT_EQ(ReadEverythingWaiting(), expected);
}

TEST_F(KeyFloodTest, ABufferEmptiedEveryTenMillisecondsTakesFifteenOfEveryForty) {
  std::vector<uint8_t> read, expected;
  for (int window = 0; window < 100; ++window) {
    Delay(10);
    const std::vector<uint8_t> now = ReadEverythingWaiting();
    read.insert(read.end(), now.begin(), now.end());
    for (int index = 40 * window; index < 40 * window + kKeyboardCapacity; ++index)
      AppendReadBytes(index, expected);
  }
  EXPECT_EQ(read, expected);
  Delay(100);
  EXPECT_FALSE(KeyWaiting());
}

// The real program under a flood in a game and in the main menu: it plays on, keeps its
// screens, and leaves through the menu as always.
TEST(KeyFloodProgramTest, PlaysOnAndEndsAsAlways) {
  std::string script = "wait 8000\nkey Return\nwait 3000\nkey Return\nwait 3000\n";
  // In the game: shifts and turns, 4000 of them in a second.
  for (int at = 0; at < 1000; ++at) script += "wait 1\nkey Left Up Right Up\n";
  script += "wait 2000\nkey Esc\nwait 3000\nkey Return\nwait 4000\n";
  // In the main menu: the selection runs up and down.
  for (int at = 0; at < 1000; ++at) script += "wait 1\nkey Up Down Down Up\n";
  script += "wait 2000\nkey Esc\nwait 2000\nkey Esc\n";
  const VelunorRun run = RunVelunor({.args = {"no_intro"},
                                     .script = script,
                                     .env = {{"VELUNOR_SEED", "9"}},
                                     .timeoutSeconds = 120});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("VELUNOR erfolgreich beendet"), std::string::npos) << run.out;
  EXPECT_EQ(run.ReadFile("velunor.his").size(), 407u);
  if (!testing::Test::HasFailure()) RemoveRunFolder(run);
}

}  // namespace
