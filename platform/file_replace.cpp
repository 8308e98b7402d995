#include "platform/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/file_faults.h"
#include "platform/runtime.h"

namespace {
constexpr int kAccessDenied = 5, kWriteError = kDosWriteError;
constexpr int kLockWaitMs = 5000;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kSuffixLength = 6;
// WriteTemporary's answer when the file must be rewritten in place instead.
constexpr int kInPlace = -1;
// A placing whose temporary file was taken away meanwhile (as a leftover): write it again.
constexpr int kTemporaryGone = -2;

int folderLock = -1;
bool locksRefused = false;
NewFile* unplacedFile = nullptr;

std::string RandomSuffix() {
  unsigned char bytes[kSuffixLength];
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

// Up to `size` bytes of a plain file, read without following a link or waiting on a pipe.
std::vector<uint8_t> ReadUpTo(const char* path, size_t size) {
  std::vector<uint8_t> bytes;
  const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return bytes;
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.resize(size);
    size_t done = 0;
    while (done < size) {
      const ssize_t got = pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    bytes.resize(done);
  }
  close(fd);
  return bytes;
}

// The designed create-or-truncate, except that the old bytes are overwritten before the file
// is cut to length: a full disk can refuse new blocks, never the ones the file already has.
// A file with a second name is refused: it is someone's other file as well, and the in-place
// write would turn that one into the table.
int WriteInPlace(const char* name, const void* data, size_t size, std::vector<uint8_t>* before) {
  const int fd = open(
      name, (before ? O_RDWR : O_WRONLY) | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return kAccessDenied;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink > 1) {
    close(fd);
    return kAccessDenied;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (before) {
    before->resize(size);
    const ssize_t got = pread(fd, before->data(), size, 0);
    before->resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  DosFile file{fd};
  FileWrite(file, data, size);
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) RunTimeError(kWriteError);
  FileFlush(file);
  FileClose(file);
  return 0;
}

// The new contents, whole and flushed, in a temporary file with the old file's mode and owner.
// Returns 0 with `temporary` named, or kInPlace.
int WriteTemporary(const char* name, const void* data, size_t size, std::string& temporary) {
  struct stat old;
  const bool exists = lstat(name, &old) == 0 && S_ISREG(old.st_mode);
  const int fd = CreateTemporary(name, temporary);
  // A folder the player may not write, holding a table the player may: the classic shared
  // set-up of a game installed for several players.
  if (fd < 0) return kInPlace;
  DosFile file{fd};
  if (exists) {
    // Another owner or group than ours is kept only where we may give it (root may); where we
    // may not, a new file would take the table from the players who share it.
    const bool ownerKept = (old.st_uid == geteuid() && old.st_gid == getegid()) ||
                           fchown(fd, old.st_uid, old.st_gid) == 0;
    if (!ownerKept) {
      Discard(file, temporary);
      return kInPlace;
    }
    fchmod(fd, old.st_mode & 07777);
  } else {
    fchmod(fd, NewFileMode());
  }
  if (!FileWriteAll(file, data, size)) {
    const int error = errno;
    Discard(file, temporary);
    if ((error == ENOSPC || error == EDQUOT) && exists && static_cast<size_t>(old.st_size) >= size)
      return kInPlace;
    RunTimeError(kWriteError);
  }
  if (SyncFile(fd) != 0 && errno != EINVAL && errno != EROFS) {
    Discard(file, temporary);
    RunTimeError(kWriteError);
  }
  FileClose(file);
  return 0;
}

bool TemporaryGone(const std::string& temporary) {
  struct stat info;
  return lstat(temporary.c_str(), &info) != 0 && errno == ENOENT;
}

// Where no two names can be swapped at once: what is there now, then the rename. Another save
// between the two is not seen.
int PlaceRenaming(const std::string& temporary, const char* name, size_t size,
                  std::vector<uint8_t>& before) {
  before = ReadUpTo(name, size);
  if (std::rename(temporary.c_str(), name) == 0) return 0;
  if (TemporaryGone(temporary)) return kTemporaryGone;
  unlink(temporary.c_str());
  return kAccessDenied;
}

int PlaceExchanging(const std::string& temporary, const char* name, size_t size,
                    std::vector<uint8_t>& before) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    struct stat current;
    if (lstat(name, &current) != 0) {
      if (errno != ENOENT) break;
      // No file there: a hard link puts ours in place only if none has appeared meanwhile.
      before.clear();
      if (link(temporary.c_str(), name) == 0) {
        unlink(temporary.c_str());
        return 0;
      }
      if (errno == EEXIST) continue;
      if (TemporaryGone(temporary)) return kTemporaryGone;
      return PlaceRenaming(temporary, name, size, before);
    }
    // A link or a pipe in its place is replaced as a rename replaces it, never moved aside.
    if (!S_ISREG(current.st_mode)) return PlaceRenaming(temporary, name, size, before);
#if defined(RENAME_EXCHANGE) && !defined(__EMSCRIPTEN__)
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name, RENAME_EXCHANGE) == 0) {
      // The file that was there now has the temporary name.
      before = ReadUpTo(temporary.c_str(), size);
      unlink(temporary.c_str());
      return 0;
    }
    if (errno == ENOENT) {
      if (TemporaryGone(temporary)) return kTemporaryGone;
      continue;  // the file went away meanwhile
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) break;
#endif
    return PlaceRenaming(temporary, name, size, before);
  }
  unlink(temporary.c_str());
  return kAccessDenied;
}

