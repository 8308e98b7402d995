/*
 * Checks how a stone moves, turns and settles in the grid, and how the field is drawn from it. The
 * tests share the globals liveField, GameState, GameOptions and stoneShapes, so each sets up what
 * it depends on before it calls the code under test. Grid positions start at 1 and the field's top
 * left cell is grid (5, 5); the cells around the field are its border. In the row pictures a
 * capital letter is a settled cell and a small one a falling cell of the same kind. Drawing tests
 * paint a known pattern first, draw, then compare the screen pixel by pixel with the expected
 * field inside and the pattern outside.
 */
#include "game/playfield.h"

#include <random>
#include <tuple>

#include "game/stones.h"
#include "tests/game/game_fixture.h"

namespace {

// Lets a case write only the rows down to its last interesting one. The added rows are ten cells
// wide, so it suits fields of width 10 only; a picture already as high as the field comes back
// unchanged.
std::vector<std::string> Padded(std::vector<std::string> rows, int height) {
  while (static_cast<int>(rows.size()) < height) rows.push_back(std::string(10, '.'));
  return rows;
}

// Walls and floor are not stored as cells, so a move that writes past the field leaves a nonzero
// code in the border, which a picture of the field alone would not show.
bool BorderEmpty() {
  for (int c = 1; c <= kPlayfieldSize; ++c)
    for (int r = 1; r <= kPlayfieldSize; ++r)
      if (!InsideField(c, r) && liveField(c, r) != 0) return false;
  return true;
}

// One move on a 10 x 10 field. Box positions are grid positions, so a box at column 5 has its left
// edge on the field's first column, and 3 or 4 puts it partly past the left wall, which is allowed
// while its filled cells stay inside.
struct MoveCase {
  // Also becomes the last part of the test's name, so it has to be unique in the suite and made of
  // letters, digits and underscores.
  const char* name;
  uint8_t kind, orientation, boxColumn, boxRow;  // grid position of the box
  std::vector<std::string> before;               // from the top row of a 10 x 10 field
  Direction direction;
  bool ok;
  std::vector<std::string> after;  // empty: exactly as before
};
// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct; it has to stay in the same namespace as the type.
void PrintTo(const MoveCase& c, std::ostream* out) {
  *out << c.name;
}

class MoveTest : public GameTest, public testing::WithParamInterface<MoveCase> {};

// Runs one case and checks the result, the field, the border and the box together, since a refused
// move must leave all of them as they were.
TEST_P(MoveTest, MovesWholeOrNotAtAll) {
  const MoveCase& c = GetParam();
  GameOptions.fieldWidth = 10;
  GameOptions.fieldHeight = 10;
  SetFieldRows(c.before);
  // The kind matters for a turn, where the new cells come from the shape table. A shift carries
  // the falling cells found in the grid, so some shift cases get by with a single cell as the
  // stone.
  GameState.stoneKind = c.kind;
  GameState.stoneOrientation = c.orientation;
  GameState.boxColumn = c.boxColumn;
  GameState.boxRow = c.boxRow;
  // Reads the picture back before the move, so a mistake in the case's own rows shows up here and
  // not as a wrong move.
  ASSERT_EQ(FieldRows(), Padded(c.before, 10)) << "the case's own picture";

  EXPECT_EQ(MoveStone(c.direction), c.ok);
  EXPECT_EQ(FieldRows(), Padded(c.ok ? c.after : c.before, 10));
  EXPECT_TRUE(BorderEmpty());
  const int dColumn = !c.ok                             ? 0
                      : c.direction == Direction::Left  ? -1
                      : c.direction == Direction::Right ? 1
                                                        : 0;
  const int dRow = c.ok && c.direction == Direction::Down ? 1 : 0;
  // Orientations run from 1 to 4 and wrap: 3 % 4 + 1 is 4, and 4 % 4 + 1 is 1.
  const int orientation =
      c.ok && c.direction == Direction::Turn ? c.orientation % 4 + 1 : c.orientation;
  EXPECT_EQ(GameState.boxColumn, c.boxColumn + dColumn);
  EXPECT_EQ(GameState.boxRow, c.boxRow + dRow);
  EXPECT_EQ(GameState.stoneOrientation, orientation);
}

// An empty row of a field ten cells wide, to keep the pictures below short.
const std::string E = "..........";

// The move as it was first written, cell by cell through a whole scratch grid: the measure for
// the faster one, in every state the grid can be in, damaged ones included.
bool MoveCellByCell(Direction direction) {
  bool ok = true;
  Playfield scratch;
  // The scratch grid starts blank and receives nothing but falling cells, so whatever is falling
  // in it afterwards is the stone at its new place.
  std::memcpy(&scratch, &blankField, sizeof scratch);
  GameStateRecord& state = GameState;
  const int boxColumn = state.boxColumn, boxRow = state.boxRow;
  const uint8_t nextOrientation = state.stoneOrientation == 4 ? 1 : state.stoneOrientation + 1;

  // A turn ignores where the falling cells are now and lays out the next orientation's shape from
  // the box corner. Index i walks the 4 x 4 box by rows: i = 6 is box row 1, column 2 counted from
  // 0, which ShapeCell takes as row 2, column 3.
  if (direction == Direction::Turn) {
    for (int i = 0; i < 16; ++i) {
      const int column = boxColumn + i % 4, row = boxRow + i / 4;
      if (!ShapeCell(state.stoneKind, nextOrientation, i / 4 + 1, i % 4 + 1)) continue;
      if (IsSettled(liveField(column, row))) ok = false;
      if (!IsSettled(liveField(column, row)))
        scratch(column, row) = static_cast<uint8_t>(state.stoneKind + kFallingOffset);
    }
  } else {
    const int dColumn = direction == Direction::Left ? -1 : direction == Direction::Right ? 1 : 0;
    const int dRow = direction == Direction::Down ? 1 : 0;
    // A shift with no falling cell near the box is refused. A turn has no such condition, because
    // its cells come from the shape.
    bool anyCell = false;
    // The scan reaches beyond the 4 x 4 box, one column to the left and two rows and columns past
    // the far edges, so falling cells lying beside the box travel with the stone. The faster move
    // has to agree on these too.
    for (int row = boxRow; row <= boxRow + 5; ++row)
      for (int column = boxColumn - 1; column <= boxColumn + 5; ++column) {
        if (!IsFalling(liveField(column, row))) continue;
        anyCell = true;
        // Only settled cells block. The target is looked up in the live grid, where the stone's
        // own cells are falling, so a cell may move onto the place of its neighbour.
        const bool blocked = IsSettled(liveField(column + dColumn, row + dRow));
        ok = ok && !blocked;
        if (!blocked) scratch(column + dColumn, row + dRow) = liveField(column, row);
      }
    if (!anyCell) ok = false;
  }

  // The walls and the floor act only here: the border cells themselves are always empty.
  for (int row = boxRow; row <= boxRow + 5; ++row)
    for (int column = boxColumn - 1; column <= boxColumn + 5; ++column)
      if (IsFalling(scratch(column, row)) && !InsideField(column, row)) ok = false;

  // Up to here only the scratch grid has been written, so returning now leaves the live grid and
  // the state untouched.
  if (!ok) return false;
  state.boxRow += direction == Direction::Down;
  state.boxColumn += (direction == Direction::Right) - (direction == Direction::Left);
  if (direction == Direction::Turn) state.stoneOrientation = nextOrientation;
  // Uses the box position just updated. The window starts one row above the box, so that after a
  // move down it still covers the row the stone has left.
  for (int row = state.boxRow - 1; row <= state.boxRow + 5; ++row)
    for (int column = state.boxColumn - 1; column <= state.boxColumn + 5; ++column) {
      uint8_t& cell = liveField(column, row);
      // A falling cell from the scratch grid wins, a falling cell with no successor there is
      // cleared, and settled or empty cells stay. Without the middle case the stone would leave a
      // trail behind it.
      cell = IsFalling(scratch(column, row)) ? scratch(column, row) : IsFalling(cell) ? 0 : cell;
    }
  return true;
}

// Runs MoveCellByCell and MoveStone from the same random start and requires the same result, grid
// and box. The fixed seed makes a failing round come up again on the next run with the same
// standard library.
TEST_F(GameTest, MoveEndsAsTheMoveCellByCellInAnyGrid) {
  std::mt19937 random(16);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 20000; ++round) {
    GameOptions.stoneKinds = static_cast<uint8_t>(pick(0, 1) ? 7 : 14);
    GameOptions.fieldWidth = static_cast<uint8_t>(pick(4, 14));
    GameOptions.fieldHeight = static_cast<uint8_t>(pick(4, 20));
    // Shapes are random as well, each cell filled two times in three, so the comparison does not
    // lean on the forms of real stones.
    for (auto& shape : stoneShapes)
      for (uint8_t& cell : shape) cell = static_cast<uint8_t>(pick(0, 2) != 0);
    // Mostly a stone in its box over settled cells; now and then falling cells beside the box
    // and codes of kinds not in play.
    liveField = blankField;
    // The box may hang over any edge of the field but the top by more than its border cells.
    // Column 3 is the lowest used: a left move then looks at column 3 - 1 - 1 = 1, the first of
    // the grid.
    const int boxColumn = pick(3, GameOptions.fieldWidth + 5), boxRow = pick(3, 22);
    for (int column = 1; column <= kPlayfieldSize; ++column)
      for (int row = 1; row <= kPlayfieldSize; ++row) {
        const bool inBox =
            column >= boxColumn && column < boxColumn + 4 && row >= boxRow && row < boxRow + 4;
        const bool nearBox = column >= boxColumn - 2 && column <= boxColumn + 6 &&
                             row >= boxRow - 1 && row <= boxRow + 6;
        // One throw decides the cell. Inside both field and box, 0 to 29 gives a settled cell, 30
        // to 59 an empty one and 60 to 98 a falling one; 99 overrides them with an odd code, up to
        // two cells beside the box. Falling cells in the box may lie outside the field and need
        // not match the stone's kind.
        const int dice = pick(0, 99);
        uint8_t code = 0;
        if (InsideField(column, row) && dice < 30) code = static_cast<uint8_t>(pick(1, 14));
        if (inBox && dice >= 60) code = static_cast<uint8_t>(kFallingOffset + pick(1, 14));
        if (nearBox && dice == 99) code = static_cast<uint8_t>(pick(0, 1) ? 57 : 200);
        liveField(column, row) = code;
      }
    GameState.boxColumn = static_cast<uint8_t>(boxColumn);
    GameState.boxRow = static_cast<uint8_t>(boxRow);
    GameState.stoneKind = static_cast<uint8_t>(pick(1, 14));
    GameState.stoneOrientation = static_cast<uint8_t>(pick(1, 4));
    const auto direction = static_cast<Direction>(pick(0, 3));
    // Both moves work directly on the globals, so the start is copied here and put back before the
    // second one runs.
    const Playfield field = liveField;
    const GameStateRecord state = GameState;
    const bool expected = MoveCellByCell(direction);
    const Playfield expectedField = liveField;
    const GameStateRecord expectedState = GameState;
    liveField = field, GameState = state;
    ASSERT_EQ(MoveStone(direction), expected) << "round " << round;
    // Compares the whole grid, border included, so a stray write far from the box is found too.
    ASSERT_EQ(std::memcmp(&liveField, &expectedField, sizeof liveField), 0) << "round " << round;
    ASSERT_EQ(
        std::tuple(GameState.boxColumn, GameState.boxRow, GameState.stoneOrientation),
        std::tuple(expectedState.boxColumn, expectedState.boxRow, expectedState.stoneOrientation))
        << "round " << round;
  }
}

