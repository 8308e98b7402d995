// velunor.dat cut short at every boundary of its regions. The block readers accept a short
// read and go on with what the destination held; nothing ends the program and nothing crashes.
// The real program never gets that far: the integrity record at the end of the file goes with
// the cut, and the program-file check ends the run with its fatal error first.
#include <algorithm>

#include "gfx/intro.h"
#include "platform/integrity.h"
#include "shell/run_sequence.h"
#include "shell/startup_checks.h"
#include "tests/faults/faults_fixture.h"
#include "tests/faults/game_scripts.h"
#include "tests/support/run_game.h"

namespace {

// Every region's start, the end of the regions, and a cut inside the integrity record.
const uint32_t kCuts[] = {0,
                          PictureOffset(2),
                          PictureOffset(3),
                          PictureOffset(4),
                          PictureOffset(5),
                          kStoneShapesOffset,
                          kCellImagesOffset,
                          kLogoOffset,
                          kDocumentationOffset,
                          kIntegrityRecordOffset,
                          kIntegrityRecordOffset + kIntegrityRecordBytes / 2};

struct Screen {
  Bytes pixels, registers;
  bool operator==(const Screen&) const = default;
};

Screen Shown() {
  return {Bytes(Framebuffer(), Framebuffer() + kScreenWidth * kScreenHeight),
          Bytes(ColourRegisters(), ColourRegisters() + 768)};
}

class ResourceCutTest : public FaultTest, public testing::WithParamInterface<uint32_t> {
 protected:
  // What a reader shows on a clear screen, from the file as it is now.
  template <typename Reader>
  Screen ShownBy(Reader reader) {
    ResetGraphicsForTests();
    StartGraphics();
    std::memset(Palette, 0, sizeof(ColourTable));
    reader();
    return Shown();
  }

  void WriteCut() {
    const Bytes& intact = IntactResourceFile();
    WriteFileBytes(kResourceFileName, Bytes(intact.begin(), intact.begin() + GetParam()));
  }
};

INSTANTIATE_TEST_SUITE_P(Boundaries, ResourceCutTest, testing::ValuesIn(kCuts));

TEST_P(ResourceCutTest, PicturesShowWhatTheFileHolds) {
  for (uint8_t number = 1; number <= kPictureCount; ++number) {
    SCOPED_TRACE(static_cast<int>(number));
    WriteFileBytes(kResourceFileName, IntactResourceFile());
    const Screen whole = ShownBy([number] { ShowPicture(number, 0); });
    WriteCut();
    const Screen cut = ShownBy([number] { ShowPicture(number, 0); });
    if (GetParam() >= PictureOffset(number) + kPictureRecordBytes) {
      EXPECT_TRUE(cut == whole);
    } else if (GetParam() <= PictureOffset(number)) {
      // Nothing read: black registers, and the empty image header draws one black pixel.
      EXPECT_EQ(cut.registers, Bytes(768, 0));
      EXPECT_EQ(cut.pixels, ShownBy([] {}).pixels);
    }
  }
}

TEST_P(ResourceCutTest, EveryBlockReaderAcceptsTheShortRead) {
  WriteFileBytes("velunor.doc", [] {
    Bytes text;
    for (uint32_t i = 0; i < kDocumentationBytes; ++i)
      text.push_back(static_cast<uint8_t>(255 - IntactResourceFile()[kDocumentationOffset + i]));
    return text;
  }());
  WriteCut();
  ShowPicture(1, 1);
  ShowLogo();
  RevealTitlePicture();
  InitGameData();
  FileClose(ResourceFile);
  // Only the bytes the file holds are compared: an intact velunor.doc never differs from less.
  EXPECT_FALSE(DocumentationDiffers(kDocumentationOffset, kDocumentationBytes, "velunor.doc"));
  EXPECT_TRUE(FileExists("velunor.doc"));
}

TEST_P(ResourceCutTest, TheProgramStopsAtTheProgramFileCheck) {
  const Bytes& intact = IntactResourceFile();
  const VelunorRun run = RunVelunor(
      {.args = {"no_intro"},
       .script = "wait 100000\n",
       .files = {{"velunor.dat", std::string(intact.begin(), intact.begin() + GetParam())}},
       .timeoutSeconds = 60});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("Checksumme O.K."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Die EXE-Datei wurde verändert"), std::string::npos) << run.out;
  EXPECT_FALSE(FileExists(run.Path("velunor.doc")));
  EXPECT_FALSE(FileExists(run.Path("velunor.his")));
  if (!HasFailure()) RemoveRunFolder(run);
}

}  // namespace
