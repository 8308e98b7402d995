/*
 * Lays the converted sources into a zeroed buffer at their fixed offsets, then appends the
 * integrity record. Bytes that no region covers stay zero.
 */
#include "tools/resources/resource_file.h"

#include "platform/integrity.h"
#include "platform/resource_regions.h"
#include "tools/resources/pictures.h"
#include "tools/resources/sources.h"

namespace {
// The size must match exactly, so a short source is refused as firmly as a long one. The caller
// makes sure that offset plus length lies within the file.
void Place(std::vector<uint8_t>& file, uint32_t offset, uint32_t length,
           const std::vector<uint8_t>& bytes, const char* what) {
  if (bytes.size() != length)
    throw SourceError(std::string(what) + " are " + std::to_string(bytes.size()) +
                      " bytes, their region holds " + std::to_string(length));
  std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
}
}  // namespace

std::vector<uint8_t> BuildResourceFile(const std::string& assetsDir,
                                       const std::vector<uint8_t>& programFile) {
  // The buffer ends where the record begins, so the insert at the end puts the record at its
  // offset.
  std::vector<uint8_t> file(kIntegrityRecordOffset, 0);
  Place(file, kPicturesOffset, kPictureCount * kPictureRecordBytes, BuildPictureRecords(),
        "the pictures");
  Place(file, kStoneShapesOffset, kStoneShapesBytes, ReadStoneShapes(assetsDir + "/stones.txt"),
        "the stone shapes");
  Place(file, kCellImagesOffset, kCellImagesBytes, ReadCellImages(assetsDir + "/cells.txt"),
        "the cell images");
  Place(file, kLogoOffset, kLogoBytes, ReadLogo(assetsDir + "/logo.txt"), "the logo");
  // ReadManual pads to the full region with blanks, which the complement turns into 223.
  std::vector<uint8_t> manual = ReadManual(assetsDir + "/manual.txt");
  // Stored complemented, so the manual does not lie in the file as plain text.
  for (uint8_t& b : manual) b = static_cast<uint8_t>(255 - b);
  Place(file, kDocumentationOffset, kDocumentationBytes, manual, "the manual");
  const std::vector<uint8_t> record = MakeIntegrityRecord(programFile);
  file.insert(file.end(), record.begin(), record.end());
  return file;
}
