// Draws a picture into a surface through the scaler, only where it differs from the picture
// drawn last: each band of changed rows, in the pieces of columns that changed in it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/window/frame_rows.h"
#include "platform/window/scaler.h"

struct PaintedRect {
  int x, y, width, height;
};

struct ColumnPiece {
  int first, last;  // source columns
};

class FramePainter {
 public:
  // Pixels differ from the last picture only in rows firstDrawn to lastDrawn. rgb (8 bits a
  // component) tells which colours changed, lut is the same 256 colours in the surface's form.
  // whole draws everything, borders too, as does any change of kind or size. Returns false
  // when nothing changed; painted then tells the parts drawn, top to bottom. Parts may overlap
  // where two bands meet in a blended row.
  bool Paint(ScalerKind kind, const uint8_t* pixels, int width, int height, int firstDrawn,
             int lastDrawn, const uint8_t rgb[768], const uint32_t lut[256], uint32_t border,
             const ScaleTarget& target, bool whole, std::vector<PaintedRect>& painted);
  const Scaler& scaler() const { return scaler_; }
  // What the last picture painted was.
  const FrameRows& rows() const { return rows_; }

 private:
  Scaler scaler_;
  FrameRows rows_;
  std::vector<uint64_t> band_;
  std::vector<ColumnPiece> pieces_;
};
