// The file primitives on Win32. Every path goes through the wide calls, so a folder with
// letters outside the ANSI code page works; the C runtime's descriptors carry the files, in
// binary.
#define _CRT_RAND_S  // rand_s, the system's random numbers, before any header brings stdlib.h
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <vector>

#include "platform/os_files.h"
#include "platform/win32_text.h"

namespace {
HANDLE folderLock = nullptr;

void SetErrnoFromWin32(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      errno = ENOENT;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      errno = EEXIST;
      break;
    case ERROR_INVALID_PARAMETER:
      errno = EINVAL;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    default:
      errno = EACCES;
  }
}

// What a handle is: the identity of a file is its volume and index, as the device and inode are.
int64_t UnixNanoseconds(const FILETIME& time) {
  const int64_t ticks =
      static_cast<int64_t>(uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime);
  return (ticks - 116444736000000000) * 100;  // from 100 ns since 1601
}

bool FillInfo(HANDLE handle, OsFileInfo& info) {
  info = OsFileInfo{};
  if (GetFileType(handle) != FILE_TYPE_DISK) return true;  // a pipe, the console, NUL
  BY_HANDLE_FILE_INFORMATION about;
  if (!GetFileInformationByHandle(handle, &about)) {
    SetErrnoFromWin32(GetLastError());
    return false;
  }
  info.folder = (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.regular = !info.folder && (about.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
  info.readOnly = (about.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  info.size = uint64_t{about.nFileSizeHigh} << 32 | about.nFileSizeLow;
  info.device = about.dwVolumeSerialNumber;
  info.node = uint64_t{about.nFileIndexHigh} << 32 | about.nFileIndexLow;
  info.links = about.nNumberOfLinks;
  info.modified = UnixNanoseconds(about.ftLastWriteTime);
  info.mode = info.readOnly ? 0444 : 0666;
  return true;
}

bool IsLink(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The name's last part without the trailing dots and spaces Win32 drops, in upper case.
std::wstring Folded(const std::string& name) {
  std::wstring wide = WideFromUtf8(name);
  while (!wide.empty() && (wide.back() == L'.' || wide.back() == L' ')) wide.pop_back();
  for (wchar_t& c : wide) c = static_cast<wchar_t>(std::towupper(c));
  return wide;
}
}  // namespace

// Opened with every kind of sharing, delete included, as POSIX files are: another copy of the
// game may then put a new table in place of one this copy holds open.
int OsOpen(const char* path, int flags) {
  const std::wstring wide = WideFromUtf8(path);
  if ((flags & kOsNoFollow) && IsLink(wide)) {
    errno = ELOOP;
    return -1;
  }
  const int transfer = flags & 3;
  const DWORD access = transfer == kOsWrite       ? GENERIC_WRITE
                       : transfer == kOsReadWrite ? GENERIC_READ | GENERIC_WRITE
                                                  : GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  if (flags & kOsCreate)
    disposition = flags & kOsExclusive  ? CREATE_NEW
                  : flags & kOsTruncate ? CREATE_ALWAYS
                                        : OPEN_ALWAYS;
  else if (flags & kOsTruncate)
    disposition = TRUNCATE_EXISTING;
  const HANDLE handle =
      CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromWin32(GetLastError());
    return -1;
  }
  const int fd =
      _open_osfhandle(reinterpret_cast<intptr_t>(handle), transfer == kOsRead    ? _O_RDONLY
                                                          : transfer == kOsWrite ? _O_WRONLY
                                                                                 : _O_RDWR);
  if (fd < 0) {
    CloseHandle(handle);
    return -1;
  }
  _setmode(fd, _O_BINARY);
  return fd;
}

// Win32 files never wait on a pipe the way POSIX ones may; a pipe is refused by its type.
void OsWaitOnTransfers(int) {}

bool OsInfo(int fd, OsFileInfo& info) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return false;
  }
  return FillInfo(handle, info);
}

bool OsPathInfo(const char* path, OsFileInfo& info, bool followLinks) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromWin32(GetLastError());
    return false;
  }
  const bool known = FillInfo(handle, info);
  CloseHandle(handle);
  return known;
}

bool OsSameFile(const OsFileInfo& a, const OsFileInfo& b) {
  return (a.regular || a.folder) && a.device == b.device && a.node == b.node;
}

long OsRead(int fd, void* buffer, size_t count) {
  return _read(fd, buffer, static_cast<unsigned>(count < 0x40000000 ? count : 0x40000000));
}

long OsWrite(int fd, const void* buffer, size_t count) {
  return _write(fd, buffer, static_cast<unsigned>(count < 0x40000000 ? count : 0x40000000));
}

bool OsSeek(int fd, uint64_t offset) {
  return _lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) >= 0;
}