bool IsLeftoverName(const char* entry, const std::string& prefix) {
  if (std::strncmp(entry, prefix.c_str(), prefix.size()) != 0) return false;
  const char* suffix = entry + prefix.size();
  if (std::strlen(suffix) != kSuffixLength) return false;
  for (const char* c = suffix; *c; ++c)
    if (!std::strchr(kLetters, *c)) return false;
  return true;
}

// A program that ends while its new file is unplaced leaves what it wrote where a direct
// write would have left it.
void PlaceUnplacedFile() {
  if (!unplacedFile) return;
  NewFile& file = *unplacedFile;
  unplacedFile = nullptr;
  if (file.file.handle >= 0) close(file.file.handle);
  file.file.handle = -1;
  if (std::rename(file.temporary.c_str(), file.name.c_str()) != 0) unlink(file.temporary.c_str());
}
}  // namespace

int FileReplace(const char* name, const void* data, size_t size) {
  std::string temporary;
  if (WriteTemporary(name, data, size, temporary) == kInPlace)
    return WriteInPlace(name, data, size, nullptr);
  if (std::rename(temporary.c_str(), name) != 0) {
    unlink(temporary.c_str());
    return kAccessDenied;
  }
  return 0;
}

int FileExchange(const char* name, const void* data, size_t size, std::vector<uint8_t>& before) {
  before.clear();
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::string temporary;
    if (WriteTemporary(name, data, size, temporary) == kInPlace)
      return WriteInPlace(name, data, size, &before);
    const int placed = PlaceExchanging(temporary, name, size, before);
    if (placed != kTemporaryGone) return placed;
  }
  return kAccessDenied;
}

int NewFileCreate(NewFile& file, const char* name) {
  struct stat old;
  if (lstat(name, &old) == 0 && (!S_ISREG(old.st_mode) || (old.st_mode & S_IWUSR) == 0))
    return kAccessDenied;
  file.name = name;
  const int fd = CreateTemporary(name, file.temporary);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? 3 : kAccessDenied;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fchmod(fd, NewFileMode());
  file.file.handle = fd;
  static const bool registered = std::atexit(PlaceUnplacedFile) == 0;
  (void)registered;
  unplacedFile = &file;
  return 0;
}

void NewFilePlace(NewFile& file) {
  FileFlush(file.file);
  FileClose(file.file);
  if (unplacedFile == &file) unplacedFile = nullptr;
  if (std::rename(file.temporary.c_str(), file.name.c_str()) != 0) {
    const int error = errno;
    unlink(file.temporary.c_str());
    RunTimeError(error == ENOENT || error == ENOTDIR ? 3 : kAccessDenied);
  }
}

void RemoveLeftovers(const char* name) {
  DIR* folder = opendir(".");
  if (!folder) return;
  const std::string prefix = std::string(name) + ".";
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  while (const dirent* entry = readdir(folder)) {
    if (!IsLeftoverName(entry->d_name, prefix)) continue;
    struct stat info;
    if (fstatat(dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode))
      continue;
    const double age = static_cast<double>(now.tv_sec - info.st_mtim.tv_sec) +
                       static_cast<double>(now.tv_nsec - info.st_mtim.tv_nsec) / 1e9;
    if (age * 1000 > kLockWaitMs) unlinkat(dirfd(folder), entry->d_name, 0);
  }
  closedir(folder);
}

bool FolderLock() {
  folderLock = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderLock < 0 || locksRefused) return false;
  for (int waited = 0; waited < kLockWaitMs; waited += 10) {
    if (flock(folderLock, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;  // no locks on this file system
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void FolderUnlock() {
  if (folderLock >= 0) close(folderLock);
  folderLock = -1;
}

void RefuseFolderLockForTests(bool refuse) {
  locksRefused = refuse;
}
