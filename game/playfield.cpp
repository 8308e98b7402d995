// Drawing the field and moving the falling stone through a scratch grid, so a move either
// happens as a whole or not at all.
#include "game/playfield.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "game/stones.h"
#include "platform/graphics.h"

namespace {

// Seven images for fourteen kinds: kinds 8 to 14 borrow the look of kinds 1 to 7. 0: the code
// has no image.
int ImageNumber(uint8_t code) {
  int image = code;
  if (image >= kFallingOffset) image -= kFallingOffset;
  if (image >= 8 && image <= 14) image -= 7;
  return image >= 1 && image <= static_cast<int>(kCellImageCount) ? image : 0;
}

// The cells come from velunor.dat: a damaged header must not draw past its 62 bytes.
const uint8_t* CellImage(int number) {
  const uint8_t* image = cellImages[number - 1];
  return ImageFitsBuffer(image, kCellImageSize) ? image : nullptr;
}

// Seven lines of eight pixels in colour 1, the field's background: as an image, each line is
// one copy, where a drop redraws some forty cells a row.
const uint8_t* BlankImage() {
  static const auto blank = [] {
    std::array<uint8_t, 4 + 8 * kCellHeight + 2> image{};
    image[0] = 7, image[2] = kCellHeight - 1;
    std::fill(image.begin() + 4, image.end() - 2, uint8_t{1});
    return image;
  }();
  return blank.data();
}

// What the screen shows at each grid cell, as the field's redraw left it: 0 the blank, 1 to 7
// a cell image, kUnknown when it never drew there or something else drew over it since.
constexpr uint8_t kUnknown = 0xFF;
uint8_t pictured[kPlayfieldSize][kPlayfieldSize];
uint8_t picturedWidth = 0;  // the cells' places follow the field's width
uint8_t picturedImages[kCellImageCount][kCellImageSize];

// Forgets the cells that anything else drew over. Only grid cells from 5 on are on the screen:
// the redraw puts the border's cells far beyond its right and bottom edges.
void ForgetCellsDrawnOver() {
  const ScreenArea drawn = TakeDrawnArea(DrawnAreaReader::kField);
  if (GameOptions.fieldWidth != picturedWidth ||
      std::memcmp(picturedImages, cellImages, sizeof picturedImages) != 0) {
    std::memset(pictured, kUnknown, sizeof pictured);
    std::memcpy(picturedImages, cellImages, sizeof picturedImages);
    picturedWidth = GameOptions.fieldWidth;
    return;
  }
  if (drawn.right < drawn.left) return;
  int firstColumn = kPlayfieldSize + 1, lastColumn = 0;
  for (int column = kFieldFirst; column <= kPlayfieldSize; ++column) {
    const int x = CellX(column - 4);
    if (x <= drawn.right && x + kCellWidth - 1 >= drawn.left)
      firstColumn = std::min(firstColumn, column), lastColumn = column;
  }
  int firstRow = kPlayfieldSize + 1, lastRow = 0;
  for (int row = kFieldFirst; row <= kPlayfieldSize; ++row) {
    const int y = CellY(row - 4);
    if (y <= drawn.bottom && y + kCellHeight - 1 >= drawn.top)
      firstRow = std::min(firstRow, row), lastRow = row;
  }
  for (int column = firstColumn; column <= lastColumn; ++column)
    std::memset(&pictured[column - 1][firstRow - 1], kUnknown, lastRow - firstRow + 1);
}

}  // namespace

void DrawCell(uint8_t column, uint8_t row, uint8_t code) {
  const int number = ImageNumber(code);
  if (!number) return;
  if (const uint8_t* image = CellImage(number)) putimage(CellX(column), CellY(row), image, 0);
}

void EraseCell(uint8_t column, uint8_t row) {
  setcolor(1);
  putimage(CellX(column), CellY(row), BlankImage(), 0);
}

