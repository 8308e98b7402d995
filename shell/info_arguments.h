// The two arguments a Linux user tries first. main() asks before anything else runs: no
// platform, no check list, no file in the current folder.
#pragma once

// When argv[1] is exactly "--help" or "--version", prints the usage text or "velunor 1.0.0"
// to standard output and returns true; the caller then ends with exit code 0. Any other
// command line returns false and prints nothing: it keeps the start-up rules, where unknown
// arguments are ignored.
bool HandleInfoArguments(int argc, char** argv);

// What the two arguments print, for the tests.
const char* UsageText();
const char* VersionText();
