// Start of the platform layer: reads VELUNOR_VIDEO, VELUNOR_INPUT, VELUNOR_SEED and
// VELUNOR_RECORD, checks the input script (a bad one ends the program with exit code 2)
// and opens the display backend in text mode. Called first by main.
#pragma once

void PlatformInit(int argc, char** argv);
int ArgumentCount();              // without the program name
const char* Argument(int index);  // 1-based
// For unit tests: a headless platform with no script; keys are pushed by the test.
void PlatformInitHeadlessForTests();
// For unit tests: load input script text now, its time 0 being the current program time;
// returns an empty string or the error message ("line N: ..."). Its commands fire as the
// clock reaches them; a headless test run never ends by itself.
const char* LoadInputScriptForTests(const char* text);
