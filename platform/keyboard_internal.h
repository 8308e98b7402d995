// Inside the platform: how ReadKey and the polls wait while the buffer is empty.
#pragma once
#include <cstdint>

// Called by ReadKey until a key is there: the backend sets its wait, which advances the clock
// until a key may have come, at its start. Before that nothing could bring a key, and ReadKey
// on an empty buffer aborts.
void SetKeyWait(void (*wait)());
// How a run of polls sleeps (the window): until a key may have come or program time end is
// reached in real time, whichever first. Returns the program time before which no key comes
// (that of the key, or the time real time reached), not before now. None: the polls are counted
// at once up to the clock's alarm.
void SetPollWait(uint64_t (*wait)(uint64_t now, uint64_t end));
