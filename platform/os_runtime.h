// The system's runtime services the platform needs beyond standard C++: POSIX in
// os_runtime_posix.cpp, Win32 in os_runtime_win32.cpp.
#pragma once
#include <ctime>
#include <string>

// Calls onEnd whenever the player or the system asks the program to end from outside: SIGINT,
// SIGTERM and SIGHUP (a closed terminal) on POSIX; Ctrl+C, Ctrl+Break, the console's close,
// log-off and shut-down on Windows. onEnd must only set what the program looks at later; on
// Windows it runs on a thread of its own, and the program is waited for while it ends.
void OsCatchEndRequests(void (*onEnd)());
bool OsLocalTime(std::time_t when, std::tm& local);
// An environment variable that holds a path, as UTF-8; empty when it is not set.
std::string OsEnvironmentPath(const char* name);
