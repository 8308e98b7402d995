// The resource file as the builder writes it: its layout, the content of every region, the
// integrity record, and the builder's refusal of sources that do not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/driver_file.h"
#include "platform/integrity.h"
#include "platform/resource_regions.h"
#include "tests/support/test_env.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace {
// Binary mode keeps line ends as given. The temporary stream closes at the end of the statement,
// so the builder finds the file complete.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Reads a 16-bit word, low byte first: bytes 0x3F, 0x01 give 319. The offset is not checked, so
// callers make sure of the file's size first.
unsigned Word(const std::vector<uint8_t>& file, uint32_t offset) {
  return file[offset] | file[offset + 1] << 8;
}

// Read once, at the first call, from the folder current at that moment. Later tests build into
// folders of their own, so this copy stays the reference for all of them.
const std::vector<uint8_t>& Built() {
  static const std::vector<uint8_t> file = ReadFileBytes(kResourceFileName);
  return file;
}

fs::path Builder() {
  return fs::path(GameDir()).parent_path() / "tools" / "velunor_resources";
}
fs::path Assets() {
  return fs::path(VELUNOR_SOURCE_DIR) / "assets";
}

// The status is what std::system returns, not a plain exit code, so the tests only tell 0 from the
// rest.
struct BuilderRun {
  int status;
  std::string errors;
};

// Runs the builder on the given assets into a fresh folder `out`.
BuilderRun RunBuilder(const fs::path& assets, const fs::path& out) {
  fs::remove_all(out);
  fs::create_directories(out);
  // The quotes keep paths with blanks whole. The builder names itself as --program, so a build
  // here needs no game program, but its integrity record is not expected to equal the one in
  // Built().
  const std::string command = "'" + Builder().string() + "' --assets '" + assets.string() +
                              "' --out '" + out.string() + "' --program '" + Builder().string() +
                              "' 2> builder-errors.txt";
  const int status = std::system(command.c_str());
  return {status, ReadFileText("builder-errors.txt")};
}

// The shape of stone kind (1-14), orientation (0-3) as a set of (row, column).
std::set<std::pair<int, int>> Cells(int kind, int orientation) {
  std::set<std::pair<int, int>> cells;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (Built()[kStoneShapesOffset + (kind - 1) * 64 + orientation * 16 + r * 4 + c] == 0)
        cells.insert({r, c});
  return cells;
}
}  // namespace

TEST(ResourceFile, RegionsLieAtTheirOffsetsAndTheRecordEndsTheFile) {
  const std::vector<uint8_t>& file = Built();
  // The regions add up without gaps: 5 pictures * 64774 = 323870, + 14 stones * 64 = 324766, + 7
  // cell images * 62 = 325200, + a logo of 209 * 29 = 331261, + 14788 bytes of documentation =
  // 346049. A region that changes size moves those after it. This must be an ASSERT, since the
  // reads below do not check their offsets.
  ASSERT_EQ(file.size(), 346049u + kIntegrityRecordBytes);
  EXPECT_EQ(kStoneShapesOffset, 323870u);
  EXPECT_EQ(kCellImagesOffset, 324766u);
  EXPECT_EQ(kLogoOffset, 325200u);
  EXPECT_EQ(kDocumentationOffset, 331261u);
  for (uint32_t n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const uint32_t block = (n - 1) * 64774 + 768;
    // An image starts with its width and height, each less one: 319 and 199 stand for 320 x 200,
    // and 7 and 6 below for cells of 8 x 7 pixels.
    EXPECT_EQ(Word(file, block), 319u);
    EXPECT_EQ(Word(file, block + 2), 199u);
  }
  for (uint32_t image = 0; image < 7; ++image) {
    SCOPED_TRACE(image + 1);
    EXPECT_EQ(Word(file, 324766 + image * 62), 7u);
    EXPECT_EQ(Word(file, 324766 + image * 62 + 2), 6u);
  }
  const std::vector<uint8_t> record(file.begin() + 346049, file.end());
  EXPECT_EQ(std::string(record.begin(), record.begin() + 8), "VLNRSUM1");
}

