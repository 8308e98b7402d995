#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/runtime.h"

namespace {
constexpr int kAccessDenied = 5, kWriteError = kDosWriteError;
constexpr int kLockWaitMs = 5000;

int folderLock = -1;

std::string RandomSuffix() {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6];
  if (getentropy(bytes, sizeof bytes) != 0) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (size_t i = 0; i < sizeof bytes; ++i)
      bytes[i] = static_cast<unsigned char>((now >> (8 * i)) ^ (getpid() >> i));
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += kLetters[b % (sizeof kLetters - 1)];
  return suffix;
}

// O_EXCL fails on any existing name, a link or a hard link included, so only a file made here
// and now is ever written.
int CreateTemporary(const char* name, std::string& temporary) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    temporary = std::string(name) + "." + RandomSuffix();
    const int fd = open(temporary.c_str(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void Discard(DosFile& file, const std::string& temporary) {
  FileClose(file);
  unlink(temporary.c_str());
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The designed create-or-truncate, except that the old bytes are overwritten before the file
// is cut to length: a full disk can refuse new blocks, never the ones the file already has.
int WriteInPlace(const char* name, const void* data, size_t size) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return kAccessDenied;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return kAccessDenied;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  DosFile file{fd};
  FileWrite(file, data, size);
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) RunTimeError(kWriteError);
  FileFlush(file);
  FileClose(file);
  return 0;
}
}  // namespace

int FileReplace(const char* name, const void* data, size_t size) {
  struct stat old;
  const bool exists = lstat(name, &old) == 0 && S_ISREG(old.st_mode);
  std::string temporary;
  const int fd = CreateTemporary(name, temporary);
  // A folder the player may not write, holding a table the player may: the classic shared
  // set-up of a game installed for several players.
  if (fd < 0) return WriteInPlace(name, data, size);
  DosFile file{fd};
  if (exists) {
    // Another owner or group than ours is kept only where we may give it (root may); where we
    // may not, a new file would take the table from the players who share it.
    const bool ownerKept = (old.st_uid == geteuid() && old.st_gid == getegid()) ||
                           fchown(fd, old.st_uid, old.st_gid) == 0;
    if (!ownerKept) {
      Discard(file, temporary);
      return WriteInPlace(name, data, size);
    }
    fchmod(fd, old.st_mode & 07777);
  } else {
    fchmod(fd, NewFileMode());
  }
  if (!FileWriteAll(file, data, size)) {
    const int error = errno;
    Discard(file, temporary);
    if ((error == ENOSPC || error == EDQUOT) && exists && static_cast<size_t>(old.st_size) >= size)
      return WriteInPlace(name, data, size);
    RunTimeError(kWriteError);
  }
  if (SyncFile(fd) != 0 && errno != EINVAL && errno != EROFS) {
    Discard(file, temporary);
    RunTimeError(kWriteError);
  }
  FileClose(file);
  if (std::rename(temporary.c_str(), name) != 0) {
    unlink(temporary.c_str());
    return kAccessDenied;
  }
  return 0;
}

void FolderLock() {
  folderLock = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderLock < 0) return;
  for (int waited = 0; waited < kLockWaitMs; waited += 10) {
    if (flock(folderLock, LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) return;  // no locks on this file system
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void FolderUnlock() {
  if (folderLock >= 0) close(folderLock);
  folderLock = -1;
}
