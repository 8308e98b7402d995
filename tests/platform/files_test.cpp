#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {
void MakeFile(const char* name, const std::string& contents, mode_t mode = 0644) {
  // The temporary stream is closed at the end of this statement, so the contents are written
  // before chmod takes the write permission away.
  std::ofstream(name, std::ios::binary) << contents;
  chmod(name, mode);
}

TEST(FilesTest, OpenReportsDosErrors) {
  DosFile file;
  // 2 means no such file, 3 no such folder and 5 access denied.
  EXPECT_EQ(FileOpenExisting(file, "nowhere.his"), 2);
  EXPECT_EQ(FileOpenExisting(file, "no-such-folder/x.his"), 3);
  EXPECT_EQ(file.handle, -1);
  // Without write permission a file is write-protected, for root as well.
  MakeFile("locked.his", "data", 0444);
  EXPECT_EQ(FileOpenExisting(file, "locked.his"), 5);
  EXPECT_EQ(FileCreate(file, "locked.his"), 5);
  ASSERT_EQ(FileOpenRead(file, "locked.his"), 0);
  char buffer[8] = {};
  // Asks for 8 bytes and gets the 4 there are. The zeroed buffer supplies the terminator that the
  // string comparison needs.
  EXPECT_EQ(FileReadBlock(file, buffer, sizeof buffer), 4u);  // a short read is accepted
  EXPECT_STREQ(buffer, "data");
  FileClose(file);
}

TEST(FilesTest, WrittenBytesReadBackAtTheirOffsets) {
  DosFile file;
  ASSERT_EQ(FileCreate(file, "new.bin"), 0);
  FileWrite(file, "0123456789", 10);
  // Writing left the position at 10, the end of the file; from offset 4 the next four bytes are
  // "4567".
  FileSeek(file, 4);
  char four[4];
  FileReadExact(file, four, 4);
  EXPECT_EQ(std::string(four, 4), "4567");
  EXPECT_EQ(FileSize(file), 10u);
  FileClose(file);
  FileErase("new.bin");
  EXPECT_EQ(FileOpenRead(file, "new.bin"), 2);
}

TEST(FilesTest, FailedOperationsStopWithRuntimeError) {
  MakeFile("short.bin", "abc");
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the console's mirror, where the death test can see it
        DosFile file;
        FileOpenRead(file, "short.bin");
        char buffer[10];
        FileReadExact(file, buffer, sizeof buffer);
      },
      testing::ExitedWithCode(100), "Runtime error 100");
  EXPECT_EXIT(
      {
        DosFile file;
        FileClose(file);
      },
      testing::ExitedWithCode(103), "");
  EXPECT_EXIT(FileErase("nowhere.bin"), testing::ExitedWithCode(2), "");
  MakeFile("locked.bin", "x", 0444);
  EXPECT_EXIT(FileErase("locked.bin"), testing::ExitedWithCode(5), "");
  EXPECT_EXIT(
      {
        DosFile file;
        FileOpenRead(file, "short.bin");
        FileWrite(file, "x", 1);  // opened for reading only
      },
      testing::ExitedWithCode(101), "");
}

// A file compared while open goes only while the name is still that file: one put in its place
// meanwhile (by another copy of the program) stays, and a name already gone is no error.
TEST(FilesTest, EraseIfSameLeavesAFileThatTookThePlace) {
  DosFile file;
  MakeFile("manual.doc", "old");
  ASSERT_EQ(FileOpenExisting(file, "manual.doc"), 0);
  MakeFile("manual.new", "new");
  ASSERT_EQ(rename("manual.new", "manual.doc"), 0);
  FileEraseIfSame(file, "manual.doc");
  FileClose(file);
  std::ifstream in("manual.doc");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");

  ASSERT_EQ(FileOpenExisting(file, "manual.doc"), 0);
  FileEraseIfSame(file, "manual.doc");
  EXPECT_EQ(access("manual.doc", F_OK), -1);
  FileEraseIfSame(file, "manual.doc");
  FileClose(file);
}
}  // namespace
