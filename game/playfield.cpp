// Drawing the field's cells, and moving the falling stone: a move gathers every cell the stone
// goes to before it changes one, so it happens as a whole or not at all.
#include "game/playfield.h"

#include <algorithm>
#include <array>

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

// Seven rows of eight pixels in colour 1, the field's background, as an image: one copy puts
// the same pixels as the seven lines at a third of their cost, and a key press's redraw erases
// some thirty cells.
const uint8_t* BlankImage() {
  static const auto blank = [] {
    std::array<uint8_t, kCellImageSize> image{};
    image[0] = kCellWidth - 1, image[2] = kCellHeight - 1;
    std::fill(image.begin() + 4, image.end() - 2, uint8_t{1});
    return image;
  }();
  return blank.data();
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
  int firstRow = kFieldFirst, lastRow = GameOptions.fieldHeight + 4;
  int firstColumn = kFieldFirst, lastColumn = GameOptions.fieldWidth + 4;
  if (partial) {
    // One row above the box and one below, one column left and two right: a step down, left,
    // right or a turn changes nothing outside this window.
    firstRow = GameState.boxRow - 1, lastRow = GameState.boxRow + 4;
    firstColumn = GameState.boxColumn - 1, lastColumn = GameState.boxColumn + 5;
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const uint8_t code = liveField(column, row);
      // Screen columns and rows count from the field's first cell.
      const auto screenColumn = static_cast<uint8_t>(column - 4),
                 screenRow = static_cast<uint8_t>(row - 4);
      if (IsSettled(code) || IsFalling(code))
        DrawCell(screenColumn, screenRow, code);
      else if (InsideField(column, row))
        EraseCell(screenColumn, screenRow);
    }
  }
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