TEST(ResourceFile, PicturesShareOnePaletteAndDrawOnlyWithTheirOwnEntries) {
  const std::vector<uint8_t>& file = Built();
  const std::vector<uint8_t> palette(file.begin(), file.begin() + 768);
  for (uint8_t component : palette) EXPECT_LE(component, 63);
  for (uint32_t n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const uint32_t record = PictureOffset(n);
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), file.begin() + record));
    std::set<int> wrong;
    for (uint32_t i = 0; i < 64000; ++i) {
      const uint8_t pixel = file[record + 768 + 4 + i];
      // Entry 0 and entries from 45 up may be used by a picture. The refused entries 1 to 44
      // include 15 to 42, which the cell images draw with.
      if (pixel != 0 && pixel < 45) wrong.insert(pixel);
    }
    // The message is evaluated only when the check fails, so begin() is never dereferenced on an
    // empty set.
    EXPECT_TRUE(wrong.empty()) << "uses standard colour " << *wrong.begin();
  }
}

TEST(ResourceFile, DocumentationIsTheManualInCodePage437WithCrLf) {
  const std::vector<uint8_t>& file = Built();
  std::string text;
  // The text is stored as 255 minus each byte: a line feed, 10, lies in the file as 245.
  for (uint32_t i = 0; i < 14788; ++i) text += static_cast<char>(255 - file[331261 + i]);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
    } else if (text[i] == '\r') {
      ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
    }
  }
  // The manual's own text, converted, then blanks to the end of the region.
  std::string expected;
  for (char c : Cp437(ReadFileText(Assets() / "manual.txt"))) {
    // Dropping CR and putting one before each LF gives the same text whether the manual's source
    // has LF or CR LF line ends.
    if (c == '\r') continue;
    if (c == '\n') expected += '\r';
    expected += c;
  }
  ASSERT_LE(expected.size(), text.size());
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  // A manual that fills the region exactly passes too: a search that starts at the end of the text
  // finds nothing.
  EXPECT_EQ(text.find_first_not_of(' ', expected.size()), std::string::npos);
}

// Turning must look natural: each orientation is the one before turned a quarter clockwise
// about one fixed point of the box, the same for all four, so the stone never jumps.
TEST(ResourceFile, EveryStoneTurnsAQuarterAboutItsOwnCentre) {
  for (int kind = 1; kind <= 14; ++kind) {
    SCOPED_TRACE(kind);
    // An empty orientation must be ruled out on its own: no cells turn into no cells, which would
    // match about any centre.
    for (int o = 0; o < 4; ++o) EXPECT_FALSE(Cells(kind, o).empty()) << "orientation " << o + 1;
    for (int b = 0; b < 64; ++b) EXPECT_LE(Built()[kStoneShapesOffset + (kind - 1) * 64 + b], 1);
    bool centreFound = false;
    // Centres in half cells: twice the row and twice the column, 0 to 6.
    for (int r2 = 0; r2 <= 6 && !centreFound; ++r2)
      for (int c2 = 0; c2 <= 6 && !centreFound; ++c2) {
        bool turns = true;
        for (int o = 0; o < 4 && turns; ++o) {
          std::set<std::pair<int, int>> turned;
          for (auto [r, c] : Cells(kind, o)) {
            // Clockwise on screen (rows grow downwards): (dr, dc) -> (dc, -dr).
            const int dr2 = 2 * r - r2, dc2 = 2 * c - c2;
            // With the centre at 1.5, 1.5 (r2 = c2 = 3), cell (1, 2) has dr2 = -1 and dc2 = 1 and
            // goes to ((3 + 1) / 2, (3 + 1) / 2) = (2, 2): from the upper right of the middle to
            // the lower right.
            turned.insert({(r2 + dc2) / 2, (c2 - dr2) / 2});
          }
          // The modulo makes the fourth orientation turn back into the first, so the cycle closes.
          turns = turned == Cells(kind, (o + 1) % 4);
        }
        centreFound = turns;
      }
    EXPECT_TRUE(centreFound) << "the orientations are not successive quarter turns";
  }
}

TEST(ResourceFile, ClassicStonesComeFirst) {
  // Kinds 1 to 7 have four cells; the seven after them are different stones.
  for (int kind = 1; kind <= 7; ++kind) EXPECT_EQ(Cells(kind, 0).size(), 4u) << kind;
  // Stones are compared as they lie in the box in their first orientation, so the same form at
  // another place counts as different.
  std::set<std::set<std::pair<int, int>>> seen;
  for (int kind = 1; kind <= 14; ++kind) EXPECT_TRUE(seen.insert(Cells(kind, 0)).second) << kind;
}

