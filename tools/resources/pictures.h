// The five full-screen pictures with their shared palette, in the resource file's format.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/resource_regions.h"

// 5 records of 64774 bytes: 768-byte palette, then the 64006-byte screen image.
std::vector<uint8_t> BuildPictureRecords();

// Writes the records as picture1.png to picture5.png into the folder (which must exist), for a
// person to look at; returns false if a file cannot be written.
bool WritePicturePreviews(const std::vector<uint8_t>& records, const std::string& folder);
