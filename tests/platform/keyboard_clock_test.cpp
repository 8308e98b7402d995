#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/keyboard.h"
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

TEST_F(KeyboardTest, ReadingWithNothingToComeEndsTheRun) {
  EXPECT_EXIT(ReadKey(), testing::ExitedWithCode(3), "velunor: input script ended");
}
}  // namespace
