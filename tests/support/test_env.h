// Helpers shared by the test programs.
#pragma once
#include <string>

// The built game folder (velunor, velunor.dat, velunor.bgi).
std::string GameDir();
// Creates a fresh scratch folder with copies of the game files and makes it current.
std::string EnterScratchGameFolder();
// The documentation as the built velunor.dat stores it, decoded: the velunor.doc that the
// start-up writes. Shorter when velunor.dat is cut.
std::string StoredDocumentation();
