// Whole files the program reads when asked (the input script) or needs (the driver file).
#pragma once
#include <cstddef>
#include <string>

// Reads a plain file of at most `limit` bytes. Opened without waiting, so a pipe, a device or
// a folder is refused at once. False with the reason in `why` ("it is a folder", ...).
bool ReadBoundedFile(const std::string& path, size_t limit, std::string& bytes, std::string& why);
