// A seam for the fault tests: the file services fail the way a bad or full disk does.
// Only tests call it; the program never sets a fault.
#pragma once
#include <cstdint>

enum class FileFault {
  kNone,
  kDiskFull,   // writes put `after` more bytes on disk, then stop with error 101
  kReadFails,  // reads deliver `after` more bytes, then stop with error 100
  kSeekFails,  // `after` more seeks succeed, then one stops with error 100
};

// Sets the fault for every file from now on; kNone clears it.
void SetFileFaultForTests(FileFault fault, uint64_t after = 0);

// fsync, or nothing once the tests asked to skip it: a fuzzer saves thousands of tables a
// second, and what it checks is the bytes, not the disk's cache.
int SyncFile(int fd);
void SkipFileSyncForTests(bool skip);

// The folder lock fails at once, as on a file system without locks.
void RefuseFolderLockForTests(bool refuse);
