// Which backend runs (the window host or the headless host) and the input script. The clock
// calls in after every advance; the fast path is one comparison with the next time anything is
// due.
#include "platform/backend.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/clock_alarm.h"
#include "platform/headless_host.h"
#include "platform/key_recorder.h"
#include "platform/keyboard.h"
#include "platform/keyboard_internal.h"
#include "platform/runtime_internal.h"
#include "platform/screen_shot.h"
#include "platform/window_host.h"

namespace {
constexpr uint64_t kWindowWaitStep = 1'000;  // a key wait that cannot sleep steps 1 ms

VideoMode videoMode = VideoMode::kHeadless;
bool windowOpen = false;
InputScript script;
size_t nextEvent = 0;
uint64_t scriptEnd = 0;
uint64_t hostDue = kNever;
uint64_t nextDue = kNever;

uint64_t ScriptDue() {
  return nextEvent < script.events.size() ? script.events[nextEvent].at : kNever;
}

// A signal between the test and the store must not be lost: test again after it.
void ArmAlarm() {
  SetClockAlarm(nextDue);
  if (ExitRequested()) SetClockAlarm(0);
}

void Recompute() {
  nextDue = ScriptDue();
  if (!windowOpen && HeadlessRunEnd(scriptEnd) < nextDue) nextDue = HeadlessRunEnd(scriptEnd);
  if (hostDue < nextDue) nextDue = hostDue;
  ArmAlarm();
}

void FireDue(uint64_t now) {
  while (nextEvent < script.events.size() && script.events[nextEvent].at <= now) {
    const ScriptEvent& event = script.events[nextEvent++];
    for (const ScriptKey& key : event.keys) {
      PushKeystroke(key.character, key.scan);
      RecordKeystroke(event.at, key);
    }
    if (!event.shot.empty()) {
      RecordShot(event.at, event.shot);
      if (!SaveScreenShot(event.shot))
        std::fprintf(stderr, "velunor: cannot write %s\n", event.shot.c_str());
    }
  }
  if (!windowOpen && now >= HeadlessRunEnd(scriptEnd)) HeadlessScriptEnded();
  if (windowOpen && now >= hostDue) hostDue = WindowHostService(now, ScriptDue());
  Recompute();
}

// Called by the clock after every advance that reaches its alarm. A signal ends the program
// between two steps of it, never inside a file operation.
void ClockAdvanced(uint64_t now) {
  EndIfSignalled();
  if (now >= nextDue)
    FireDue(now);
  else
    ArmAlarm();
}

// ReadKey's wait while the buffer is empty: advances the clock until a key may be there.
void WaitForKey() {
  const uint64_t now = ProgramMicros();
  EndIfSignalled();
  if (windowOpen) {
    // Real keys come with real time: the host sleeps until one comes, and the clock follows.
    uint64_t reached = WindowHostWaitForKey(now, ScriptDue(), ScriptDue());
    if (reached <= now) reached = now + kWindowWaitStep;
    AdvanceMicros(reached - now);
    return;
  }
  HeadlessWaitForKey(now, ScriptDue(), scriptEnd);
}

// A run of polls in the window: the host sleeps through their real time until a key comes.
uint64_t PollWait(uint64_t now, uint64_t end) {
  EndIfSignalled();
  return std::max(WindowHostWaitForKey(now, end, ScriptDue()), now);
}

// The program has ended by itself: the window keeps its last screen until the player lets it
// go. Headless, at once.
void ShowEnd() {
  if (windowOpen && !ExitRequested()) WindowHostShowEnd(ProgramMicros());
}

void Close() {
  if (windowOpen) WindowHostClose();
  windowOpen = false;
  SetPollWait(nullptr);
  RecorderClose();
}
}  // namespace

bool BackendGraphicsAvailable() {
  return videoMode == VideoMode::kHeadless || windowOpen;
}

void StartBackend(VideoMode mode, const InputScript& input, bool endsByItself) {
  videoMode = mode;
  script = input;
  nextEvent = 0;
  scriptEnd = input.end;
  HeadlessHostStart(endsByItself && mode == VideoMode::kHeadless);
  windowOpen = false;
  hostDue = kNever;
  SetClockAlarmHandler(ClockAdvanced);
  SetKeyWait(WaitForKey);
  SetDisplayEnd(ShowEnd, Close);
  // Before the window opens: once it shows, a player may end the program, and a signal must
  // then end it as designed, with exit code 0.
  CatchEndingSignals();
  if (mode == VideoMode::kWindow) {
    windowOpen = WindowHostOpen();
    if (windowOpen) hostDue = 0;
  }
  SetPollWait(windowOpen ? PollWait : nullptr);
  Recompute();
}

void ReplaceScriptForTests(const InputScript& input, uint64_t start) {
  script = input;
  for (ScriptEvent& event : script.events) event.at += start;
  nextEvent = 0;
  scriptEnd = input.end + start;
  Recompute();
}
