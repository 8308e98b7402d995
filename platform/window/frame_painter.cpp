#include "platform/window/frame_painter.h"

#include <algorithm>

bool FramePainter::Paint(ScalerKind kind, const uint8_t* pixels, int width, int height,
                         const uint8_t rgb[768], const uint32_t lut[256], uint32_t border,
                         const ScaleTarget& target, bool whole, std::vector<PaintedRect>& painted) {
  painted.clear();
  whole = whole || !scaler_.Configured(kind, width, height, target.width, target.height);
  if (whole) {
    scaler_.Configure(kind, width, height, target.width, target.height);
    rows_.Forget();
  }
  rows_.Compare(pixels, width, height, rgb);
  if (!rows_.any()) return false;
  const int areaY = scaler_.AreaY();
  if (whole) {
    scaler_.DrawBorders(border, target);
    scaler_.DrawRows(pixels, lut, target, 0, scaler_.AreaHeight());
    painted.push_back({0, 0, target.width, target.height});
    return true;
  }
  const std::vector<uint8_t>& changed = rows_.changed();
  for (int first = 0; first < height; ++first) {
    if (!changed[first]) continue;
    int last = first;
    while (last + 1 < height && changed[last + 1]) ++last;
    int top, bottom;
    scaler_.TargetRows(first, last, top, bottom);
    first = last;
    if (top >= bottom) continue;
    // A blended row shows two source rows: runs one apart meet in it.
    if (!painted.empty() && areaY + top <= painted.back().y + painted.back().height)
      painted.back().height = std::max(painted.back().height, areaY + bottom - painted.back().y);
    else
      painted.push_back({scaler_.AreaX(), areaY + top, scaler_.AreaWidth(), bottom - top});
  }
  for (const PaintedRect& rect : painted)
    scaler_.DrawRows(pixels, lut, target, rect.y - areaY, rect.y + rect.height - areaY);
  return true;
}
