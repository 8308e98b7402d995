// Screenshots for input scripts and tests. A .png in graphics mode is the 320 x 200 screen,
// 8-bit indexed, its palette the colour registers with each 6-bit value v written as
// v * 4 + v div 16; in text mode it is the 640 x 400 text page in the 16 text colours.
// A .txt is the text page as 25 lines of UTF-8, each without its trailing blanks.
#pragma once
#include <string>

// Returns false when the file cannot be written.
bool SaveScreenShot(const std::string& path);
