// Palette lookup and scaling of an indexed picture into a 32-bit surface; no SDL here.
#pragma once
#include <climits>
#include <cstdint>
#include <vector>

struct ScaleTarget {
  uint32_t* pixels;
  int width, height;  // the whole surface
  int pitch;          // in 32-bit words
};

enum class ScalerKind {
  // The largest whole factor, then only the rows and columns where two source pixels meet are
  // blended up to the exact size: crisp, and every source pixel the same size on screen.
  kSharp,
  // The nearest source pixel: crisp, but a pixel may be one screen pixel wider than the next.
  kNearest,
};

// The largest area of the given aspect (4:3) inside width x height, centred.
void FitAspect(int width, int height, int& x, int& y, int& w, int& h);

// The weights of one source size shown in the 4:3 area of one target size, worked out once;
// whole pictures or a few of their rows are then drawn through them.
class Scaler {
 public:
  void Configure(ScalerKind kind, int sourceWidth, int sourceHeight, int targetWidth,
                 int targetHeight);
  bool Configured(ScalerKind kind, int sourceWidth, int sourceHeight, int targetWidth,
                  int targetHeight) const;

  // The 4:3 area inside the target.
  int AreaX() const { return areaX_; }
  int AreaY() const { return areaY_; }
  int AreaWidth() const { return columns_.size(); }
  int AreaHeight() const { return rows_.size(); }
  // The target rows [top, bottom) whose pixels come from source rows first to last, and the
  // same for columns, all counted from the area's corner.
  void TargetRows(int first, int last, int& top, int& bottom) const;
  void TargetColumns(int first, int last, int& left, int& right) const;
  // Draws target rows [top, bottom), columns [left, right) of the area through lut (256
  // surface colours, 8 bits a component in any order).
  void DrawRows(const uint8_t* source, const uint32_t lut[256], const ScaleTarget& target, int top,
                int bottom, int left = 0, int right = INT_MAX);
  // Fills everything outside the area.
  void DrawBorders(uint32_t border, const ScaleTarget& target) const;

 private:
  struct Tap {
    uint16_t first;   // the source pixel shown
    uint16_t weight;  // out of 256, of the next source pixel blended in (0: none)
  };
  // Columns [left, right) of a source row scaled across into the buffer of the slot, which
  // keeps it for the rows below that show it too or blend it. Returns the line's column 0.
  const uint32_t* ScaledLine(const uint8_t* source, const uint32_t lut[256], int sourceRow,
                             int slot, int left, int right);

  ScalerKind kind_ = ScalerKind::kSharp;
  int sourceWidth_ = 0, sourceHeight_ = 0, targetWidth_ = 0, targetHeight_ = 0;
  int areaX_ = 0, areaY_ = 0;
  struct BlendedColumn {
    int column;
    Tap tap;
  };
  std::vector<Tap> columns_, rows_;
  std::vector<BlendedColumn> blendedColumns_;  // left to right
  std::vector<uint32_t> sourceColours_;        // one source row through the colours
  int wholeFactor_ = 0;  // every column shows column / wholeFactor_ of the source; 0: not so
  std::vector<int> firstRowOf_, endRowOf_;  // per source row, the target rows it reaches
  std::vector<int> firstColumnOf_, endColumnOf_;
  std::vector<int> runStart_;       // per source column and one more: where its run begins
  std::vector<uint32_t> lines_[2];  // two source rows scaled across, with spare columns
  int lineRow_[2] = {-1, -1};
};

// The whole picture, borders included, as one call.
void ScaleIndexed(ScalerKind kind, const uint8_t* source, int sourceWidth, int sourceHeight,
                  const uint32_t lut[256], uint32_t border, const ScaleTarget& target);
