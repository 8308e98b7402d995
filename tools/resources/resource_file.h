// Putting velunor.dat together from its sources, region by region.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The whole file: pictures, stone shapes, cell images, logo, the documentation (complemented)
// and the integrity record of the program file. Throws SourceError for a bad source.
std::vector<uint8_t> BuildResourceFile(const std::string& assetsDir,
                                       const std::vector<uint8_t>& programFile);
