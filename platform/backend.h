// The narrow seam between the platform services and the display backends (headless or the
// SDL2 window). The services call these; only backend.cpp knows which backend runs.
#pragma once
#include <cstdint>

enum class VideoMode { kHeadless, kWindow };

VideoMode ActiveVideoMode();
// Called by the clock after every advance: fires scripted and real keys that are due, and in
// the window lets real time catch up with the program clock.
void BackendClockAdvanced(uint64_t now);
// Called by ReadKey while the buffer is empty: advances the clock until a key may be there.
void BackendWaitForKey();
// Whether the display can show the graphics mode (initgraph asks).
bool BackendGraphicsAvailable();
// The program has ended by itself: the window keeps its last screen until the player lets it
// go. Headless, at once. Called once by ExitProgram, never after a close or a signal.
void BackendShowEnd();
// Closes the display; called once by ExitProgram.
void BackendClose();
// Whether SIGINT or SIGTERM has come and waits for the next clock advance to end the program.
bool ExitRequested();
// Runs the emergency-exit hook once and ends with exit code 0 (window closed, SIGINT, SIGTERM).
[[noreturn]] void EmergencyExit();
