/*
 * Finds the built game's folder, moves a test program into a scratch copy of its data files, and
 * decodes the documentation held in the built data file.
 */
#include "tests/support/test_env.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/resource_regions.h"
#include "tests/support/test_folders.h"

namespace fs = std::filesystem;

std::string GameDir() {
  return VELUNOR_GAME_DIR;
}

std::string EnterScratchGameFolder() {
  const std::string made = MakeTestFolder("velunor-test");
  if (made.empty()) return {};
  for (const char* name : {"velunor.dat", "velunor.bgi"}) {
    const fs::path from = fs::path(GameDir()) / name;
    // A missing file is skipped, so the scratch folder may lack it.
    if (fs::exists(from)) fs::copy_file(from, fs::path(made) / name);
  }
  fs::current_path(made);
  return made;
}

std::string StoredDocumentation() {
  std::ifstream in(GameDir() + "/" + kResourceFileName, std::ios::binary);
  const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string text;
  // Each stored byte is the complement of its character: 190 gives 255 - 190 = 65, "A".
  for (size_t i = kDocumentationOffset;
       i < kDocumentationOffset + kDocumentationBytes && i < data.size(); ++i)
    text.push_back(static_cast<char>(255 - static_cast<uint8_t>(data[i])));
  return text;
}
