// Files of the scratch folder as bytes, and folders as lists of names, for the tests that
// damage, compare or watch them.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes ReadFileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadFileText(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// velunor.his with ten small scores in the given stored order: names "P1" to "P10" and
// levels 0 to 9 in that order, the texts complemented as on disk, slot 11 empty.
inline std::string SmallScoresTable(const std::vector<int32_t>& scores) {
  std::string file(407, '\0');
  for (int place = 0; place < 10; ++place) {
    const std::string name = "P" + std::to_string(place + 1);
    file[place * 11] = static_cast<char>(name.size());
    for (size_t i = 0; i < name.size(); ++i)
      file[place * 11 + 1 + i] = static_cast<char>(255 - static_cast<uint8_t>(name[i]));
    for (int byte = 0; byte < 4; ++byte)
      file[121 + place * 4 + byte] = static_cast<char>(scores[place] >> (8 * byte));
    file[165 + place] = static_cast<char>(place);
  }
  return file;
}

inline void WriteFileBytes(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline bool FileExists(const std::string& name) {
  return std::filesystem::exists(std::filesystem::symlink_status(name));
}

// The names of the entries of a folder, its subfolders' contents left out.
inline std::set<std::string> FolderListing(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename());
  return names;
}

// Console lines go to standard output; a death test reads the child's standard error.
inline void ConsoleToStandardError() {
  dup2(STDERR_FILENO, STDOUT_FILENO);
}
