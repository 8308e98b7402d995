// The integrity record at the end of velunor.dat, which lets the start-up prove that the
// program file is the one the resource file was built with.
//
// Record, 44 bytes, the last bytes of velunor.dat: the magic "VLNRSUM1" (8 ASCII bytes), the
// program file's size in bytes (32-bit little-endian), then the SHA-256 digest of the whole
// program file (32 bytes). The resource builder writes it; the start-up check accepts the
// program only when the record is exactly this long and all three fields agree.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr size_t kIntegrityRecordBytes = 44;

std::vector<uint8_t> MakeIntegrityRecord(const std::vector<uint8_t>& programFile);
bool IntegrityRecordMatches(const std::vector<uint8_t>& record,
                            const std::vector<uint8_t>& programFile);
// The program size the record holds; 0 for a record of the wrong length.
uint32_t RecordedProgramSize(const std::vector<uint8_t>& record);
// Whether the file at `path` is the program the record describes. The file is hashed as it is
// read, a block at a time, so the check never holds the whole program; a file that is not a
// plain file of exactly the recorded size is not read at all.
bool IntegrityRecordMatchesFile(const std::vector<uint8_t>& record, const std::string& path);
// The same for the running program's own file.
bool IntegrityRecordMatchesProgram(const std::vector<uint8_t>& record);
// SHA-256 digest of a block of bytes.
std::array<uint8_t, 32> Sha256(const uint8_t* data, size_t size);
// SHA-256 digest of what `read` gives: it fills up to `capacity` bytes of `buffer` and returns
// how many, 0 at the end.
using Sha256Reader = std::function<size_t(uint8_t* buffer, size_t capacity)>;
std::array<uint8_t, 32> Sha256Of(const Sha256Reader& read);
