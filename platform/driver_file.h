// velunor.bgi: the graphics driver file that initgraph loads from the current directory.
#pragma once
#include <cstdint>
#include <vector>

// The bytes of a valid driver file, written by the resource builder.
std::vector<uint8_t> MakeDriverFile();
// Whether the bytes are a valid driver file offering mode 0 (320 x 200, 256 colours).
bool DriverFileValid(const std::vector<uint8_t>& bytes);