// The cases come in pairs around a limit: a settled cell beside the path and one in it, or a box
// past an edge with its cells inside and with a cell at the wall. For example, a lying bar fills
// the second row of its box: with the box at grid row 12 it is in row 13, field row 9, and can
// drop once. With the box at 13 it lies on the floor, and turning it upright would need rows 13 to
// 16 where the field ends at 14.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTest,
    testing::Values(MoveCase{"LeftAtLeftWall",
                             kSquareKind,
                             1,
                             5,
                             5,
                             {"bb........", "bb........"},
                             Direction::Left,
                             false,
                             {}},
                    MoveCase{"RightAtRightWall",
                             kSquareKind,
                             1,
                             13,
                             5,
                             {"........bb", "........bb"},
                             Direction::Right,
                             false,
                             {}},
                    MoveCase{"DownOnTheFloor",
                             kSquareKind,
                             1,
                             5,
                             13,
                             {E, E, E, E, E, E, E, E, "bb........", "bb........"},
                             Direction::Down,
                             false,
                             {}},
                    MoveCase{"DownOntoASettledCell",
                             kSquareKind,
                             1,
                             5,
                             5,
                             {"bb........", "bb........", ".A........"},
                             Direction::Down,
                             false,
                             {}},
                    MoveCase{"LeftNextToASettledCell",
                             kSquareKind,
                             1,
                             7,
                             5,
                             {"..bb......", "A.bb......"},
                             Direction::Left,
                             true,
                             {".bb.......", "Abb......."}},
                    MoveCase{"LeftIntoASettledCell",
                             kSquareKind,
                             1,
                             7,
                             5,
                             {"..bb......", ".Abb......"},
                             Direction::Left,
                             false,
                             {}},
                    MoveCase{"RightPastASettledCell",
                             kSquareKind,
                             1,
                             7,
                             5,
                             {"..bb...A..", "..bb......"},
                             Direction::Right,
                             true,
                             {"...bb..A..", "...bb....."}},
                    MoveCase{"DownBesideASettledCell",
                             kSquareKind,
                             1,
                             5,
                             5,
                             {"bb........", "bbA......."},
                             Direction::Down,
                             true,
                             {E, "bbA.......", "bb........"}},
                    MoveCase{"BoxPastTheLeftWallMovesLeft",
                             kCornerKind,
                             1,
                             3,
                             5,
                             {E, E, E, ".d........"},
                             Direction::Left,
                             true,
                             {E, E, E, "d........."}},
                    MoveCase{"CellAtTheLeftWallWithTheBoxPastIt",
                             kCornerKind,
                             1,
                             2,
                             5,
                             {E, E, E, "d........."},
                             Direction::Left,
                             false,
                             {}},
                    MoveCase{"BoxPastTheFloorMovesDown",
                             kBarKind,
                             1,
                             5,
                             12,
                             {E, E, E, E, E, E, E, E, "aaaa......"},
                             Direction::Down,
                             true,
                             {E, E, E, E, E, E, E, E, E, "aaaa......"}},
                    MoveCase{"TurnIntoTheWallIsNotPushedAside",
                             kBarKind,
                             2,
                             12,
                             5,
                             {".........a", ".........a", ".........a", ".........a"},
                             Direction::Turn,
                             false,
                             {}},
                    MoveCase{"TurnOntoASettledCell",
                             kBarKind,
                             2,
                             5,
                             5,
                             {"..a.......", "..a.......", "A.a.......", "..a......."},
                             Direction::Turn,
                             false,
                             {}},
                    MoveCase{"TurnThroughTheFloor",
                             kBarKind,
                             1,
                             5,
                             13,
                             {E, E, E, E, E, E, E, E, E, "aaaa......"},
                             Direction::Turn,
                             false,
                             {}},
                    MoveCase{"TurnFree",
                             kTeeKind,
                             1,
                             7,
                             5,
                             {"...c......", "..ccc....."},
                             Direction::Turn,
                             true,
                             {"...c......", "...cc.....", "...c......"}},
                    MoveCase{"TurnFromFourBackToOne",
                             kTeeKind,
                             4,
                             7,
                             5,
                             {"...c......", "..cc......", "...c......"},
                             Direction::Turn,
                             true,
                             {"...c......", "..ccc....."}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// A refused turn does not count: the next turn that fits goes to the orientation after the
// one the stone still has.
TEST_F(GameTest, RefusedTurnKeepsTheOrientationForTheNextTurn) {
  GameOptions.fieldHeight = 10;
  ASSERT_FALSE(PlaceNewStone(kBarKind, 2, 1, 1));  // upright in the box's third column
  liveField(5, 7) = 1;                             // where the lying bar would go
  EXPECT_FALSE(MoveStone(Direction::Turn));
  EXPECT_EQ(GameState.stoneOrientation, 2);
  liveField(5, 7) = 0;
  // With the obstacle gone the same turn goes from 2 to 3, not to 4, which shows that the refused
  // one was not counted.
  EXPECT_TRUE(MoveStone(Direction::Turn));
  EXPECT_EQ(GameState.stoneOrientation, 3);
  const auto rows = FieldRows();
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
            (std::vector<std::string>{E, E, "aaaa......", E}));
}

// Kind 12 falls as its own code and must settle as L, the twelfth letter, while the settled cells
// around it keep theirs.
TEST_F(GameTest, SettlingTurnsTheFallingCellsIntoTheirKind) {
  GameOptions.stoneKinds = 14;
  SetShape(12, kTee);
  SetFieldRows({"A.........", "..........", "B....G...."});
  ASSERT_FALSE(PlaceNewStone(12, 1, 2, 2));
  SettleStone();
  const auto rows = FieldRows();
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
            (std::vector<std::string>{"A.........", "..L.......", "BLLL.G....", E}));
}

