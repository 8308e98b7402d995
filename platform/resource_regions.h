// The regions of velunor.dat. The file has no header: every reader knows its offset here.
#pragma once
#include <cstdint>

// OpenSideFile refuses to write to either of these two names in the game folder.
constexpr const char* kResourceFileName = "velunor.dat";
constexpr const char* kDriverFileName = "velunor.bgi";

constexpr uint32_t kPictureCount = 5;
constexpr uint32_t kPaletteBytes = 768;
constexpr uint32_t kScreenImageBytes = 64006;
constexpr uint32_t kPictureRecordBytes = kPaletteBytes + kScreenImageBytes;  // 64774
constexpr uint32_t kPicturesOffset = 0;
// The offsets up to the documentation are written out as numbers, so a changed region size means
// moving each later one by hand.
constexpr uint32_t kStoneShapesOffset = 323870;
constexpr uint32_t kStoneShapesBytes = 896;
constexpr uint32_t kCellImagesOffset = 324766;
constexpr uint32_t kCellImageBytes = 62;
constexpr uint32_t kCellImageCount = 7;
constexpr uint32_t kCellImagesBytes = kCellImageBytes * kCellImageCount;  // 434
constexpr uint32_t kLogoOffset = 325200;
constexpr uint32_t kLogoRows = 29;
constexpr uint32_t kLogoColumns = 209;
constexpr uint32_t kLogoBytes = kLogoRows * kLogoColumns;  // 6061
constexpr uint32_t kDocumentationOffset = 331261;
constexpr uint32_t kDocumentationBytes = 14788;
// Computed from the region before it, so it follows by itself when the documentation grows or
// moves.
constexpr uint32_t kIntegrityRecordOffset = kDocumentationOffset + kDocumentationBytes;  // 346049

// Pictures count from 1 and the range is not checked: 1 gives 0, 5 gives 4 * 64774 = 259096.
constexpr uint32_t PictureOffset(uint32_t number) {
  return (number - 1) * kPictureRecordBytes;
}

// These checks stop the build when a region no longer ends where the next begins, as 5 * 64774 =
// 323870 does here.
static_assert(kPicturesOffset + kPictureCount * kPictureRecordBytes == kStoneShapesOffset);
static_assert(kStoneShapesOffset + kStoneShapesBytes == kCellImagesOffset);
static_assert(kCellImagesOffset + kCellImagesBytes == kLogoOffset);
static_assert(kLogoOffset + kLogoBytes == kDocumentationOffset);
