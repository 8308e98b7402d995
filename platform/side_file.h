// The files the program writes only when asked: the key record, the frame log and the shots.
#pragma once
#include <cstdio>
#include <string>

// Opens the file for writing, created or emptied, as a stream. Refused (nullptr with the
// reason in `why`) when it is one of the game's own files (velunor.his, .dat, .bgi, .doc or the
// program, under any name or link), a symbolic link, or not a plain file: a pipe or device
// is refused at once, never waited on.
FILE* OpenSideFile(const std::string& path, std::string& why);
