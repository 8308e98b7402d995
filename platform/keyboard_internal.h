// Inside the platform: how ReadKey waits while the buffer is empty.
#pragma once

// Called by ReadKey until a key is there: the backend sets its wait, which advances the clock
// until a key may have come, at its start. Before that nothing could bring a key, and ReadKey
// on an empty buffer aborts.
void SetKeyWait(void (*wait)());
