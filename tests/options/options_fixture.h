// Shared set-up of the options tests: the fresh headless screen in graphics mode of every screen
// test, with a patterned background, and the default options.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/headless_fixture.h"

class OptionsTest : public HeadlessGraphicsTest {
 protected:
  void SetUp() override {
    GameOptions = {};
    ASSERT_NO_FATAL_FAILURE(HeadlessGraphicsTest::SetUp());
    FillPattern();
  }

  // One batch of keys for each screen that opens, a millisecond apart: every window empties
  // the keyboard when it opens, so its keys must come after that.
  static void Keys(const std::vector<std::string>& batches) {
    std::string script;
    for (const std::string& batch : batches) script += "wait 1\nkey " + batch + "\n";
    const std::string error = LoadInputScriptForTests(script.c_str());
    ASSERT_EQ(error, "") << script;
  }
};

inline bool operator==(const GameOptionsRecord& a, const GameOptionsRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

inline std::ostream& operator<<(std::ostream& out, const GameOptionsRecord& o) {
  return out << "rotate " << int{o.keyRotate} << " right " << int{o.keyRight} << " left "
             << int{o.keyLeft} << " drop " << int{o.keyDrop} << " level " << int{o.startLevel}
             << " kinds " << int{o.stoneKinds} << " size " << int{o.fieldWidth} << "x"
             << int{o.fieldHeight} << (o.rowRemovalSlow ? " slow" : " fast");
}