TEST_F(GameTest, WholeRedrawShowsEveryCellAtItsPlace) {
  GameOptions.fieldWidth = 13;
  GameOptions.fieldHeight = 12;
  GameOptions.stoneKinds = 14;
  SetFieldRows({"A............", ".G...........", "..H..........", "............N", "...........a.",
                "....n........"});
  // The second argument is the field row to start at, so this fills the bottom row and leaves the
  // rows set above as they are.
  SetFieldRows({"ABCDEFGHIJKLM"}, 12);
  FillPattern();
  DrawField(false);
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      // A negative value marks a pixel beside the field, where the pattern must have survived the
      // drawing.
      int want = ExpectedFieldPixel(x, y);
      if (want < 0) want = PatternPixel(x, y);
      // Counts every wrong pixel but reports just the first five, so a shifted field does not
      // flood the output.
      if (Pixel(x, y) != want && wrong++ < 5)
        ADD_FAILURE() << "(" << x << ", " << y << ") is " << int{Pixel(x, y)} << ", expected "
                      << want;
    }
  EXPECT_EQ(wrong, 0);
  // The corners of the field, spelled out: width 13 puts its left edge at x 148.
  EXPECT_EQ(Pixel(148, 10), ImagePixel(1, 0, 0));
  // Cells are 8 pixels wide and 7 high, and the field starts at y 10. The left edge is 200 - 4 *
  // 13 = 148, the last column ends at 148 + 13 * 8 - 1 = 251 and the last row at 10 + 12 * 7 - 1 =
  // 93, so these checks sit on either side of the edges.
  EXPECT_EQ(Pixel(147, 10), PatternPixel(147, 10));
  EXPECT_EQ(Pixel(251, 93), ImagePixel(6, 7, 6));  // kind 13 at the bottom right
  EXPECT_EQ(Pixel(252, 93), PatternPixel(252, 93));
}

