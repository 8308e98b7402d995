// PNG previews of the pictures: 8-bit indexed, the 6-bit colours widened the way the game's
// own screenshots widen them (v * 4 + v div 16).
#include "platform/png_file.h"
#include "tools/resources/pictures.h"

bool WritePicturePreviews(const std::vector<uint8_t>& records, const std::string& folder) {
  for (size_t n = 0; n < records.size() / kPictureRecordBytes; ++n) {
    const uint8_t* record = records.data() + n * kPictureRecordBytes;
    const std::string path = folder + "/picture" + std::to_string(n + 1) + ".png";
    if (!WriteRegisterPng(path, 320, 200, record + kPaletteBytes + 4, record)) return false;
  }
  return true;
}
