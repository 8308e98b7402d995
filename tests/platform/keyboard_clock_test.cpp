#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "platform/clock.h"
#include "platform/clock_alarm.h"
#include "platform/keyboard.h"
#include "platform/keyboard_internal.h"
#include "platform/platform.h"

namespace {
class KeyboardTest : public testing::Test {
 protected:
  void SetUp() override { PlatformInitHeadlessForTests(); }
};

TEST_F(KeyboardTest, ExtendedKeyReadsAsZeroThenScanCode) {
  PushCharacter('a');
  PushExtendedKey(kScanUp);
  PushCharacter(kKeyReturn);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());  // the scan code is still waiting
  EXPECT_EQ(ReadKey(), kScanUp);
  EXPECT_EQ(ReadKey(), kKeyReturn);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyboardTest, FullBufferDropsFurtherKeystrokes) {
  for (int i = 0; i < kKeyboardCapacity; ++i) EXPECT_TRUE(PushCharacter('A' + i));
  EXPECT_FALSE(PushCharacter('z'));
  EXPECT_FALSE(PushExtendedKey(kScanDown));
  // An extended key leaves the buffer with its first byte, freeing its place.
  for (int i = 0; i < kKeyboardCapacity; ++i) EXPECT_EQ(ReadKey(), 'A' + i);
  EXPECT_TRUE(PushExtendedKey(kScanDown));
  EXPECT_EQ(ReadKey(), 0);
  for (int i = 0; i < kKeyboardCapacity; ++i) EXPECT_TRUE(PushCharacter('x'));
  EXPECT_EQ(ReadKey(), kScanDown);
}

TEST_F(KeyboardTest, EveryPollCostsTenMicroseconds) {
  const uint64_t start = ProgramMicros();
  for (int i = 0; i < 100000; ++i) KeyPressed();
  EXPECT_EQ(ProgramMicros() - start, 1000000u);  // the fall interval at level 0
  PushCharacter('k');
  ReadKey();  // a waiting key costs nothing
  Delay(0);
  EXPECT_EQ(ProgramMicros() - start, 1000000u);
  Delay(25);
  EXPECT_EQ(ProgramMicros() - start, 1025000u);
}

TEST_F(KeyboardTest, RetraceWaitsForTheNextSeventiethOfASecond) {
  WaitRetrace();
  EXPECT_EQ(ProgramMicros(), 14286u);
  WaitRetrace();
  EXPECT_EQ(ProgramMicros(), 28572u);
  AdvanceMicros(1000000 - 28572);  // exactly on the boundary of retrace 70
  WaitRetrace();
  EXPECT_EQ(ProgramMicros(), 1014286u);
}

TEST_F(KeyboardTest, ScriptedKeysArriveWhenTheClockReachesThem) {
  ASSERT_STREQ(LoadInputScriptForTests("wait 5\nkey Left\nwait 1\ntype xy\n"), "");
  int polls = 0;
  while (!KeyPressed()) ++polls;
  EXPECT_EQ(polls, 499);  // the 500th poll reaches 5 ms
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), kScanLeft);
  // A read on an empty buffer lets the clock run on to the next key.
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(ProgramMicros(), 6000u);
  EXPECT_EQ(ReadKey(), 'y');
}