TEST(ResourceFile, CellImagesAreSevenBevelledBlocksInDifferentRamps) {
  std::set<int> ramps;
  for (uint32_t image = 0; image < 7; ++image) {
    SCOPED_TRACE(image + 1);
    const uint32_t start = kCellImagesOffset + image * 62 + 4;
    // Colours 15 to 42 form seven ramps of four: 15 to 18 give ramp 0, 39 to 42 give ramp 6.
    // Division rounds towards zero, so 12 to 14 would give 0 as well; the range checks in the
    // loop, which also cover this first pixel, rule that out.
    const int ramp = (Built()[start] - 15) / 4;
    std::set<int> shades;
    for (uint32_t i = 0; i < 56; ++i) {
      const int colour = Built()[start + i];
      ASSERT_GE(colour, 15);
      ASSERT_LE(colour, 42);
      EXPECT_EQ((colour - 15) / 4, ramp) << "one cell, one ramp";
      shades.insert(colour);
    }
    EXPECT_GE(shades.size(), 3u) << "a bevel needs light, face and shadow";
    ramps.insert(ramp);
  }
  EXPECT_EQ(ramps.size(), 7u);
}

TEST(ResourceFile, LogoHoldsOnlyLitAndDarkPixelsAndFillsItsArea) {
  // Each bound starts beyond the opposite edge, so the first lit pixel sets all four. A logo with
  // no lit pixel leaves them there and fails the checks below.
  int lit = 0, left = 209, right = -1, top = 29, bottom = -1;
  for (int r = 0; r < 29; ++r)
    for (int c = 0; c < 209; ++c) {
      const uint8_t b = Built()[kLogoOffset + r * 209 + c];
      ASSERT_TRUE(b == 0 || b == 2);
      if (b == 2) {
        ++lit;
        left = std::min(left, c), right = std::max(right, c);
        top = std::min(top, r), bottom = std::max(bottom, r);
      }
    }
  EXPECT_LE(left, 2);
  EXPECT_GE(right, 206);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, 28);
  // More than a quarter of the 6061 pixels must be lit, that is at least 1516.
  EXPECT_GT(lit, 209 * 29 / 4);
}

TEST(ResourceFile, DriverFileIsValid) {
  EXPECT_TRUE(DriverFileValid(ReadFileBytes(kDriverFileName)));
}

TEST(IntegrityRecord, MatchesOnlyTheProgramItWasMadeFor) {
  const std::vector<uint8_t> program = ReadFileBytes(fs::path(GameDir()) / "velunor");
  // Without this, an empty program would make the index into patched invalid.
  ASSERT_FALSE(program.empty());
  const std::vector<uint8_t> record(Built().begin() + kIntegrityRecordOffset, Built().end());
  EXPECT_TRUE(IntegrityRecordMatches(record, program));

  std::vector<uint8_t> patched = program;
  // A single changed bit in the middle, and below a single zero byte at the end, must each be
  // enough to break the match.
  patched[patched.size() / 2] ^= 0x01;
  EXPECT_FALSE(IntegrityRecordMatches(record, patched));
  std::vector<uint8_t> appended = program;
  appended.push_back(0);
  EXPECT_FALSE(IntegrityRecordMatches(record, appended));
  // A record one byte short, or none at all, gives false even with the right program.
  EXPECT_FALSE(IntegrityRecordMatches({record.begin(), record.end() - 1}, program));
  EXPECT_FALSE(IntegrityRecordMatches({}, program));

  // The start-up's check reads the file as it hashes it: the same verdicts from disk.
  const std::string path = (fs::path(GameDir()) / "velunor").string();
  EXPECT_TRUE(IntegrityRecordMatchesFile(record, path));
  EXPECT_FALSE(IntegrityRecordMatchesFile({record.begin(), record.end() - 1}, path));
  WriteFileBytes("patched", patched);
  EXPECT_FALSE(IntegrityRecordMatchesFile(record, "patched"));
  WriteFileBytes("appended", appended);
  EXPECT_FALSE(IntegrityRecordMatchesFile(record, "appended"));
  // A folder in place of the program must give false as well.
  EXPECT_FALSE(IntegrityRecordMatchesFile(record, "."));
}

