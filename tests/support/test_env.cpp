#include "tests/support/test_env.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

std::string GameDir() { return VELUNOR_GAME_DIR; }

std::string EnterScratchGameFolder() {
  std::string pattern = (fs::temp_directory_path() / "velunor-test-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  if (!made) return {};
  for (const char* name : {"velunor.dat", "velunor.bgi"}) {
    const fs::path from = fs::path(GameDir()) / name;
    if (fs::exists(from)) fs::copy_file(from, fs::path(made) / name);
  }
  fs::current_path(made);
  return made;
}
