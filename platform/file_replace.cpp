#include "platform/file_replace.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/file_faults.h"
#include "platform/os_files.h"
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

bool locksRefused = false;
NewFile* unplacedFile = nullptr;

std::string RandomSuffix() {
  unsigned char bytes[kSuffixLength];
  if (!OsRandomBytes(bytes, sizeof bytes)) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(now >> (8 * i));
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
    const int fd = OsOpen(temporary.c_str(),
                          kOsReadWrite | kOsCreate | kOsExclusive | kOsNoFollow | kOsPrivate);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void Discard(DosFile& file, const std::string& temporary) {
  FileClose(file);
  OsRemove(temporary.c_str());
}

bool DiskFull(int error) {
#ifdef EDQUOT
  if (error == EDQUOT) return true;
#endif
  return error == ENOSPC;
}

// Up to `size` bytes of a plain file, read without following a link or waiting on a pipe.
std::vector<uint8_t> ReadUpTo(const char* path, size_t size) {
  std::vector<uint8_t> bytes;
  const int fd = OsOpen(path, kOsRead | kOsNoFollow);
  if (fd < 0) return bytes;
  OsFileInfo info;
  if (OsInfo(fd, info) && info.regular) {
    bytes.resize(size);
    size_t done = 0;
    while (done < size) {
      const long got = OsReadAt(fd, bytes.data() + done, size - done, done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    bytes.resize(done);
  }
  OsClose(fd);
  return bytes;
}

// The designed create-or-truncate, except that the old bytes are overwritten before the file
// is cut to length: a full disk can refuse new blocks, never the ones the file already has.
// A file with a second name is refused: it is someone's other file as well, and the in-place
// write would turn that one into the table.
int WriteInPlace(const char* name, const void* data, size_t size, std::vector<uint8_t>* before) {
  const int fd = OsOpen(name, (before ? kOsReadWrite : kOsWrite) | kOsCreate | kOsNoFollow);
  if (fd < 0) return kAccessDenied;
  OsFileInfo info;
  if (!OsInfo(fd, info) || !info.regular || info.links > 1) {
    OsClose(fd);
    return kAccessDenied;
  }
  OsWaitOnTransfers(fd);
  if (before) {
    before->resize(size);
    const long got = OsReadAt(fd, before->data(), size, 0);
    before->resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  DosFile file{fd};
  FileWrite(file, data, size);
  if (OsTruncate(fd, size) != 0) RunTimeError(kWriteError);
  FileFlush(file);
  FileClose(file);
  return 0;
}

// The new contents, whole and flushed, in a temporary file with the old file's mode and owner.
// Returns 0 with `temporary` named, or kInPlace.
int WriteTemporary(const char* name, const void* data, size_t size, std::string& temporary) {
  OsFileInfo old;
  const bool exists = OsPathInfo(name, old, false) && old.regular;
  const int fd = CreateTemporary(name, temporary);
  // A folder the player may not write, holding a table the player may: the classic shared
  // set-up of a game installed for several players.
  if (fd < 0) return kInPlace;
  DosFile file{fd};
  if (exists) {
    // Another owner or group than ours is kept only where we may give it (root may); where we
    // may not, a new file would take the table from the players who share it.
    if (!OsKeepOwner(fd, old)) {
      Discard(file, temporary);
      return kInPlace;
    }
    OsSetMode(fd, old.mode);
  } else {
    OsSetMode(fd, OsNewFileMode());
  }
  if (!FileWriteAll(file, data, size)) {
    const int error = errno;
    Discard(file, temporary);
    if (DiskFull(error) && exists && old.size >= size) return kInPlace;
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
  OsFileInfo info;
  return !OsPathInfo(temporary.c_str(), info, false) && errno == ENOENT;
}

// Where no two names can be swapped at once: what is there now, then the rename. Another save
// between the two is not seen.
int PlaceRenaming(const std::string& temporary, const char* name, size_t size,
                  std::vector<uint8_t>& before) {
  before = ReadUpTo(name, size);
  if (OsReplace(temporary.c_str(), name) == 0) return 0;
  if (TemporaryGone(temporary)) return kTemporaryGone;
  OsRemove(temporary.c_str());
  return kAccessDenied;
}

int PlaceExchanging(const std::string& temporary, const char* name, size_t size,
                    std::vector<uint8_t>& before) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    OsFileInfo current;
    if (!OsPathInfo(name, current, false)) {
      if (errno != ENOENT) break;
      // No file there: a hard link puts ours in place only if none has appeared meanwhile.
      before.clear();
      if (OsLink(temporary.c_str(), name) == 0) {
        OsRemove(temporary.c_str());
        return 0;
      }
      if (errno == EEXIST) continue;
      if (TemporaryGone(temporary)) return kTemporaryGone;
      return PlaceRenaming(temporary, name, size, before);
    }
    // A link or a pipe in its place is replaced as a rename replaces it, never moved aside.
    if (!current.regular) return PlaceRenaming(temporary, name, size, before);
    if (OsExchange(temporary.c_str(), name) == 0) {
      // The file that was there now has the temporary name.
      before = ReadUpTo(temporary.c_str(), size);
      OsRemove(temporary.c_str());
      return 0;
    }
    if (errno == ENOENT) {
      if (TemporaryGone(temporary)) return kTemporaryGone;
      continue;  // the file went away meanwhile
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) break;
    return PlaceRenaming(temporary, name, size, before);
  }
  OsRemove(temporary.c_str());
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
  if (file.file.handle >= 0) OsClose(file.file.handle);
  file.file.handle = -1;
  if (OsReplace(file.temporary.c_str(), file.name.c_str()) != 0) OsRemove(file.temporary.c_str());
}
}  // namespace

int FileReplace(const char* name, const void* data, size_t size) {
  std::string temporary;
  if (WriteTemporary(name, data, size, temporary) == kInPlace)
    return WriteInPlace(name, data, size, nullptr);
  if (OsReplace(temporary.c_str(), name) != 0) {
    OsRemove(temporary.c_str());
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
  OsFileInfo old;
  if (OsPathInfo(name, old, false) && (!old.regular || old.readOnly)) return kAccessDenied;
  file.name = name;
  const int fd = CreateTemporary(name, file.temporary);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? 3 : kAccessDenied;
  OsWaitOnTransfers(fd);
  OsSetMode(fd, OsNewFileMode());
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
  if (OsReplace(file.temporary.c_str(), file.name.c_str()) != 0) {
    const int error = errno;
    OsRemove(file.temporary.c_str());
    RunTimeError(error == ENOENT || error == ENOTDIR ? 3 : kAccessDenied);
  }
}

void RemoveLeftovers(const char* name) {
  const std::string prefix = std::string(name) + ".";
  const int64_t now = OsNow();
  for (const std::string& entry : OsFolderNames(".")) {
    if (!IsLeftoverName(entry.c_str(), prefix)) continue;
    OsFileInfo info;
    if (!OsPathInfo(entry.c_str(), info, false) || !info.regular) continue;
    if (now - info.modified > int64_t{kLockWaitMs} * 1'000'000) OsRemove(entry.c_str());
  }
}

bool FolderLock() {
  return !locksRefused && OsLockFolder(kLockWaitMs);
}

void FolderUnlock() {
  OsUnlockFolder();
}

void RefuseFolderLockForTests(bool refuse) {
  locksRefused = refuse;
}
