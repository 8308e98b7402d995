// The Hall of Fame, the text input and the highscore menu as the player sees them, against
// reference images.
#include "scores/highscore_entry.h"
#include "scores/highscore_record.h"
#include "tests/scores/reference_shots.h"
#include "tests/scores/scores_fixture.h"

namespace {

using ScoresScenesTest = ScreenTest;

TEST_F(ScoresScenesTest, ANewResultIsTypedAndShownInTheHallOfFame) {
  SetDefaultHighscores();
  ShowPlainBackground();
  GameState.level = 17;
  // The shot after 2000 ms falls within the reveal, which takes about 5.3 s; the one 10000 ms
  // later shows all places lit.
  ShotScript(
      "wait 1\ntype Anna\nwait 1\nshot text_input_name.png\nkey Return\n"
      "wait 1\ntype Bester Lauf\nwait 1\nshot text_input_comment.png\nkey Return\n"
      "wait 2000\nshot hall_of_fame_revealing.png\n"
      "wait 10000\nshot hall_of_fame.png\nkey Space\n");
  // Returns only after the closing Space, when all four shots have been taken. Between the
  // defaults 600000 and 500000, the score 550000 gets place 6.
  EnterHighscore(550000);
  EXPECT_TRUE(ShotMatchesReference("text_input_name"));
  EXPECT_TRUE(ShotMatchesReference("text_input_comment"));
  EXPECT_TRUE(ShotMatchesReference("hall_of_fame_revealing"));
  EXPECT_TRUE(ShotMatchesReference("hall_of_fame"));
}

TEST_F(ScoresScenesTest, TheHighscoreMenuAndItsConfirmation) {
  SetDefaultHighscores();
  ShowPlainBackground();
  // The first Esc declines the confirmation and the second closes the menu, so the test ends
  // without a reset.
  ShotScript(
      "wait 1\nshot highscore_menu.png\nkey Down Return\n"
      "wait 1\nshot highscore_confirm.png\nkey Esc\nwait 1\nkey Esc\n");
  HighscoreMenu();
  EXPECT_TRUE(ShotMatchesReference("highscore_menu"));
  EXPECT_TRUE(ShotMatchesReference("highscore_confirm"));
}

}  // namespace