struct PartialCase {
  const char* name;
  uint8_t boxColumn, boxRow;
};
void PrintTo(const PartialCase& c, std::ostream* out) {
  *out << c.name;
}

class PartialRedrawTest : public GameTest, public testing::WithParamInterface<PartialCase> {};

// The partial redraw covers one row above the box to one below it and one column left of it
// to two right of it, and only where that lies inside the field.
TEST_P(PartialRedrawTest, TouchesOnlyTheStonesNeighbourhood) {
  const PartialCase& c = GetParam();
  GameOptions.fieldHeight = 10;
  // Filled and empty cells alternate like a chessboard, so both drawing and erasing happen
  // throughout the window.
  for (int r = 0; r < 10; ++r) SetFieldRows({r % 2 ? "A.C.E.G.B." : ".B.D.F.A.C"}, r + 1);
  GameState.boxColumn = c.boxColumn;
  GameState.boxRow = c.boxRow;
  FillPattern();
  DrawField(true);
  const int left = 200 - 4 * GameOptions.fieldWidth;
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      // Turns a pixel into a grid position. The test against the left edge is needed because
      // integer division rounds towards zero: with the edge at 160, x 159 would give -1 / 8 = 0
      // and count as column 5.
      const int gridColumn = x >= left ? (x - left) / 8 + 5 : 0;
      const int gridRow = y >= 10 ? (y - 10) / 7 + 5 : 0;
      // A box at (8, 8) gives columns 7 to 13 and rows 7 to 12, all inside the 10 x 10 field. A
      // box at (12, 12) gives columns 11 to 17 and rows 11 to 16, of which only those up to 14 are
      // field.
      const bool inWindow = gridColumn >= c.boxColumn - 1 && gridColumn <= c.boxColumn + 5 &&
                            gridRow >= c.boxRow - 1 && gridRow <= c.boxRow + 4;
      const int field = ExpectedFieldPixel(x, y);
      const int want = inWindow && field >= 0 ? field : PatternPixel(x, y);
      if (Pixel(x, y) != want && wrong++ < 5)
        ADD_FAILURE() << "(" << x << ", " << y << ") is " << int{Pixel(x, y)} << ", expected "
                      << want;
    }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Boxes, PartialRedrawTest,
                         testing::Values(PartialCase{"InTheMiddle", 8, 8},
                                         PartialCase{"AtTheTopLeft", 5, 5},
                                         PartialCase{"PastTheBottomRight", 12, 12}),
                         [](const testing::TestParamInfo<PartialCase>& info) {
                           return info.param.name;
                         });

