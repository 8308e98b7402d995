// The text input of a new highscore: what can be typed, the limit and the field.
#include "scores/text_input.h"

#include "platform/cp437.h"
#include "tests/scores/scores_fixture.h"

namespace {

using TextInputTest = ScreenTest;

TEST_F(TextInputTest, AcceptsTheSetAndKeepsToTheMaximum) {
  struct Case {
    std::string script;  // the keys after the window has opened
    uint8_t maxLength;
    std::string text;  // UTF-8
  };
  const Case cases[] = {
      {"type ABCDEFGHIJK\nkey Return", 10, "ABCDEFGHIJ"},
      {"type abcdefghijk\nwait 1\ntype lmnopqrstu\nkey Return", 20, "abcdefghijklmnopqrst"},
      {"key Return", 10, ""},
      {"key Backspace Backspace\ntype ab\nkey Return", 10, "ab"},
      {"type abc\nkey Backspace Backspace\ntype x\nkey Return", 10, "ax"},
      {"key Up Left Right Down Return", 10, "HKMP"},
      {"type aßb\nkey Esc Tab\ntype c\nkey Return", 10, "abc"},
      {"type äöüÄÖÜ\nkey Return", 10, "äöüÄÖÜ"},
      {"type 0-9. Zz\nkey Return", 10, "0-9. Zz"},
      {"type !,_:é\nkey Return", 10, ""},
  };
  for (const Case& c : cases) {
    SetUp();
    // A key typed before the dialog opens is discarded.
    PushCharacter('Q');
    Script("wait 1\n" + c.script + "\n");
    EXPECT_EQ(InputText(50, 50, 150, Cp437("Neue Highscore"), Cp437("Name"), 60, c.maxLength),
              Cp437(c.text))
        << c.script;
  }
}

}  // namespace
