// Puts new contents in place of a file of the game folder, so that a crash, a full disk or
// another copy of the game saving at the same moment never leaves it damaged or empty.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

// Writes the bytes to a temporary file of its own beside `name` (a fresh name, created
// exclusively, so nothing planted there is followed or overwritten), gives it the old file's
// mode and owner, flushes it and renames it over `name`. When the folder takes no new file,
// or the new one could not keep the old owner, `name` is rewritten in place instead; never
// when it has a second name (a hard link), which would change that other file too.
// Returns 0, or a DOS error number when `name` can be neither replaced nor written (the
// caller's "cannot create"). A failed write removes the temporary file and stops the program
// with runtime error 101; on a full disk an existing file is first rewritten in place, which
// needs no new space.
int FileReplace(const char* name, const void* data, size_t size);

// The same, and `before` receives the first `size` bytes of the file that the new one took the
// place of (nothing when there was none): exactly that file where the file system swaps two
// names in one step, else the file read just before the rename. A caller that finds there
// something other than what it read earlier knows that another copy saved in between.
int FileExchange(const char* name, const void* data, size_t size, std::vector<uint8_t>& before);

// A file written bit by bit under a temporary name beside `name` and put in its place whole,
// so that nobody ever finds it half-written. Should the program end before it is placed (a
// run-time error, a closed window), the part written takes the place, as a file written
// directly would have been left.
struct NewFile {
  DosFile file;
  std::string name, temporary;
};
// Returns 0 or a DOS error number; an existing `name` that is protected, a link or not a plain
// file is refused (5), as a create of it would be.
int NewFileCreate(NewFile& file, const char* name);
// Flushes and closes the file and renames it over `name`.
void NewFilePlace(NewFile& file);

// Removes what saves of `name` that were killed on the way left behind: its temporary files
// (`name`, a dot and six letters or digits), plain files only and never through a link, once
// they are older than the lock wait, so no save still running is robbed of its file. Called
// under the folder lock.
void RemoveLeftovers(const char* name);

// Copies of the program in one folder take turns with this lock around a read-merge-write of
// a shared file. Waits a few seconds at most for another copy (one that is stopped keeps it
// for ever), then goes on without it. Returns whether the lock is held; callers must stay
// correct without it, which is also the case on file systems without locks.
bool FolderLock();
void FolderUnlock();
