// DOS-like file services on the system's files (os_files.h). A file whose owner may not
// write it is treated as carrying the DOS read-only attribute: it does not open for writing,
// not even for root.
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/file_faults.h"
#include "platform/os_files.h"
#include "platform/runtime.h"

namespace {
constexpr int kFileNotFound = 2, kPathNotFound = 3, kAccessDenied = 5;
constexpr int kReadError = 100, kWriteError = kDosWriteError, kFileNotOpen = 103;

FileFault fault = FileFault::kNone;
uint64_t faultBudget = 0;
bool skipSync = false;

// How many of count bytes the fault lets through.
size_t FaultAllowance(FileFault kind, size_t count) {
  if (fault != kind) return count;
  return faultBudget < count ? static_cast<size_t>(faultBudget) : count;
}

// The same, where an exhausted budget stops the program.
size_t FaultLimit(FileFault kind, size_t count, int error) {
  if (fault == kind && faultBudget == 0) RunTimeError(error);
  return FaultAllowance(kind, count);
}

void FaultSpend(FileFault kind, size_t bytes) {
  if (fault == kind) faultBudget -= bytes;
}

int DosError(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    default:
      return kAccessDenied;
  }
}

// Whether an existing file is write-protected; a missing path reports its own error later.
bool ReadOnly(const char* name) {
  OsFileInfo info;
  if (!OsPathInfo(name, info)) return false;
  return info.folder || info.readOnly;
}

// A missing file in an existing folder is "file not found"; a missing folder "path not found".
int MissingError(const char* name) {
  OsFileInfo info;
  if (OsPathInfo(name, info, false)) return kAccessDenied;
  if (errno == ENOTDIR) return kPathNotFound;
  std::string_view path(name);
  const auto slash = path.find_last_of(kOsPathSeparator == '/' ? "/" : "/\\");
  if (slash == std::string_view::npos || slash == 0) return kFileNotFound;
  const std::string folder(path.substr(0, slash));
  return OsPathInfo(folder.c_str(), info) && info.folder ? kFileNotFound : kPathNotFound;
}

int OpenWith(DosFile& file, const char* name, int flags) {
  file.handle = -1;
  // Opened without blocking, so a pipe or device in place of a game file is refused at once
  // below instead of hanging the program.
  const int fd = OsOpen(name, flags);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? MissingError(name) : DosError(errno);
  OsFileInfo info;
  if (!OsInfo(fd, info) || !info.regular) {
    OsClose(fd);
    return kAccessDenied;
  }
  OsWaitOnTransfers(fd);
  file.handle = fd;
  return 0;
}

void RequireOpen(const DosFile& file) {
  if (file.handle < 0) RunTimeError(kFileNotOpen);
}
}  // namespace

int FileOpenExisting(DosFile& file, const char* name) {
  if (ReadOnly(name)) {
    file.handle = -1;
    return kAccessDenied;
  }
  return OpenWith(file, name, kOsReadWrite);
}

int FileOpenRead(DosFile& file, const char* name) {
  return OpenWith(file, name, kOsRead);
}

int FileCreate(DosFile& file, const char* name) {
  if (ReadOnly(name)) {
    file.handle = -1;
    return kAccessDenied;
  }
  // A link in place of a file the game writes would carry the write out of the folder.
  return OpenWith(file, name, kOsReadWrite | kOsCreate | kOsTruncate | kOsNoFollow);
}

size_t FileReadBlock(DosFile& file, void* buffer, size_t count) {
  RequireOpen(file);
  size_t done = 0;
  while (done < count) {
    const size_t want = FaultLimit(FileFault::kReadFails, count - done, kReadError);
    const long got = OsRead(file.handle, static_cast<char*>(buffer) + done, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RunTimeError(kReadError);
    if (got == 0) break;
    FaultSpend(FileFault::kReadFails, static_cast<size_t>(got));
    done += static_cast<size_t>(got);
  }
  return done;
}

void FileReadExact(DosFile& file, void* buffer, size_t count) {
  if (FileReadBlock(file, buffer, count) != count) RunTimeError(kReadError);
}

bool FileWriteAll(DosFile& file, const void* buffer, size_t count) {
  RequireOpen(file);
  size_t done = 0;
  while (done < count) {
    const size_t want = FaultAllowance(FileFault::kDiskFull, count - done);
    const long put =
        want == 0 ? 0 : OsWrite(file.handle, static_cast<const char*>(buffer) + done, want);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = ENOSPC;
      return false;
    }
    FaultSpend(FileFault::kDiskFull, static_cast<size_t>(put));
    done += static_cast<size_t>(put);
  }
  return true;
}

void FileWrite(DosFile& file, const void* buffer, size_t count) {
  if (!FileWriteAll(file, buffer, count)) RunTimeError(kWriteError);
}

void FileSeek(DosFile& file, uint32_t offset) {
  RequireOpen(file);
  FaultSpend(FileFault::kSeekFails, FaultLimit(FileFault::kSeekFails, 1, kReadError));  // one seek
  if (!OsSeek(file.handle, offset)) RunTimeError(kReadError);
}

uint64_t FileSize(DosFile& file) {
  RequireOpen(file);
  OsFileInfo info;
  if (!OsInfo(file.handle, info)) RunTimeError(kReadError);
  return info.size;
}

void FileClose(DosFile& file) {
  RequireOpen(file);
  OsClose(file.handle);
  file.handle = -1;
}

void FileFlush(DosFile& file) {
  RequireOpen(file);
  if (SyncFile(file.handle) != 0 && errno != EINVAL && errno != EROFS) RunTimeError(kWriteError);
}

void FileErase(const char* name) {
  if (ReadOnly(name)) RunTimeError(kAccessDenied);
  if (OsRemove(name) != 0)
    RunTimeError(errno == ENOENT || errno == ENOTDIR ? MissingError(name) : DosError(errno));
}

void FileEraseIfSame(DosFile& file, const char* name) {
  RequireOpen(file);
  OsFileInfo opened, named;
  if (!OsInfo(file.handle, opened)) RunTimeError(kReadError);
  if (!OsPathInfo(name, named, false) || !OsSameFile(named, opened)) return;
  if (ReadOnly(name)) RunTimeError(kAccessDenied);
  if (OsRemove(name) != 0 && errno != ENOENT) RunTimeError(DosError(errno));
}

void FileRename(const char* from, const char* to) {
  if (OsRename(from, to) != 0)
    RunTimeError(errno == ENOENT || errno == ENOTDIR ? MissingError(from) : DosError(errno));
}

int SyncFile(int fd) {
  return skipSync ? 0 : OsSync(fd);
}

void SkipFileSyncForTests(bool skip) {
  skipSync = skip;
}

void SetFileFaultForTests(FileFault kind, uint64_t after) {
  fault = kind;
  faultBudget = after;
}
