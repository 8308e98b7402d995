#include "platform/bounded_read.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/os_files.h"

bool ReadBoundedFile(const std::string& path, size_t limit, std::string& bytes, std::string& why) {
  bytes.clear();
  const std::string tooLarge = "it is larger than " + std::to_string(limit) + " bytes";
  const int fd = OsOpen(path.c_str(), kOsRead);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  OsFileInfo info;
  if (!OsInfo(fd, info)) {
    why = std::strerror(errno);
  } else if (info.folder) {
    why = "it is a folder";
  } else if (!info.regular) {
    why = "it is a pipe or device, not a file";
  } else if (info.size > limit) {
    why = tooLarge;
  } else {
    why.clear();
    // Room for the whole file at once: growing by doubling would hold it twice over.
    bytes.reserve(static_cast<size_t>(info.size));
    // The file may grow while it is read: never more than the limit.
    char buffer[65536];
    while (why.empty()) {
      const long got = OsRead(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) why = std::strerror(errno);
      if (got <= 0) break;
      bytes.append(buffer, static_cast<size_t>(got));
      if (bytes.size() > limit) why = tooLarge;
    }
  }
  OsClose(fd);
  if (!why.empty()) bytes.clear();
  return why.empty();
}
