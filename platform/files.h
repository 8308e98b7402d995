// DOS-like file services on the current directory.
// Open and create report failure by result; every other failure stops the program with
// "Runtime error N" and exit code N (2 not found, 3 path not found, 5 access denied,
// 100 read past the end, 101 write error, 103 file not open).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kDosWriteError = 101;

struct DosFile {
  int handle = -1;
};

// Opens an existing file for read and write. A file without write permission counts as
// write-protected (also for root) and does not open. Returns 0 or the DOS error number.
int FileOpenExisting(DosFile& file, const char* name);
// Opens an existing file for reading only (the resource file). Returns 0 or the error.
int FileOpenRead(DosFile& file, const char* name);
// Creates or truncates a file for writing. Returns 0 or the DOS error number.
int FileCreate(DosFile& file, const char* name);
// Reads up to count bytes; a short read at the end of the file is accepted.
size_t FileReadBlock(DosFile& file, void* buffer, size_t count);
// Reads exactly count bytes; a short read stops the program (error 100).
void FileReadExact(DosFile& file, void* buffer, size_t count);
void FileWrite(DosFile& file, const void* buffer, size_t count);
// The same without the stop: false with errno set when not every byte reached the file.
bool FileWriteAll(DosFile& file, const void* buffer, size_t count);
void FileSeek(DosFile& file, uint32_t offset);
uint64_t FileSize(DosFile& file);
void FileClose(DosFile& file);
// Makes the file's contents durable on disk (for the replace-when-complete save).
void FileFlush(DosFile& file);
void FileErase(const char* name);
// Erases `name` only while it is still the file open as `file`: another copy of the program
// may have put a new file of that name in place meanwhile, and that one stays. A name that is
// gone already is no error.
void FileEraseIfSame(DosFile& file, const char* name);
void FileRename(const char* from, const char* to);