void DrawField(bool partial) {
  // What each cell of the screen shows, as long as nothing but this function drew since: a
  // step of the falling stone then redraws only the few cells it changed. Anything else drawn
  // or a colour set in between changes the display generation, and every cell is drawn anew.
  static uint8_t shown[kPlayfieldSize][kPlayfieldSize];
  static uint64_t shownGeneration = ~uint64_t{0};
  static uint8_t shownWidth = 0;  // the cells' places follow the field's width
  const bool known = DisplayGeneration() == shownGeneration && GameOptions.fieldWidth == shownWidth;
  int firstRow = kFieldFirst, lastRow = GameOptions.fieldHeight + 4;
  int firstColumn = kFieldFirst, lastColumn = GameOptions.fieldWidth + 4;
  if (partial) {
    // One row above the box and one below, one column left and two right: a step down, left,
    // right or a turn changes nothing outside this window.
    firstRow = GameState.boxRow - 1, lastRow = GameState.boxRow + 4;
    firstColumn = GameState.boxColumn - 1, lastColumn = GameState.boxColumn + 5;
  }
  if (!known) std::memset(shown, 0xFF, sizeof shown);  // no cell holds code 255
  // Drawn anew, a cell's image is copied only where the screen does not show it already: the
  // pixels come out as a copy of every cell would leave them. The panel drawn between two
  // stones then costs the field nothing, a removed row only the cells it changed.
  ForgetCellsDrawnOver();
  bool erased = false;
  // Column by column, the way the grid is stored; the cells are apart on the screen, so the
  // order of their copies does not matter.
  for (int column = firstColumn; column <= lastColumn; ++column) {
    for (int row = firstRow; row <= lastRow; ++row) {
      const uint8_t code = liveField(column, row);
      uint8_t& seen = shown[column - 1][row - 1];
      if (seen == code) continue;
      seen = code;
      int number;
      const uint8_t* image;
      if (IsSettled(code) || IsFalling(code)) {
        number = ImageNumber(code);
        image = number ? CellImage(number) : nullptr;
      } else if (InsideField(column, row)) {
        erased = true;
        number = 0;
        image = BlankImage();
      } else {
        continue;
      }
      if (!image) continue;  // draws nothing: the screen keeps what it shows
      uint8_t& picture = pictured[column - 1][row - 1];
      if (picture == number) continue;
      // The screen positions as the cell functions take them: the border's cells wrap far off.
      const int x = CellX(static_cast<uint8_t>(column - 4)),
                y = CellY(static_cast<uint8_t>(row - 4));
      if (picture != kUnknown || !ImageShown(x, y, image)) putimage(x, y, image, 0);
      picture = static_cast<uint8_t>(number);
    }
  }
  // Erasing sets the drawing colour, whether or not a cell needed the copy.
  if (erased) setcolor(1);
  shownGeneration = DisplayGeneration();
  shownWidth = GameOptions.fieldWidth;
  // What this redraw drew is in its own record.
  TakeDrawnArea(DrawnAreaReader::kField);
}