TEST(IntegrityRecord, Sha256OfKnownMessages) {
  auto hex = [](const std::string& message) {
    const auto digest = Sha256(reinterpret_cast<const uint8_t*>(message.data()), message.size());
    std::string out;
    // The high half of the byte comes first: 0xE3 becomes "e3".
    for (uint8_t b : digest) out += "0123456789abcdef"[b >> 4], out += "0123456789abcdef"[b & 15];
    return out;
  };
  EXPECT_EQ(hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the length no longer fits the last block, so padding takes a second one.
  EXPECT_EQ(hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(hex(std::string(1000, 'a')),
            "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");

  // Fed in pieces that split blocks anywhere, the digest is the one of the whole.
  const std::string message(1000, 'a');
  // SHA-256 works on blocks of 64 bytes; 63 and 65 shift the split by one byte with each piece, so
  // it falls at many places within a block.
  for (size_t piece : {1, 63, 65, 1000}) {
    size_t done = 0;
    const auto digest = Sha256Of([&](uint8_t* buffer, size_t capacity) {
      // The callback hands over at most what the buffer holds and returns the count. Once the
      // message is used up, n is 0, which tells Sha256Of that the input has ended.
      const size_t n = std::min({piece, capacity, message.size() - done});
      std::memcpy(buffer, message.data() + done, n);
      done += n;
      return n;
    });
    EXPECT_EQ(digest, Sha256(reinterpret_cast<const uint8_t*>(message.data()), message.size()))
        << piece;
  }
}

TEST(Builder, TwoBuildsGiveTheSameBytes) {
  ASSERT_EQ(RunBuilder(Assets(), "first").status, 0);
  ASSERT_EQ(RunBuilder(Assets(), "second").status, 0);
  const std::vector<uint8_t> first = ReadFileBytes("first/velunor.dat");
  // Just the size is compared with Built(), since the integrity record depends on the program
  // given to the builder; the two fresh builds had the same one and must agree in each byte.
  EXPECT_EQ(first.size(), Built().size());
  EXPECT_EQ(first, ReadFileBytes("second/velunor.dat"));
  EXPECT_EQ(ReadFileBytes("first/velunor.bgi"), ReadFileBytes("second/velunor.bgi"));
}

// Copies the assets and changes one source.
struct BadSource {
  const char* name;
  const char* file;
  std::string text;  // replaces the file
  const char* message;
};

TEST(Builder, RefusesSourcesThatDoNotFitAndWritesNoFile) {
  std::string shapes = ReadFileText(Assets() / "stones.txt");
  const size_t stone5 = shapes.find("stone 5:");
  const size_t rows = shapes.find('\n', stone5) + 1;
  // Clear the third orientation of stone 5 (columns 12 to 15 of its four rows).
  std::string emptied = shapes;
  for (size_t row = 0, at = rows; row < 4; ++row, at = emptied.find('\n', at) + 1)
    emptied.replace(at + 12, 4, "....");
  // Every LF becomes CR LF and every umlaut one byte: exactly 14788 bytes.
  const std::string longest = std::string(14786 / 2, '\n') + "üß";
  const BadSource cases[] = {
      {"manual one byte too long", "manual.txt", longest + "x", "manual"},
      {"manual with a character outside code page 437", "manual.txt", "Grüße \u2603\n", "U+2603"},
      {"stone with an empty orientation", "stones.txt", emptied, "orientation 3 has no cell"},
      {"too few stones", "stones.txt", shapes.substr(0, stone5), "stone 5"},
      {"logo row too short", "logo.txt", ReadFileText(Assets() / "logo.txt") + ".#\n", "logo"},
  };
  for (const BadSource& bad : cases) {
    SCOPED_TRACE(bad.name);
    // A fresh copy for each case, so that the source spoilt by the case before does not cause the
    // refusal.
    fs::remove_all("assets");
    fs::copy(Assets(), "assets", fs::copy_options::recursive);
    WriteText(fs::path("assets") / bad.file, bad.text);
    const BuilderRun run = RunBuilder("assets", "out");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find(bad.file), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(bad.message), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::is_empty("out")) << "a refused build writes nothing";
  }
  // The longest manual that fits is taken as it is, with no padding.
  fs::remove_all("assets");
  fs::copy(Assets(), "assets", fs::copy_options::recursive);
  WriteText("assets/manual.txt", longest);
  ASSERT_EQ(RunBuilder("assets", "out").status, 0);
  const std::vector<uint8_t> built = ReadFileBytes("out/velunor.dat");
  ASSERT_EQ(built.size(), Built().size());
  // Undoing the 255 minus shows CR at even and LF at odd places, up to the last pair at 14784 and
  // 14785.
  for (uint32_t i = 0; i < 14786; ++i)
    ASSERT_EQ(255 - built[kDocumentationOffset + i], i % 2 == 0 ? '\r' : '\n') << i;
  EXPECT_EQ(255 - built[kDocumentationOffset + 14786], 0x81);  // ü
  EXPECT_EQ(255 - built[kDocumentationOffset + 14787], 0xE1);  // ß
}