// Whatever else drew over the field, in whatever way, is repaired by the next whole redraw, and
// nothing beside the field is touched.
struct OverdrawCase {
  const char* name;
  // A plain function pointer, so the painters have to be lambdas without captures.
  void (*paint)();
};
void PrintTo(const OverdrawCase& c, std::ostream* out) {
  *out << c.name;
}

class OverdrawTest : public GameTest, public testing::WithParamInterface<OverdrawCase> {};

TEST_P(OverdrawTest, NextRedrawRepairsWhatElseDrewOverTheField) {
  GameOptions.fieldHeight = 12;
  SetFieldRows({"A.C.E.G.B.", ".B.D.F.A.C", "..........", "GGGGGGGGGG"}, 9);
  FillPattern();
  DrawField(false);
  ASSERT_EQ(WrongFieldPixels(), 0);
  GetParam().paint();
  // Taken after the painting and before the redraw, as the measure for the pixels beside the
  // field.
  const std::vector<uint8_t> painted = Screen();
  DrawField(false);
  EXPECT_EQ(WrongFieldPixels(), 0);
  // Beside the field the painting stays.
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      if (ExpectedFieldPixel(x, y) < 0) {
        ASSERT_EQ(Pixel(x, y), painted[y * kScreenWidth + x]);
      }
    }
}

