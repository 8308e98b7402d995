// The five full-screen pictures with their shared palette, in the resource file's format.
#pragma once
#include <cstdint>
#include <vector>

// 5 records of 64774 bytes: 768-byte palette, then the 64006-byte screen image.
std::vector<uint8_t> BuildPictureRecords();
