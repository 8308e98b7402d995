// Temporary folders that clean up after the tests. A folder made during a test is removed when
// that test passes; one made outside a test (the program's scratch folder, a suite's set-up)
// when the whole program passes. A failure keeps its folders and prints their paths, so the
// files of the failing run can be looked at.
#pragma once
#include <string>

// A fresh folder $TMPDIR/PREFIX-XXXXXX (empty when it cannot be made).
std::string MakeTestFolder(const std::string& prefix);

// Keeps a folder made by MakeTestFolder although its test passes, for a person to look at.
void KeepTestFolder(const std::string& path);

// Called once by main: watches every test's end.
void WatchTestFolders();
// Called by main after the tests: the program's own folders go, or stay when it failed.
void FinishTestFolders(bool passed);
