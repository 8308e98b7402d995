/*
 * Checks that a buffer can hold the image its four-byte header describes.
 */
#include "platform/graphics.h"

bool ImageFitsBuffer(const void* buffer, size_t size) {
  if (size < 4) return false;
  const auto* in = static_cast<const uint8_t*>(buffer);
  const size_t width = static_cast<size_t>(in[0] | in[1] << 8) + 1;
  const size_t height = static_cast<size_t>(in[2] | in[3] << 8) + 1;
  // Rows are padded to eight bytes: width 9 takes 16.
  const size_t stride = (width + 7) / 8 * 8;
  return 4 + stride * height <= size;
}
