#include "platform/side_file.h"

#include <cerrno>
#include <cstring>

#include "platform/os_files.h"
#include "platform/resource_regions.h"

namespace {
const char* const kGameFiles[] = {"velunor.his", kResourceFileName, kDriverFileName, "velunor.doc"};

// A game file's name in the game folder, whether it exists yet or not.
bool NamesGameFile(const std::string& path) {
  const auto slash = path.find_last_of(kOsPathSeparator == '/' ? "/" : "/\\:");
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  bool gameName = false;
  for (const char* name : kGameFiles) gameName = gameName || OsSameName(base, name);
  if (!gameName) return false;
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string real = OsRealFolder(folder.c_str());
  return real.empty() || real == OsRealFolder(".");
}

bool SameFile(const OsFileInfo& a, const char* other) {
  OsFileInfo b;
  return OsPathInfo(other, b) && OsSameFile(a, b);
}

// The same file as a game file: a hard link or another name for it.
bool IsGameFile(const OsFileInfo& info) {
  for (const char* name : kGameFiles)
    if (SameFile(info, name)) return true;
  return SameFile(info, OsProgramFile().c_str());
}
}  // namespace

FILE* OpenSideFile(const std::string& path, std::string& why) {
  if (NamesGameFile(path)) {
    why = "it is a file of the game";
    return nullptr;
  }
  // Not emptied before it has proved to be a plain file of its own.
  const int fd = OsOpen(path.c_str(), kOsWrite | kOsCreate | kOsNoFollow);
  if (fd < 0) {
    why = errno == ELOOP   ? "it is a symbolic link"
          : errno == ENXIO ? "it is a pipe"
                           : std::strerror(errno);
    return nullptr;
  }
  OsFileInfo info;
  why.clear();
  if (!OsInfo(fd, info))
    why = std::strerror(errno);
  else if (!info.regular)
    why = "it is not a plain file";
  else if (IsGameFile(info))
    why = "it is a file of the game";
  else if (OsTruncate(fd, 0) != 0)
    why = std::strerror(errno);
  FILE* stream = why.empty() ? fdopen(fd, "wb") : nullptr;
  if (!stream) {
    if (why.empty()) why = std::strerror(errno);
    OsClose(fd);
    return nullptr;
  }
  OsWaitOnTransfers(fd);
  return stream;
}
