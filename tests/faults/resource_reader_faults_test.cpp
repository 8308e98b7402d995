// A disk that fails under each reader of velunor.dat: a failed seek or read stops the program
// with the run-time error report and its number as the exit code, never a crash. Short reads
// are another matter (see resource_cuts_test.cpp): only a failing disk ends a block read.
#include <functional>

#include "gfx/intro.h"
#include "platform/integrity.h"
#include "shell/run_sequence.h"
#include "shell/startup_checks.h"
#include "tests/faults/faults_fixture.h"

namespace {

struct ReaderFault {
  const char* name;
  FileFault fault;
  uint64_t after;  // bytes read, or seeks made, before the one that fails
  std::function<void()> reader;
};

void PrintTo(const ReaderFault& fault, std::ostream* out) {
  *out << fault.name;
}

void ShowAllPictures() {
  for (uint8_t picture = 1; picture <= kPictureCount; ++picture) ShowPicture(picture, 0);
}

void CompareDocumentation() {
  DocumentationDiffers(kDocumentationOffset, kDocumentationBytes, "velunor.doc");
}

// InitGameData first fades in picture 1 (one seek, 64774 bytes), then seeks to the cells, reads
// them, seeks to the stones and reads them, and loads the table.
constexpr uint64_t kPictureRead = kPictureRecordBytes;
const ReaderFault kReaderFaults[] = {
    {"PictureSeek", FileFault::kSeekFails, 0, [] { ShowPicture(3, 0); }},
    {"PicturePaletteRead", FileFault::kReadFails, 0, [] { ShowPicture(2, 1); }},
    {"PictureImageRead", FileFault::kReadFails, kPaletteBytes + 1000, [] { ShowPicture(5, 0); }},
    {"FifthPictureRead", FileFault::kReadFails, 4 * kPictureRecordBytes + 10, ShowAllPictures},
    {"LogoSeek", FileFault::kSeekFails, 0, ShowLogo},
    {"LogoRead", FileFault::kReadFails, 3000, ShowLogo},
    {"TitleRevealSeek", FileFault::kSeekFails, 0, RevealTitlePicture},
    {"TitleRevealPaletteRead", FileFault::kReadFails, 100, RevealTitlePicture},
    {"TitleRevealImageRead", FileFault::kReadFails, kPaletteBytes + 20000, RevealTitlePicture},
    {"GameDataTitleRead", FileFault::kReadFails, 0, InitGameData},
    {"GameDataCellSeek", FileFault::kSeekFails, 1, InitGameData},
    {"GameDataCellRead", FileFault::kReadFails, kPictureRead + 100, InitGameData},
    {"GameDataStoneSeek", FileFault::kSeekFails, 2, InitGameData},
    {"GameDataStoneRead", FileFault::kReadFails, kPictureRead + kCellImagesBytes, InitGameData},
    {"DocumentationSeek", FileFault::kSeekFails, 0, CompareDocumentation},
    {"DocumentationFileRead", FileFault::kReadFails, 10, CompareDocumentation},
    {"DocumentationRegionRead", FileFault::kReadFails, kDocumentationBytes + 10,
     CompareDocumentation},
};

class ResourceReaderFaultTest : public FaultTest,
                                public testing::WithParamInterface<ReaderFault> {};

INSTANTIATE_TEST_SUITE_P(Readers, ResourceReaderFaultTest, testing::ValuesIn(kReaderFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ResourceReaderFaultTest, StopsWithTheRunTimeErrorReport) {
  const ReaderFault& fault = GetParam();
  // The comparison needs a velunor.doc; an intact one.
  Bytes documentation;
  for (uint32_t i = 0; i < kDocumentationBytes; ++i)
    documentation.push_back(
        static_cast<uint8_t>(255 - IntactResourceFile()[kDocumentationOffset + i]));
  WriteFileBytes("velunor.doc", documentation);
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        SetFileFaultForTests(fault.fault, fault.after);
        fault.reader();
      },
      testing::ExitedWithCode(100), "Runtime error 100");
  // The reader's own file is never harmed, nor the documentation it compared.
  EXPECT_EQ(ReadFileBytes(kResourceFileName), IntactResourceFile());
  EXPECT_EQ(ReadFileBytes("velunor.doc"), documentation);
}

// The documentation copy of the start-up checks reads and writes byte by byte. Its velunor.dat
// must carry the integrity record of this test program, or the program-file check before it
// ends the run first.
class DocumentationCopyFaultTest : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    const Bytes program = ReadFileBytes("/proc/self/exe");
    ASSERT_FALSE(program.empty());
    Bytes resource(IntactResourceFile().begin(),
                   IntactResourceFile().begin() + kIntegrityRecordOffset);
    const Bytes record = MakeIntegrityRecord(program);
    resource.insert(resource.end(), record.begin(), record.end());
    WriteFileBytes(kResourceFileName, resource);
    for (uint32_t i = 0; i < kDocumentationBytes; ++i)
      stored_.push_back(static_cast<uint8_t>(255 - resource[kDocumentationOffset + i]));
  }

  // velunor.doc after a copy that was cut short: a true beginning of the stored text.
  void ExpectBeginningOfTheDocumentation() {
    const Bytes written = ReadFileBytes("velunor.doc");
    EXPECT_GT(written.size(), 0u);
    EXPECT_LT(written.size(), stored_.size());
    EXPECT_TRUE(std::equal(written.begin(), written.end(), stored_.begin()));
  }

  Bytes stored_;
};

TEST_F(DocumentationCopyFaultTest, AFailedReadStopsTheCopyWithTheReport) {
  // The integrity record's 44 bytes are read first; the copy's 5001st byte fails.
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        SetFileFaultForTests(FileFault::kReadFails, kIntegrityRecordBytes + 5000);
        RunStartupChecks();
      },
      testing::ExitedWithCode(100), "Runtime error 100");
  ExpectBeginningOfTheDocumentation();
}

TEST_F(DocumentationCopyFaultTest, AFullDiskStopsTheCopyWithTheReport) {
  EXPECT_EXIT(
      {
        ConsoleToStandardError();
        SetFileFaultForTests(FileFault::kDiskFull, 5000);
        RunStartupChecks();
      },
      // The report on a line of its own, after the count of the bytes written.
      testing::ExitedWithCode(101), "\\( *5000 *\\)\nRuntime error 101");
  ExpectBeginningOfTheDocumentation();
}

}  // namespace
