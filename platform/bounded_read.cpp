#include "platform/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

bool ReadBoundedFile(const std::string& path, size_t limit, std::string& bytes, std::string& why) {
  bytes.clear();
  const std::string tooLarge = "it is larger than " + std::to_string(limit) + " bytes";
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    why = "it is a folder";
  } else if (!S_ISREG(info.st_mode)) {
    why = "it is a pipe or device, not a file";
  } else if (static_cast<uint64_t>(info.st_size) > limit) {
    why = tooLarge;
  } else {
    why.clear();
    // Room for the whole file at once: growing by doubling would hold it twice over.
    bytes.reserve(static_cast<size_t>(info.st_size));
    // The file may grow while it is read: never more than the limit.
    char buffer[65536];
    while (why.empty()) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) why = std::strerror(errno);
      if (got <= 0) break;
      bytes.append(buffer, static_cast<size_t>(got));
      if (bytes.size() > limit) why = tooLarge;
    }
  }
  close(fd);
  if (!why.empty()) bytes.clear();
  return why.empty();
}