// The position stays where it was, as pread leaves it.
long OsReadAt(int fd, void* buffer, size_t count, uint64_t offset) {
  const __int64 position = _telli64(fd);
  if (position < 0 || _lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0) return -1;
  const long got = OsRead(fd, buffer, count);
  const int error = errno;
  _lseeki64(fd, position, SEEK_SET);
  errno = error;
  return got;
}

// Win32 has no swap of two names: the save puts its file in place by a replacing move.
int OsExchange(const char*, const char*) {
  errno = ENOSYS;
  return -1;
}

int OsLink(const char* from, const char* to) {
  if (CreateHardLinkW(WideFromUtf8(to).c_str(), WideFromUtf8(from).c_str(), nullptr)) return 0;
  SetErrnoFromWin32(GetLastError());
  return -1;
}

std::vector<std::string> OsFolderNames(const char* folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((WideFromUtf8(folder) + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8FromWide(name));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

int64_t OsNow() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return UnixNanoseconds(now);
}

void OsClose(int fd) {
  _close(fd);
}

int OsSync(int fd) {
  return _commit(fd);
}

int OsTruncate(int fd, uint64_t size) {
  const errno_t error = _chsize_s(fd, static_cast<__int64>(size));
  if (error != 0) errno = error;
  return error == 0 ? 0 : -1;
}

int OsRemove(const char* path) {
  return _wunlink(WideFromUtf8(path).c_str());
}

// MoveFileW, like the DOS call, refuses a name that exists.
int OsRename(const char* from, const char* to) {
  if (MoveFileW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str())) return 0;
  SetErrnoFromWin32(GetLastError());
  return -1;
}

// Write-through: the call returns only when the new name is on the disk, as a flushed rename
// on POSIX. Win32 refuses to replace a file while anyone has it open, however it is shared:
// another copy of the game reading the table, a virus scanner or an indexer looking at the new
// file. Those hold it for moments, so the move is tried again for a few seconds.
int OsReplace(const char* from, const char* to) {
  const std::wstring source = WideFromUtf8(from), target = WideFromUtf8(to);
  DWORD error = 0;
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return 0;
    error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) break;
    Sleep(10);
  }
  SetErrnoFromWin32(error);
  return -1;
}

// A new file in the folder gets the folder's permissions: there is no owner to keep.
bool OsKeepOwner(int, const OsFileInfo&) {
  return true;
}

// Only the read-only attribute: a replacing save of a write-protected table never gets here.
void OsSetMode(int, unsigned) {}

unsigned OsNewFileMode() {
  return 0666;
}

bool OsRandomBytes(void* buffer, size_t count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  for (size_t i = 0; i < count; ++i) {
    unsigned int value;
    if (rand_s(&value) != 0) return false;
    bytes[i] = static_cast<unsigned char>(value);
  }
  return true;
}

std::string OsRealFolder(const char* path) {
  const HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::string();
  std::vector<wchar_t> full(32768);
  const DWORD length = GetFinalPathNameByHandleW(
      handle, full.data(), static_cast<DWORD>(full.size()), FILE_NAME_NORMALIZED);
  CloseHandle(handle);
  if (length == 0 || length >= full.size()) return std::string();
  std::wstring folded(full.data(), length);
  for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towupper(c));
  return Utf8FromWide(folded);
}

bool OsSameName(const std::string& a, const std::string& b) {
  return Folded(a) == Folded(b);
}

const std::string& OsProgramFile() {
  static const std::string path = [] {
    std::vector<wchar_t> name(32768);
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    return Utf8FromWide(std::wstring(name.data(), length));
  }();
  return path;
}

std::string OsCurrentFolder() {
  std::vector<wchar_t> folder(32768);
  const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
  if (length == 0 || length >= folder.size()) return std::string();
  return Utf8FromWide(std::wstring(folder.data(), length));
}

// A mutex named after the folder: the system gives it to the next copy when its holder ends,
// however it ends, as a lock on the folder is let go with the process.
bool OsLockFolder(int waitMs) {
  const std::string folder = OsRealFolder(".");
  if (folder.empty()) return false;
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : folder) hash = (hash ^ c) * 1099511628211ull;
  wchar_t name[64];
  swprintf(name, 64, L"Local\\velunor-folder-%016llx", static_cast<unsigned long long>(hash));
  folderLock = CreateMutexW(nullptr, FALSE, name);
  if (!folderLock) return false;
  const DWORD result = WaitForSingleObject(folderLock, static_cast<DWORD>(waitMs));
  if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) return true;
  CloseHandle(folderLock);
  folderLock = nullptr;
  return false;
}

void OsUnlockFolder() {
  if (!folderLock) return;
  ReleaseMutex(folderLock);
  CloseHandle(folderLock);
  folderLock = nullptr;
}
