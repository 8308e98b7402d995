// velunor.bgi, our graphics driver file. It carries no code: it tells initgraph which modes the
// display offers, so a missing or damaged file fails as a missing BGI driver did.
//
// Layout, all numbers little-endian:
//   0   8 bytes  magic "VLNRBGI" and 1Ah
//   8   2 bytes  format version, 1
//   10  2 bytes  number of modes N, at least 1
//   12  N entries of 10 bytes: mode number, width, height, colours (16 bits each), then the
//       bits of a colour register component (16 bits)
//   end 4 bytes  sum of all bytes before it
#include "platform/driver_file.h"

#include <cstring>

namespace {
constexpr char kMagic[8] = {'V', 'L', 'N', 'R', 'B', 'G', 'I', 0x1A};
constexpr size_t kHeaderBytes = 12, kEntryBytes = 10, kSumBytes = 4;

void Put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
unsigned Get16(const std::vector<uint8_t>& in, size_t at) {
  return in[at] | in[at + 1] << 8;
}

uint32_t Sum(const std::vector<uint8_t>& bytes, size_t count) {
  uint32_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum += bytes[i];
  return sum;
}
}  // namespace

std::vector<uint8_t> MakeDriverFile() {
  std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
  Put16(out, 1);  // version
  Put16(out, 1);  // one mode
  for (unsigned v : {0u, 320u, 200u, 256u, 6u}) Put16(out, v);
  const uint32_t sum = Sum(out, out.size());
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(sum >> shift));
  return out;
}

bool DriverFileValid(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kHeaderBytes + kEntryBytes + kSumBytes) return false;
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 || Get16(bytes, 8) != 1) return false;
  const size_t modes = Get16(bytes, 10);
  if (modes == 0 || bytes.size() != kHeaderBytes + modes * kEntryBytes + kSumBytes) return false;
  const size_t sumAt = bytes.size() - kSumBytes;
  const uint32_t stored = bytes[sumAt] | bytes[sumAt + 1] << 8 | bytes[sumAt + 2] << 16 |
                          static_cast<uint32_t>(bytes[sumAt + 3]) << 24;
  if (stored != Sum(bytes, sumAt)) return false;
  for (size_t m = 0; m < modes; ++m) {
    const size_t at = kHeaderBytes + m * kEntryBytes;
    if (Get16(bytes, at) == 0 && Get16(bytes, at + 2) == 320 && Get16(bytes, at + 4) == 200 &&
        Get16(bytes, at + 6) == 256 && Get16(bytes, at + 8) == 6)
      return true;
  }
  return false;
}