// Builds a 5 x 3 image in the form putimage takes: two 16-bit words with the last column and last
// row, 4 and 2, then one byte a pixel. The high bytes of both words are already zero from the
// vector.
std::vector<uint8_t> SmallImage(uint8_t colour) {
  std::vector<uint8_t> image(imagesize(0, 0, 4, 2));
  image[0] = 4, image[2] = 2;
  std::fill(image.begin() + 4, image.end(), colour);
  return image;
}

// Each painter reaches the screen through a different drawing call. The exception is WiderField,
// which paints nothing: width 11 moves the left edge from 160 to 156, so every cell has a new
// place although the grid is the same.
INSTANTIATE_TEST_SUITE_P(
    Painters, OverdrawTest,
    testing::Values(
        OverdrawCase{"Pixel", [] { putpixel(180, 77, 200); }},  // inside a settled cell
        OverdrawCase{"PixelOnAnEmptyCell", [] { putpixel(169, 25, 200); }},
        OverdrawCase{"LevelLine", [] { setcolor(200), line(100, 80, 300, 80); }},
        OverdrawCase{"UprightLine", [] { setcolor(200), line(171, 0, 171, 199); }},
        OverdrawCase{"SlantedLineFromBeyondTheScreen",
                     [] { setcolor(200), line(-50, -30, 400, 250); }},
        OverdrawCase{"Rectangle", [] { setcolor(200), rectangle(150, 60, 230, 90); }},
        OverdrawCase{"CopiedImage", [] { putimage(178, 75, SmallImage(200).data(), 0); }},
        OverdrawCase{"ImageCombinedByXor", [] { putimage(178, 75, SmallImage(3).data(), 1); }},
        OverdrawCase{"Text", [] { setcolor(200), outtextxy(165, 70, "Level"); }},
        OverdrawCase{"ClearedScreen", [] { cleardevice(); }},
        OverdrawCase{"WiderField", [] { GameOptions.fieldWidth = 11; }}),
    [](const testing::TestParamInfo<OverdrawCase>& info) { return info.param.name; });

