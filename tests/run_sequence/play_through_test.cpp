// A recorded whole session replayed headless, its end state compared with the one recorded:
// a shot at the end of every screen, velunor.his and the standard output. The expectations
// live in tests/run_sequence/play_through/; after a deliberate change of what the session
// shows, run this test once with VELUNOR_UPDATE_REFERENCES=1, look at the shots in the folder
// it names and commit the rewritten files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/reference_images.h"
#include "tests/support/run_game.h"
#include "tests/support/test_files.h"
#include "tests/support/test_folders.h"

namespace fs = std::filesystem;

namespace {

const std::string kFolder = std::string(VELUNOR_TESTS_DIR) + "/run_sequence/play_through/";

uint64_t Fnv1a(const std::string& bytes, uint64_t hash = 14695981039346656037ull) {
  for (const char c : bytes) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// A shot's checksum: of the text page for .txt, of the pixels and colour registers for .png,
// so that neither libpng's nor zlib's way of packing them counts.
std::string ShotChecksum(const std::string& path) {
  uint64_t hash = 0;
  if (path.ends_with(".txt")) {
    hash = Fnv1a(ReadFileText(path));
  } else {
    IndexedImage shot;
    if (!ReadIndexedPng(path, shot)) return "missing";
    const std::string size = std::to_string(shot.width) + "x" + std::to_string(shot.height);
    hash = Fnv1a(std::string(shot.registers.begin(), shot.registers.end()),
                 Fnv1a(std::string(shot.pixels.begin(), shot.pixels.end()), Fnv1a(size)));
  }
  std::ostringstream text;
  text << std::hex << hash;
  return text.str();
}

// shots.txt: one line "NAME CHECKSUM" a shot.
std::map<std::string, std::string> ReadChecksums() {
  std::map<std::string, std::string> sums;
  std::ifstream in(kFolder + "shots.txt");
  for (std::string name, sum; in >> name >> sum;) sums[name] = sum;
  return sums;
}

void Rewrite(const std::string& name, const std::string& bytes) {
  std::ofstream(kFolder + name, std::ios::binary) << bytes;
}

}  // namespace

TEST(PlayThroughTest, TheRecordedSessionEndsAsRecorded) {
  const std::string session = ReadFileText(kFolder + "session.txt");
  ASSERT_FALSE(session.empty()) << kFolder << "session.txt";
  const VelunorRun run =
      RunVelunor({.args = {"0"},
                  .script = session,
                  .env = {{"VELUNOR_SEED", "7"}},
                  .files = {{"velunor.his", SmallScoresTable({3, 10, 1, 7, 5, 9, 2, 8, 4, 6})}}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");

  const std::vector<std::string> shots = ShotNames(session);
  if (UpdatingReferences()) {
    std::string table;
    for (const std::string& name : shots) table += name + " " + ShotChecksum(run.Path(name)) + "\n";
    Rewrite("shots.txt", table);
    Rewrite("stdout.txt", run.out);
    Rewrite("velunor.his", run.ReadFile("velunor.his"));
    KeepTestFolder(fs::path(run.folder).parent_path());
    std::printf("rewrote the expectations in %s from the shots in %s\n", kFolder.c_str(),
                run.folder.c_str());
    return;
  }

  const std::map<std::string, std::string> expected = ReadChecksums();
  EXPECT_EQ(expected.size(), shots.size()) << "shots.txt does not list every shot of the session";
  for (const std::string& name : shots) {
    const auto sum = expected.find(name);
    EXPECT_TRUE(sum != expected.end() && sum->second == ShotChecksum(run.Path(name)))
        << name << " is not the recorded screen; see " << run.Path(name);
  }
  EXPECT_EQ(run.out, ReadFileText(kFolder + "stdout.txt"));
  EXPECT_EQ(ReadFileBytes(run.Path("velunor.his")), ReadFileBytes(kFolder + "velunor.his"));
}
