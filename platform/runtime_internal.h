// Inside the platform: the ending of the program as the backend and the window host take
// part in it.
#pragma once

// How the display ends, for ExitProgram: showEnd keeps the last screen until the player lets
// it go (not called after a close or a signal), close closes the display. Set by the backend
// at its start; until then the program ends without a display to close.
void SetDisplayEnd(void (*showEnd)(), void (*close)());
// From now on SIGINT, SIGTERM and SIGHUP (a closed terminal) end the program between two of
// its steps, with exit code 0 and the table saved: each rings the clock's alarm, and the
// backend's next call ends the program.
void CatchEndingSignals();
// Whether such a signal has come and waits to end the program.
bool ExitRequested();
// Ends the program if a signal has come; called by the backend between two steps, never
// inside a file operation.
void EndIfSignalled();
// Runs the emergency-exit hook once and ends with exit code 0 (window closed, SIGINT, SIGTERM).
[[noreturn]] void EmergencyExit();
