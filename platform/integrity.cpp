#include "platform/integrity.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os_files.h"

// The record, 44 bytes at the end of velunor.dat:
//   0   8  magic "VLNRSUM1" (ASCII)
//   8   4  size of the program file in bytes, 32-bit little-endian
//   12  32 SHA-256 of the whole program file
// The start-up hashes its own program file and accepts it only when all three agree. The size
// alone catches a virus that appends itself; the hash catches one that patches in place.

namespace {
constexpr char kMagic[8] = {'V', 'L', 'N', 'R', 'S', 'U', 'M', '1'};

std::vector<uint8_t> RecordOf(uint32_t size, const std::array<uint8_t, 32>& digest) {
  std::vector<uint8_t> record(kMagic, kMagic + sizeof kMagic);
  for (int i = 0; i < 4; ++i) record.push_back(static_cast<uint8_t>(size >> (8 * i)));
  record.insert(record.end(), digest.begin(), digest.end());
  return record;
}
}  // namespace

std::array<uint8_t, 32> Sha256(const uint8_t* data, size_t size) {
  size_t done = 0;
  return Sha256Of([&](uint8_t* buffer, size_t capacity) {
    const size_t n = std::min(capacity, size - done);
    if (n > 0) std::memcpy(buffer, data + done, n);
    done += n;
    return n;
  });
}

std::vector<uint8_t> MakeIntegrityRecord(const std::vector<uint8_t>& programFile) {
  return RecordOf(static_cast<uint32_t>(programFile.size()),
                  Sha256(programFile.data(), programFile.size()));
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

bool IntegrityRecordMatchesFile(const std::vector<uint8_t>& record, const std::string& path) {
  if (record.size() != kIntegrityRecordBytes) return false;
  const uint32_t size = RecordedProgramSize(record);
  // Opened without waiting, so a pipe or a device in its place is refused at once.
  const int fd = OsOpen(path.c_str(), kOsRead);
  if (fd < 0) return false;
  OsFileInfo info;
  bool whole = OsInfo(fd, info) && info.regular && info.size == size;
  uint64_t read = 0;
  std::array<uint8_t, 32> digest{};
  if (whole)
    digest = Sha256Of([&](uint8_t* buffer, size_t capacity) -> size_t {
      for (;;) {
        const long got = OsRead(fd, buffer, capacity);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) whole = false;
        if (got <= 0) return 0;
        read += static_cast<uint64_t>(got);
        return static_cast<size_t>(got);
      }
    });
  OsClose(fd);
  // A file that grew or shrank while it was read is not the one the record describes.
  return whole && read == size && record == RecordOf(size, digest);
}
bool IntegrityRecordMatchesProgram(const std::vector<uint8_t>& record) {
  return IntegrityRecordMatchesFile(record, OsProgramFile());
}
