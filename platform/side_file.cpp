/*
 * Opens output files without letting them overwrite the game's own. The name is checked first,
 * then the file is opened unemptied and checked by what it really is, and only then truncated and
 * wrapped in a stream. On success the caller owns the stream; on refusal why holds the reason.
 */
#include "platform/side_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/resource_regions.h"

namespace {
const char* const kGameFiles[] = {"velunor.his", kResourceFileName, kDriverFileName, "velunor.doc"};

std::string RealFolder(const std::string& folder) {
  char resolved[PATH_MAX];
  return realpath(folder.c_str(), resolved) ? std::string(resolved) : std::string();
}

// A game file's name in the game folder, whether it exists yet or not.
bool NamesGameFile(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  bool gameName = false;
  for (const char* name : kGameFiles) gameName = gameName || base == name;
  if (!gameName) return false;
  // The slash is kept so that a file in the root folder gives "/" and not an empty name.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string real = RealFolder(folder);
  // A folder that cannot be resolved counts as the game folder, so doubt leads to refusal.
  return real.empty() || real == RealFolder(".");
}

// Device and inode together identify a file whatever name leads to it.
bool SameFile(const struct stat& a, const char* other) {
  struct stat b;
  return stat(other, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The same file as a game file: a hard link or another name for it.
bool IsGameFile(const struct stat& info) {
  for (const char* name : kGameFiles)
    if (SameFile(info, name)) return true;
  return SameFile(info, "/proc/self/exe");
}
}  // namespace

FILE* OpenSideFile(const std::string& path, std::string& why) {
  // This has to come before open, which would create a game file that does not exist yet.
  if (NamesGameFile(path)) {
    why = "it is a file of the game";
    return nullptr;
  }
  // Not emptied before it has proved to be a plain file of its own.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    // O_NOFOLLOW yields ELOOP for a link, and O_NONBLOCK yields ENXIO for a pipe without a reader
    // instead of waiting for one.
    why = errno == ELOOP   ? "it is a symbolic link"
          : errno == ENXIO ? "it is a pipe"
                           : std::strerror(errno);
    return nullptr;
  }
  struct stat info;
  // From here an empty why means that no check has failed.
  why.clear();
  if (fstat(fd, &info) != 0)
    why = std::strerror(errno);
  else if (!S_ISREG(info.st_mode))
    why = "it is not a plain file";
  else if (IsGameFile(info))
    why = "it is a file of the game";
  else if (ftruncate(fd, 0) != 0)
    why = std::strerror(errno);
  FILE* stream = why.empty() ? fdopen(fd, "w") : nullptr;
  if (!stream) {
    // Read before close, which may change errno.
    if (why.empty()) why = std::strerror(errno);
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return stream;
}