// Cell images loaded anew (as the tests do) are drawn with the next whole redraw.
TEST_F(GameTest, RedrawAfterNewCellImagesShowsThem) {
  SetFieldRows({"G"});
  DrawField(false);
  // The pixels follow a header of 4 bytes, 8 to a row, so (1, 1) is at 4 + 1 * 8 + 1. Images are
  // indexed from 0 and kinds from 1, hence 6 for kind 7.
  cellImages[6][4 + 9] ^= 0x40;  // pixel (1, 1) of kind 7's image
  putpixel(0, 0, 7);             // beside the field: the next redraw takes every cell anew
  DrawField(false);
  EXPECT_EQ(Pixel(161, 11), ImagePixel(7, 1, 1) ^ 0x40);
}

// Every empty cell of the field that a redraw passes is erased, and erasing sets colour 1: a
// redraw leaves colour 1 behind unless its cells are all filled or all beside the field, and
// it does so whether or not the screen already showed them empty.
TEST_F(GameTest, RedrawLeavesTheErasingColourWhereItPassesAnEmptyCell) {
  struct Case {
    const char* name;
    bool partial;
    uint8_t boxColumn, boxRow;
    bool fullField;
    int colour;
  };
  const Case cases[] = {
      {"whole field with empty cells", false, 8, 8, false, 1},
      {"whole field with every cell filled", false, 8, 8, true, 5},
      {"partial in an empty field", true, 8, 8, false, 1},
      {"partial with every cell filled", true, 8, 8, true, 5},
      // The window of a box far past the bottom right holds no cell of the field.
      {"partial wholly beside the field", true, 28, 28, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one grid, so the filled rows of one must be gone before the next.
    liveField = blankField;
    if (c.fullField)
      for (int row = 1; row <= GameOptions.fieldHeight; ++row) SetFieldRows({"ABCDEFGABC"}, row);
    GameState.boxColumn = c.boxColumn, GameState.boxRow = c.boxRow;
    for (int pass = 0; pass < 2; ++pass) {  // the second finds the screen as the first left it
      // Colour 5 is a marker: if it is still set after the redraw, no cell was erased.
      setcolor(5);
      DrawField(c.partial);
      EXPECT_EQ(getcolor(), c.colour) << "pass " << pass;
    }
  }
}

// EraseCell takes field positions counted from 1, not grid positions: column 3 starts at x 160 + 2
// * 8 = 176 and row 2 at y 10 + 7 = 17.
TEST_F(GameTest, ErasedCellIsSevenRowsOfColourOne) {
  FillPattern();
  EraseCell(3, 2);
  // The loops go at least one pixel past the cell on each side, so erasing too much is caught as
  // well as too little.
  for (int y = 16; y <= 24; ++y)
    for (int x = 175; x <= 185; ++x) {
      const bool inside = x >= 176 && x <= 183 && y >= 17 && y <= 23;
      EXPECT_EQ(Pixel(x, y), inside ? 1 : PatternPixel(x, y)) << x << ", " << y;
    }
}

}  // namespace