// A run of polls counted at once must end where the polls one by one end: at the same poll,
// with the same clock and the same keys waiting.
TEST_F(KeyboardTest, PollsCountedAtOnceEndLikePollsOneByOne) {
  struct Case {
    const char* script;
    uint64_t start;  // the clock before the polls, off the 10 us grid in some cases
    int32_t most;
    bool keyFirst;  // a key waiting before the first poll
  };
  const Case cases[] = {
      {"wait 5\nkey Left\n", 0, 100000, false},  // the 500th poll reaches the key
      {"wait 5\nkey Left\n", 3, 100000, false},  // the 500th as well: it ends at 5003 us
      {"wait 5\nkey Left\n", 0, 500, false},     // the key comes with the last poll
      {"wait 5\nkey Left\n", 0, 499, false},     // the polls end just before it
      {"wait 5\nkey Left\n", 0, 0, false},       // one poll at least, as a do-while makes
      {"wait 5\nkey Left\n", 0, 100, true},      // a waiting key ends the first poll
      {"wait 2\nkey x\nwait 1\nkey y\n", 7, 100000, false},
      {"", 0, 100000, false},  // nothing to come
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.script << " from " << c.start << ", " << c.most);
    const auto run = [&c](bool atOnce) {
      PlatformInitHeadlessForTests();
      EXPECT_STREQ(LoadInputScriptForTests(c.script), "");
      AdvanceMicros(c.start);
      if (c.keyFirst) PushCharacter('k');
      int32_t made = 0;
      if (atOnce) {
        made = PollKeyboardUpTo(c.most);
      } else {
        int32_t countdown = c.most;
        do {
          --countdown, ++made;
          if (KeyPressed()) break;
        } while (countdown > 0);
      }
      return std::tuple{made, ProgramMicros(), KeyWaiting()};
    };
    const auto oneByOne = run(false);
    EXPECT_EQ(run(true), oneByOne);
  }
}

// A window's sleep covers polls past the host's next service, up to the key it saw come: they
// must still be counted as the polls one by one count them, and the service must still run.
// Here the host is played by an alarm at 1 ms and a sleep that ends with the key at 5 ms or
// with the polls, whichever first.
int sleeps = 0;
uint64_t SleepUntilTheKey(uint64_t now, uint64_t end) {
  ++sleeps;
  return std::max(now, std::min<uint64_t>(end, 5000));
}

TEST_F(KeyboardTest, PollsSleptThroughEndLikePollsOneByOne) {
  struct Case {
    uint64_t start;
    int32_t most;
  };
  const Case cases[] = {{0, 100000}, {3, 100000}, {0, 500}, {0, 499}, {7, 20}, {995, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start << ", " << c.most);
    const auto run = [&c](bool sleeping) {
      PlatformInitHeadlessForTests();
      EXPECT_STREQ(LoadInputScriptForTests("wait 5\nkey Left\n"), "");
      AdvanceMicros(c.start);
      SetClockAlarm(1000);
      int32_t made = 0;
      if (sleeping) {
        SetPollWait(SleepUntilTheKey);
        made = PollKeyboardUpTo(c.most);
        SetPollWait(nullptr);
      } else {
        do ++made;
        while (!KeyPressed() && made < c.most);
      }
      return std::tuple{made, ProgramMicros(), KeyWaiting()};
    };
    const auto oneByOne = run(false);
    sleeps = 0;
    EXPECT_EQ(run(true), oneByOne);
    EXPECT_EQ(sleeps, 1);
  }
}

// The console's key wait polls as a loop of KeyPressed() does, a key already waiting included,
// so that everything after it happens at the same program time.
TEST_F(KeyboardTest, PollingUntilAKeyEndsWhereAPollLoopEnds) {
  struct Case {
    const char* script;
    uint64_t start;
    bool keyFirst;
  };
  const Case cases[] = {{"wait 5\nkey Left\n", 0, false},
                        {"wait 5\nkey Left\n", 3, false},
                        {"wait 5\nkey Left\n", 3, true},
                        {"wait 2\nwait 1\ntype xy\n", 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.script << " from " << c.start);
    const auto run = [&c](bool untilKey) {
      PlatformInitHeadlessForTests();
      EXPECT_STREQ(LoadInputScriptForTests(c.script), "");
      AdvanceMicros(c.start);
      if (c.keyFirst) PushCharacter('k');
      if (untilKey)
        PollUntilKey();
      else
        while (!KeyPressed()) {
        }
      return std::tuple{ProgramMicros(), ReadKey()};
    };
    const auto loop = run(false);
    EXPECT_EQ(run(true), loop);
  }
}

TEST_F(KeyboardTest, ReadingWithNothingToComeEndsTheRun) {
  EXPECT_EXIT(ReadKey(), testing::ExitedWithCode(3), "velunor: input script ended");
}
}  // namespace
