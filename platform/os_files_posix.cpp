/*
 * Provides the file calls on POSIX, mostly as thin wrappers that pass on the system's result and
 * errno. Status by descriptor and by path goes through one converter, so both can be compared. The
 * state that changes here is the folder lock's descriptor, opened by the lock call and closed by
 * the unlock call.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/os_files.h"

namespace {
int folderLock = -1;

void FillInfo(const struct stat& s, OsFileInfo& info) {
  info.regular = S_ISREG(s.st_mode);
  info.folder = S_ISDIR(s.st_mode);
  // Looks at the owner's write bit alone, not at whether this process may write.
  info.readOnly = (s.st_mode & S_IWUSR) == 0;
  info.size = static_cast<uint64_t>(s.st_size);
  info.device = static_cast<uint64_t>(s.st_dev);
  info.node = static_cast<uint64_t>(s.st_ino);
  info.links = static_cast<uint64_t>(s.st_nlink);
  // Widened before multiplying, so the product is computed in 64 bits even where time_t is
  // smaller.
  info.modified = int64_t{s.st_mtim.tv_sec} * 1'000'000'000 + s.st_mtim.tv_nsec;
  info.mode = s.st_mode & 07777;
  info.owner = s.st_uid;
  info.group = s.st_gid;
}
}  // namespace

int OsOpen(const char* path, int flags) {
  // The low two bits hold one access mode, not separate flags; the higher bits are then added one
  // by one.
  int how = (flags & 3) == kOsWrite ? O_WRONLY : (flags & 3) == kOsReadWrite ? O_RDWR : O_RDONLY;
  if (flags & kOsCreate) how |= O_CREAT;
  if (flags & kOsTruncate) how |= O_TRUNC;
  if (flags & kOsExclusive) how |= O_EXCL;
  if (flags & kOsNoFollow) how |= O_NOFOLLOW;
  // O_NONBLOCK keeps the open from waiting for a pipe's other end, and stays set until
  // OsWaitOnTransfers. The mode matters only for a new file, and the umask cuts it: 0666 under 022
  // gives 0644.
  return open(path, how | O_NONBLOCK | O_CLOEXEC, flags & kOsPrivate ? 0600 : 0666);
}

void OsWaitOnTransfers(int fd) {
  // The current flags are read first so that clearing this one leaves the others as they are.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

bool OsInfo(int fd, OsFileInfo& info) {
  struct stat s;
  if (fstat(fd, &s) != 0) return false;
  FillInfo(s, info);
  return true;
}

bool OsPathInfo(const char* path, OsFileInfo& info, bool followLinks) {
  struct stat s;
  if ((followLinks ? stat(path, &s) : lstat(path, &s)) != 0) return false;
  FillInfo(s, info);
  return true;
}

bool OsSameFile(const OsFileInfo& a, const OsFileInfo& b) {
  // Inode numbers are unique only within one device, so both must agree.
  return a.device == b.device && a.node == b.node;
}

long OsRead(int fd, void* buffer, size_t count) {
  // One system call without a retry: short counts and interrupted calls are left to the caller.
  return static_cast<long>(read(fd, buffer, count));
}

long OsWrite(int fd, const void* buffer, size_t count) {
  return static_cast<long>(write(fd, buffer, count));
}

bool OsSeek(int fd, uint64_t offset) {
  return lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

long OsReadAt(int fd, void* buffer, size_t count, uint64_t offset) {
  return static_cast<long>(pread(fd, buffer, count, static_cast<off_t>(offset)));
}

int OsExchange(const char* a, const char* b) {
#if defined(RENAME_EXCHANGE) && !defined(__EMSCRIPTEN__)
  return renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE);
#else
  (void)a, (void)b;
  errno = ENOSYS;
  return -1;
#endif
}

int OsLink(const char* from, const char* to) {
  return link(from, to);
}

std::vector<std::string> OsFolderNames(const char* path) {
  std::vector<std::string> names;
  DIR* folder = opendir(path);
  // A folder that cannot be opened gives the same empty list as an empty one.
  if (!folder) return names;
  while (const dirent* entry = readdir(folder))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  closedir(folder);
  return names;
}

int64_t OsNow() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void OsClose(int fd) {
  close(fd);
}

int OsSync(int fd) {
  return fsync(fd);
}

int OsTruncate(int fd, uint64_t size) {
  return ftruncate(fd, static_cast<off_t>(size));
}

int OsRemove(const char* path) {
  return unlink(path);
}

int OsRename(const char* from, const char* to) {
  // An existing `to` is replaced here without an error.
  return std::rename(from, to);
}

int OsReplace(const char* from, const char* to) {
  return std::rename(from, to);
}

bool OsKeepOwner(int fd, const OsFileInfo& old) {
  return (old.owner == geteuid() && old.group == getegid()) ||
         fchown(fd, old.owner, old.group) == 0;
}

void OsSetMode(int fd, unsigned mode) {
  fchmod(fd, mode);
}

unsigned OsNewFileMode() {
  // The mask can be read only by setting it, so it is 0 for a moment and then put back.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool OsRandomBytes(void* buffer, size_t count) {
  // getentropy refuses more than 256 bytes in one call.
  return getentropy(buffer, count) == 0;
}

std::string OsRealFolder(const char* path) {
  char resolved[PATH_MAX];
  return realpath(path, resolved) ? std::string(resolved) : std::string();
}

bool OsSameName(const std::string& a, const std::string& b) {
  return a == b;
}

const std::string& OsProgramFile() {
  static const std::string path = "/proc/self/exe";
  return path;
}

std::string OsCurrentFolder() {
  char folder[4096];
  return getcwd(folder, sizeof folder) ? std::string(folder) : std::string();
}

// Locks the current folder itself, so no lock file is needed. It tries every 10 ms: a waitMs of 50
// makes at most five tries, and 0 makes none and returns false. The descriptor stays open after a
// failed try too, so OsUnlockFolder belongs after either result.
bool OsLockFolder(int waitMs) {
  folderLock = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderLock < 0) return false;
  for (int waited = 0; waited < waitMs; waited += 10) {
    if (flock(folderLock, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;  // no locks on this file system
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void OsUnlockFolder() {
  // Closing the descriptor also releases the flock held through it.
  if (folderLock >= 0) close(folderLock);
  folderLock = -1;
}
