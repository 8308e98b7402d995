// DOS-like file services on POSIX files. A file whose owner may not write it is treated as
// carrying the DOS read-only attribute: it does not open for writing, not even for root.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/file_faults.h"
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
  struct stat info;
  if (stat(name, &info) != 0) return false;
  return S_ISDIR(info.st_mode) || (info.st_mode & S_IWUSR) == 0;
}

// A missing file in an existing folder is "file not found"; a missing folder "path not found".
int MissingError(const char* name) {
  struct stat info;
  if (lstat(name, &info) == 0) return kAccessDenied;
  if (errno == ENOTDIR) return kPathNotFound;
  std::string_view path(name);
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos || slash == 0) return kFileNotFound;
  const std::string folder(path.substr(0, slash));
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? kFileNotFound : kPathNotFound;
}

int OpenWith(DosFile& file, const char* name, int flags) {
  file.handle = -1;
  // Opened without blocking, so a pipe or device in place of a game file is refused at once
  // below instead of hanging the program.
  const int fd = open(name, flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? MissingError(name) : DosError(errno);
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return kAccessDenied;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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
  return OpenWith(file, name, O_RDWR);
}

int FileOpenRead(DosFile& file, const char* name) {
  return OpenWith(file, name, O_RDONLY);
}

int FileCreate(DosFile& file, const char* name) {
  if (ReadOnly(name)) {
    file.handle = -1;
    return kAccessDenied;
  }
  // A link in place of a file the game writes would carry the write out of the folder.
  return OpenWith(file, name, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW);
}

size_t FileReadBlock(DosFile& file, void* buffer, size_t count) {
  RequireOpen(file);
  size_t done = 0;
  while (done < count) {
    const size_t want = FaultLimit(FileFault::kReadFails, count - done, kReadError);
    const ssize_t got = read(file.handle, static_cast<char*>(buffer) + done, want);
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
    const ssize_t put =
        want == 0 ? 0 : write(file.handle, static_cast<const char*>(buffer) + done, want);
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
  if (lseek(file.handle, static_cast<off_t>(offset), SEEK_SET) < 0) RunTimeError(kReadError);
}

uint64_t FileSize(DosFile& file) {
  RequireOpen(file);
  struct stat info;
  if (fstat(file.handle, &info) != 0) RunTimeError(kReadError);
  return static_cast<uint64_t>(info.st_size);
}

void FileClose(DosFile& file) {
  RequireOpen(file);
  close(file.handle);
  file.handle = -1;
}

void FileFlush(DosFile& file) {
  RequireOpen(file);
  if (SyncFile(file.handle) != 0 && errno != EINVAL && errno != EROFS) RunTimeError(kWriteError);
}

void FileErase(const char* name) {
  if (ReadOnly(name)) RunTimeError(kAccessDenied);
  if (unlink(name) != 0)
    RunTimeError(errno == ENOENT || errno == ENOTDIR ? MissingError(name) : DosError(errno));
}

void FileEraseIfSame(DosFile& file, const char* name) {
  RequireOpen(file);
  struct stat opened, named;
  if (fstat(file.handle, &opened) != 0) RunTimeError(kReadError);
  if (lstat(name, &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
    return;
  if (ReadOnly(name)) RunTimeError(kAccessDenied);
  if (unlink(name) != 0 && errno != ENOENT) RunTimeError(DosError(errno));
}

void FileRename(const char* from, const char* to) {
  if (std::rename(from, to) != 0)
    RunTimeError(errno == ENOENT || errno == ENOTDIR ? MissingError(from) : DosError(errno));
}

int SyncFile(int fd) {
  return skipSync ? 0 : fsync(fd);
}

void SkipFileSyncForTests(bool skip) {
  skipSync = skip;
}

void SetFileFaultForTests(FileFault kind, uint64_t after) {
  fault = kind;
  faultBudget = after;
}
