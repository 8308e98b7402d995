#include "platform/integrity.h"

// The record, 44 bytes at the end of velunor.dat:
//   0   8  magic "VLNRSUM1" (ASCII)
//   8   4  size of the program file in bytes, 32-bit little-endian
//   12  32 SHA-256 of the whole program file
// The start-up hashes its own program file and accepts it only when all three agree. The size
// alone catches a virus that appends itself; the hash catches one that patches in place.

namespace {
constexpr char kMagic[8] = {'V', 'L', 'N', 'R', 'S', 'U', 'M', '1'};

}  // namespace

std::vector<uint8_t> MakeIntegrityRecord(const std::vector<uint8_t>& programFile) {
  std::vector<uint8_t> record(kMagic, kMagic + sizeof kMagic);
  const auto size = static_cast<uint32_t>(programFile.size());
  for (int i = 0; i < 4; ++i) record.push_back(static_cast<uint8_t>(size >> (8 * i)));
  const auto digest = Sha256(programFile.data(), programFile.size());
  record.insert(record.end(), digest.begin(), digest.end());
  return record;
}

uint32_t RecordedProgramSize(const std::vector<uint8_t>& record) {
  if (record.size() != kIntegrityRecordBytes) return 0;
  uint32_t size = 0;
  for (int i = 0; i < 4; ++i) size |= uint32_t{record[8 + i]} << (8 * i);
  return size;
}

bool IntegrityRecordMatches(const std::vector<uint8_t>& record,
                            const std::vector<uint8_t>& programFile) {
  // A program file of 4 GiB or more cannot be described, so it never matches.
  if (programFile.size() > UINT32_MAX) return false;
  return record.size() == kIntegrityRecordBytes && record == MakeIntegrityRecord(programFile);
}
