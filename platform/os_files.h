// The system's file calls that the file services are built on: POSIX in os_files_posix.cpp,
// Win32 with wide paths in os_files_win32.cpp. Paths are UTF-8; failures leave errno set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct OsFileInfo {
  bool regular = false;  // a plain file on a disk, not a pipe, device or folder
  bool folder = false;
  bool readOnly = false;  // its owner may not write it: DOS's read-only attribute
  uint64_t size = 0;
  uint64_t device = 0, node = 0;  // which file it is, whatever its name
  uint64_t links = 1;             // how many names it has
  int64_t modified = 0;           // the last write, in nanoseconds since 1970
  unsigned mode = 0;              // the permission bits, where the system has them
  unsigned owner = 0, group = 0;
};

enum OsOpenFlags : int {
  kOsRead = 0,
  kOsWrite = 1,
  kOsReadWrite = 2,
  kOsCreate = 4,
  kOsTruncate = 8,
  kOsExclusive = 16,  // fails on any existing name, a link included
  kOsNoFollow = 32,   // fails on a symbolic link
  kOsPrivate = 64,    // a new file only its owner may open, until OsSetMode
};

// Opens without waiting on a pipe or a device, in binary, kept from child processes. -1 when
// it fails. A new file gets the permissions the process gives new files.
int OsOpen(const char* path, int flags);
// From now on reads and writes of fd wait, as on any plain file.
void OsWaitOnTransfers(int fd);
bool OsInfo(int fd, OsFileInfo& info);
// Of the path itself: a link is reported as the link, not what it names, unless followed.
bool OsPathInfo(const char* path, OsFileInfo& info, bool followLinks = true);
bool OsSameFile(const OsFileInfo& a, const OsFileInfo& b);
// Returns the bytes moved, 0 at the end of the file, -1 on a failure (EINTR included).
long OsRead(int fd, void* buffer, size_t count);
long OsWrite(int fd, const void* buffer, size_t count);
bool OsSeek(int fd, uint64_t offset);
// Reads at the offset without moving the file's position where the system can; returns as
// OsRead does.
long OsReadAt(int fd, void* buffer, size_t count, uint64_t offset);
// Swaps the two names in one step; fails with ENOSYS (or EINVAL) where the system cannot.
int OsExchange(const char* a, const char* b);
// A second name for the file; fails with EEXIST where `to` exists.
int OsLink(const char* from, const char* to);
// The names in the folder, "." and ".." left out.
std::vector<std::string> OsFolderNames(const char* folder);
// Now, in nanoseconds since 1970, as OsFileInfo's times.
int64_t OsNow();
void OsClose(int fd);
int OsSync(int fd);
int OsTruncate(int fd, uint64_t size);
int OsRemove(const char* path);
// The DOS rename: fails where `to` exists on a system whose own rename does (Windows).
int OsRename(const char* from, const char* to);
// Puts `from` in place of `to`, which may exist, durably: the save's last step.
int OsReplace(const char* from, const char* to);
// Gives the new file fd the owner and group of `old`; false where that is not ours to give.
bool OsKeepOwner(int fd, const OsFileInfo& old);
void OsSetMode(int fd, unsigned mode);
// The permissions a new file gets (0666 less the mask).
unsigned OsNewFileMode();
bool OsRandomBytes(void* buffer, size_t count);
// The folder's full path with every link resolved; empty when there is none.
std::string OsRealFolder(const char* path);
// Whether two names of one folder name the same entry: on Windows case and a trailing dot or
// space do not count.
bool OsSameName(const std::string& a, const std::string& b);
// The running program's own file, for its integrity check.
const std::string& OsProgramFile();
// The separator between a folder and a name in paths shown to the player.
#ifdef _WIN32
constexpr char kOsPathSeparator = '\\';
#else
constexpr char kOsPathSeparator = '/';
#endif
std::string OsCurrentFolder();

// The lock copies of the program in one folder take turns with: waits `waitMs` at most for
// another copy, then goes on without it, as where the folder has no locks at all.
// Returns whether the lock is held.
bool OsLockFolder(int waitMs);
void OsUnlockFolder();
