// PNG without compression: the image rows (each led by filter byte 0) go into stored deflate
// blocks of at most 65535 bytes, so the file needs no zlib and any PNG reader decodes it.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/png_encode.h"

namespace {
// The register is inverted on the way in and out, so passing an earlier result as crc continues
// that checksum over more data.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const auto table = [] {
    std::vector<uint32_t> t(256);
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      // Eight shift steps worked out ahead for a byte value, with the polynomial bit-reversed
      // because the lowest bit goes first.
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    // Reducing at each byte keeps both sums under 65536, so they pack into one word: a single byte
    // 1 gives a = 2, b = 2 and 0x00020002.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  // Taken after the length is written, since the CRC covers the type and data but not the length.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, Crc32(out.data() + start, out.size() - start));
}
}  // namespace

bool EncodeStoredPng(FILE* file, const PngImage& image) {
  const size_t rowBytes = static_cast<size_t>(image.width) * image.sampleBytes;
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    const uint8_t* row = image.pixels + y * rowBytes;
    raw.insert(raw.end(), row, row + rowBytes);
  }
  std::vector<uint8_t> zlib = {0x78, 0x01};
  size_t done = 0;
  // Runs at least once, so even empty data gets its final block. 70000 bytes become a block of
  // 65535 with flag 0 and one of 4465 with flag 1.
  do {
    const size_t length = std::min<size_t>(raw.size() - done, 65535);
    zlib.push_back(done + length == raw.size() ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
    // Low byte first, then the complement, as deflate wants; PNG's own numbers go high byte first.
    zlib.push_back(static_cast<uint8_t>(length)), zlib.push_back(static_cast<uint8_t>(length >> 8));
    zlib.push_back(static_cast<uint8_t>(~length)),
        zlib.push_back(static_cast<uint8_t>(~length >> 8));
    zlib.insert(zlib.end(), raw.begin() + done, raw.begin() + done + length);
    done += length;
  } while (done < raw.size());
  PutBig32(zlib, Adler32(raw));

  std::vector<uint8_t> header;
  PutBig32(header, static_cast<uint32_t>(image.width));
  PutBig32(header, static_cast<uint32_t>(image.height));
  // Bit depth 8, colour type, then deflate, standard filtering and no interlace.
  header.insert(header.end(), {8, static_cast<uint8_t>(image.colourType), 0, 0, 0});
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(out, "IHDR", header);
  // The palette has to come before the image data.
  if (image.palette)
    PutChunk(out, "PLTE", std::vector<uint8_t>(image.palette, image.palette + 3 * image.entries));
  PutChunk(out, "IDAT", zlib);
  PutChunk(out, "IEND", {});

  return std::fwrite(out.data(), 1, out.size(), file) == out.size();
}

#if defined(__EMSCRIPTEN__) || defined(_WIN32)
bool EncodePng(FILE* file, const PngImage& image) {
  return EncodeStoredPng(file, image);
}
#endif
