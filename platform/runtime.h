// Ending the program. Called by the run sequence, the fatal error and the file services.
#pragma once

// Closes the display backend and ends the process with the exit code.
[[noreturn]] void ExitProgram(int code);
// Writes "Runtime error N" on the console and ends with exit code N.
[[noreturn]] void RunTimeError(int code);
// Called once when the window is closed or SIGINT/SIGTERM arrives, before the program ends
// with exit code 0: the game hangs its save here.
void SetEmergencyExitHook(void (*hook)());
// Runs the emergency-exit hook and keeps it for later: the browser tab is hidden or left and
// may never run the program again, or come back and go on.
void SaveBeforeLeaving();