bool MoveStone(Direction direction) {
  bool ok = true;
  GameStateRecord& state = GameState;
  const int boxColumn = state.boxColumn, boxRow = state.boxRow;
  const uint8_t nextOrientation = state.stoneOrientation == 4 ? 1 : state.stoneOrientation + 1;
  // The options stay as they are through a move; read once, they need not be read again after
  // every cell written.
  const int kinds = GameOptions.stoneKinds;
  const int width = GameOptions.fieldWidth, height = GameOptions.fieldHeight;
  // The cells the stone moves to, where a scratch grid would hold them: each lands on a cell
  // of its own.
  struct Cell {
    int column, row;
    uint8_t code;
  };
  Cell target[6 * 7];
  int targets = 0;

  if (direction == Direction::Turn) {
    // The box stays put: a turn that does not fit is refused, never pushed aside.
    for (int r = 1; r <= 4; ++r) {
      for (int c = 1; c <= 4; ++c) {
        if (!ShapeCell(state.stoneKind, nextOrientation, r, c)) continue;
        const int column = boxColumn - 1 + c, row = boxRow - 1 + r;
        if (IsSettled(liveField(column, row), kinds)) {
          ok = false;
        } else {
          target[targets++] = {column, row, static_cast<uint8_t>(state.stoneKind + kFallingOffset)};
        }
      }
    }
  } else {
    const int dColumn = direction == Direction::Left ? -1 : direction == Direction::Right ? 1 : 0;
    const int dRow = direction == Direction::Down ? 1 : 0;
    // A stone without a single cell (a damaged shape table) cannot move: otherwise a drop
    // would push its empty box through the floor and out of the grid.
    bool anyCell = false;
    for (int column = boxColumn - 1; column <= boxColumn + 5; ++column) {
      // Most columns of the window hold no stone: no code of theirs reaches a falling one.
      const uint8_t* cells = &liveField(column, boxRow);
      if ((cells[0] | cells[1] | cells[2] | cells[3] | cells[4] | cells[5]) <= kFallingOffset)
        continue;
      for (int row = boxRow; row <= boxRow + 5; ++row) {
        const uint8_t code = liveField(column, row);
        if (!IsFalling(code, kinds)) continue;
        anyCell = true;
        if (IsSettled(liveField(column + dColumn, row + dRow), kinds)) {
          ok = false;
        } else {
          target[targets++] = {column + dColumn, row + dRow, code};
        }
      }
    }
    if (!anyCell) ok = false;
  }

  // The walls and the floor act only here: the border cells themselves are always empty. A
  // cell moved beyond the box's old neighbourhood is not looked at.
  for (int i = 0; i < targets; ++i) {
    const Cell& cell = target[i];
    if (cell.row >= boxRow && cell.row <= boxRow + 5 && cell.column >= boxColumn - 1 &&
        cell.column <= boxColumn + 5 && IsFalling(cell.code, kinds) &&
        !InsideField(cell.column, cell.row, width, height))
      ok = false;
  }

  if (!ok) return false;
  switch (direction) {
    case Direction::Down:
      ++state.boxRow;
      break;
    case Direction::Left:
      --state.boxColumn;
      break;
    case Direction::Right:
      ++state.boxColumn;
      break;
    case Direction::Turn:
      state.stoneOrientation = nextOrientation;
      break;
  }
  // The window around the moved box still covers every cell the stone left, and every cell
  // it moved to. Its falling cells go: a shift or a drop found those it shares with the scan
  // above (each moved to a target), and looks only at the rest of it.
  const int left = state.boxColumn - 1, right = state.boxColumn + 5;
  const int top = state.boxRow - 1, bottom = state.boxRow + 5;
  const bool scanned = direction != Direction::Turn;
  for (int column = left; column <= right; ++column) {
    if (scanned && column >= boxColumn - 1 && column <= boxColumn + 5) {
      if (uint8_t& cell = liveField(column, top); top < boxRow && IsFalling(cell, kinds)) cell = 0;
      if (uint8_t& cell = liveField(column, bottom); bottom > boxRow + 5 && IsFalling(cell, kinds))
        cell = 0;
      continue;
    }
    for (int row = top; row <= bottom; ++row)
      if (uint8_t& cell = liveField(column, row); IsFalling(cell, kinds)) cell = 0;
  }
  if (scanned) {
    const int dColumn = state.boxColumn - boxColumn, dRow = state.boxRow - boxRow;
    for (int i = 0; i < targets; ++i) {
      const int column = target[i].column - dColumn, row = target[i].row - dRow;
      if (column >= left && column <= right && row >= top && row <= bottom)
        liveField(column, row) = 0;
    }
  }
  for (int i = 0; i < targets; ++i)
    if (IsFalling(target[i].code, kinds))
      liveField(target[i].column, target[i].row) = target[i].code;
  return true;
}

void SettleStone() {
  for (int row = GameState.boxRow; row <= GameState.boxRow + 3; ++row)
    for (int column = GameState.boxColumn; column <= GameState.boxColumn + 3; ++column)
      if (IsFalling(liveField(column, row))) liveField(column, row) -= kFallingOffset;
}
