// The window backend as the platform services see it: the SDL2 window library behind plain
// calls. Only backend.cpp uses these (the tests also use the screenshot's file name).
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

// Opens the window in text mode; false (with the reason on standard error) when there is no
// display.
bool WindowHostOpen();
// Called when the clock reaches the time the host asked for last: pumps events, delivers
// keys that are due, presents a changed screen and sleeps while the program is ahead of real
// time. scriptDue: the program time of the input script's next step (~0 for none), which ends a
// pause. Returns the program time at which it wants to be called again.
uint64_t WindowHostService(uint64_t now, uint64_t scriptDue);
// The program waits for a key and does nothing else meanwhile (a menu, a dialog, a stone that
// falls on its own): the host sleeps through real time until a key comes, a held key repeats,
// the screen changes on its own (the text cursor), the input script's next step (scriptDue, ~0
// for none, which also ends a pause) or the program time `until` is reached, presenting frames
// as they fall due. Returns the program time to go on at: that of the key, or the time real
// time reached.
uint64_t WindowHostWaitForKey(uint64_t now, uint64_t until, uint64_t scriptDue);
// The program has ended (the closing line, a fatal error, a run-time error): the window keeps
// showing the last screen, titled as ended and closed by a key, until a key, the close button or a
// signal, as the DOS screen kept the last text after the program. now: the program time of the end.
void WindowHostShowEnd(uint64_t now);
// Closes the window.
void WindowHostClose();

// The name of a screenshot taken at the given time by the screenshot key, in the current
// folder: velunor-YYYYMMDD-HHMMSS.png in local time, with -2, -3, ... added when shots of the
// same second are already there.
std::string ScreenshotFileName(std::time_t when);
