// The game's fixed scenes, played with the real stones and cells of velunor.dat over the menu
// picture and compared with their PNGs in tests/references/. After a deliberate change,
// rewrite them with VELUNOR_UPDATE_REFERENCES=1 and look at the new PNGs before committing.
#include <fstream>
#include <string>

#include "game/game_loop.h"
#include "gfx/palette.h"
#include "platform/resource_regions.h"
#include "tests/game/game_fixture.h"
#include "tests/support/reference_images.h"

namespace {

void LoadResourceStones() {
  std::ifstream in(kResourceFileName, std::ios::binary);
  ASSERT_TRUE(in) << kResourceFileName;
  in.seekg(kStoneShapesOffset);
  in.read(reinterpret_cast<char*>(stoneShapes), kStoneShapesBytes);
  in.seekg(kCellImagesOffset);
  in.read(reinterpret_cast<char*>(cellImages), kCellImagesBytes);
  ASSERT_TRUE(in);
}

// A few stones shifted, turned and dropped on a 12 x 18 field with all 14 kinds in play
// at level 10; a shot while the next stone falls, then Esc and a shot of the game-over
// window.
TEST_F(GameTest, GameScenesLookAsTheReferences) {
  LoadResourceStones();
  SetStandardColours();
  ShowPicture(1, 1);
  ShowPicture(5, 0);
  for (int place = 1; place <= kHighscoreSlots; ++place)
    HighscoreTable.Scores[place] = 50000 - 1000 * place;
  GameOptions.fieldWidth = 12;
  GameOptions.fieldHeight = 18;
  GameOptions.stoneKinds = 14;
  SeedRandom(4);
  ASSERT_STREQ(LoadInputScriptForTests(R"(wait 10
key Down
wait 10
key Right Right Right Right Down
wait 10
key Up Right Right Right Right Right Right Right Down
wait 10
key Right Right Down
wait 10
key Up Up Right Right Right Right Right Right Down
wait 10
key Up Right Right Right Right Right
wait 600
shot play.png
key Esc
wait 900
shot over.png
key Space
)"),
               "");
  RunGame();
  for (const char* name : {"play", "over"}) {
    IndexedImage shot;
    ASSERT_TRUE(ReadIndexedPng(std::string(name) + ".png", shot)) << name;
    EXPECT_TRUE(MatchesReferenceImage(std::string("game_") + name, shot));
  }
}

}  // namespace
