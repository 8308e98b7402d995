// The text page of the start-up, compared with its reference picture.
#include <gtest/gtest.h>

#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"

namespace {

TEST(CheckListPage, LooksAsTheReference) {
  VelunorOptions options;
  options.args = {"no_intro"};
  options.script = "wait 3500\nshot list.png\n";
  const VelunorRun run = RunVelunor(options);
  IndexedImage page;
  ASSERT_TRUE(ReadIndexedPng(run.Path("list.png"), page));
  EXPECT_EQ(page.width, 640);
  EXPECT_EQ(page.height, 400);
  EXPECT_TRUE(MatchesReferenceImage("check_list", page));
}

}  // namespace
