// The window host: real time follows the program clock, real keys enter the keyboard buffer
// at whole milliseconds of program time, and the screen is shown when it changed.
//
// The program clock runs ahead of real time while the game polls or delays; whenever it is
// ahead by more than a few milliseconds the host sleeps (in the window system's event wait,
// so a key press wakes it) until real time has caught up. A program that falls far behind
// (a stalled desktop, the Pause key) is not made to race: the clocks are set level again.
#include "platform/window_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/input_script.h"
#include "platform/key_recorder.h"
#include "platform/keyboard.h"
#include "platform/os_files.h"
#include "platform/os_runtime.h"
#include "platform/png_file.h"
#include "platform/runtime_internal.h"
#include "platform/screen_shot.h"
#include "platform/side_file.h"
#include "platform/text_page.h"
#include "platform/text_page_internal.h"
#include "platform/text_render.h"
#include "platform/window/window_system.h"

namespace {
constexpr uint64_t kServiceEvery = 1000;  // program microseconds between two services
// Sleep once the program is a display frame ahead: it then sleeps about 60 times a second,
// each wake-up costing the window system's calls, and a frame's changes are shown together.
constexpr int64_t kSleepWhenAhead = 16000;
constexpr int64_t kMaxBehind = 100000;  // further behind real time is forgiven
constexpr int64_t kLongestNap = 20000;  // wake at least this often while sleeping
constexpr int64_t kPumpEvery = 5000;    // real microseconds between two event pumps
// A sleep that brought no events leaves them unasked; the window system's own business (a new
// controller) is still seen this often.
constexpr int64_t kQuietPumpEvery = 100000;
constexpr uint64_t kRepeatDelay = 500000;  // the BIOS typematic: 500 ms, then
constexpr uint64_t kRepeatEvery = 92000;   // about 10.9 keys a second
// The VGA blinks the cursor every 8 and blinking characters every 16 frames of 70 Hz.
constexpr uint64_t kCursorPhase = 8 * 1000000 / 70;
constexpr uint64_t kBlinkPhase = 16 * 1000000 / 70;

struct PendingKey {
  uint64_t at;
  ScriptKey key;
};

struct HeldKey {
  bool active = false;
  int keyId = 0;
  bool awaitingText = false;
  ScriptKey key{};
  uint64_t nextAt = 0;
};

constexpr const char* kTitle = "VELUNOR";

int64_t bias = 0;  // the real time at which program time 0 lies, in microseconds
int64_t frameMicros = 16667;
int64_t lastPresent = -1000000;
// A key went into the buffer at an earlier program time than this: the first frame after it
// goes out at once, inside the display's frame if need be, so that the moved stone does not
// wait for the next one. kNoKeyToAnswer: none.
constexpr uint64_t kNoKeyToAnswer = ~uint64_t{0};
constexpr uint64_t kNoScriptStep = ~uint64_t{0};
uint64_t answerKeyFrom = kNoKeyToAnswer;
int64_t lastPump = -1000000;
// The last moment the events were known: a pump, or a sleep that ended with none come.
int64_t lastLook = -1000000;
bool inService = false;
bool redrawWanted = true;
std::deque<PendingKey> pending;
HeldKey held;
// The next text belongs to a key already answered (the desktop's repeat of a held key, the key
// that ended a pause): it is no new keystroke.
bool dropText = false;
// VELUNOR_FRAME_LOG, for the benchmarks: every frame shown, every real key press and every end
// of a sleep, with the real time (the monotonic clock) and the program time, in microseconds.
FILE* frameLog = nullptr;

// What the last frame showed, to tell whether the screen changed.
struct Shown {
  bool graphics = false;
  uint64_t generation = ~uint64_t{0};
  uint8_t page[kTextPageBytes] = {};
  int column = 0, row = 0, cursorStart = 0, cursorEnd = 0;
  bool cursorOn = false, blinkOn = false;
} shown;
std::vector<uint8_t> textPixels(kTextPixelWidth* kTextPixelHeight);

int64_t RealMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

uint64_t NextMillisecond(uint64_t now) {
  return (now / 1000 + 1) * 1000;
}

void Deliver(uint64_t at, ScriptKey key) {
  PushKeystroke(key.character, key.scan);
  RecordKeystroke(at, key);
}

void Schedule(uint64_t at, ScriptKey key) {
  pending.push_back({at, key});
}

void Press(uint64_t now, const WindowEvent& event) {
  if (frameLog)
    std::fprintf(frameLog, "key %lld %llu\n", static_cast<long long>(RealMicros()),
                 static_cast<unsigned long long>(now));
  held = {};
  held.active = true;
  held.keyId = event.keyId;
  const uint64_t at = NextMillisecond(now);
  if (event.givesText) {
    held.awaitingText = true;
    held.nextAt = ~uint64_t{0};
    return;
  }
  held.key = {event.character, event.scan};
  held.nextAt = at + kRepeatDelay;
  Schedule(at, held.key);
}

// Typed text in the desktop's layout becomes code page 437 characters; a character the code
// page lacks is dropped. The text of a fresh key press repeats while the key is held; text that
// comes without a key of its own (an input method, compose, a virtual keyboard) is typed once.
// Text of a key already answered is dropped (the repeat is ours).
void Type(uint64_t now, const std::string& text) {
  const bool keyless = !held.active || !held.awaitingText;
  if (keyless && dropText) {
    dropText = false;
    return;
  }
  if (!keyless) held.awaitingText = false;
  const uint64_t at = NextMillisecond(now);
  const std::string code = Cp437(text);
  bool first = true;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '?' && text.find('?') == std::string::npos) continue;
    const ScriptKey key{static_cast<uint8_t>(code[i]), 0};
    if (first && !keyless) {
      held.key = key;
      held.nextAt = at + kRepeatDelay;
    }
    first = false;
    Schedule(at, key);
  }
  if (first && !keyless) held.active = false;
}

bool BlinkingText() {
  for (int i = 1; i < kTextPageBytes; i += 2)
    if (TextPage()[i] & 0x80) return true;
  return false;
}

// A shown text page with a visible cursor or blinking characters changes in time alone.
bool TextChangesByItself() {
  return !ShowingGraphics() && (CursorVisible() || BlinkingText());
}

bool NeedsFrame(uint64_t now) {
  if (redrawWanted || ShowingGraphics() != shown.graphics) return true;
  if (ShowingGraphics()) return DisplayGeneration() != shown.generation;
  const bool cursorOn = CursorVisible() && (now / kCursorPhase) % 2 == 0;
  const bool blinkOn = (now / kBlinkPhase) % 2 == 0;
  const bool blinking = blinkOn != shown.blinkOn && BlinkingText();
  return std::memcmp(shown.page, TextPage(), kTextPageBytes) != 0 || cursorOn != shown.cursorOn ||
         blinking ||
         (cursorOn &&
          (TextWhereX() != shown.column || TextWhereY() != shown.row ||
           CursorStartLine() != shown.cursorStart || CursorEndLine() != shown.cursorEnd));
}

void Present(uint64_t now) {
  uint8_t rgb[768] = {};
  shown.graphics = ShowingGraphics();
  shown.generation = DisplayGeneration();
  if (shown.graphics) {
    const uint8_t* registers = ColourRegisters();
    for (int i = 0; i < 768; ++i) rgb[i] = WidenColourRegister(registers[i]);
    const ScreenArea drawn = TakeDrawnArea();
    WindowPresent(
        {Framebuffer(), kScreenWidth, kScreenHeight, rgb, drawn.top, drawn.bottom, redrawWanted});
  } else {
    shown.cursorOn = CursorVisible() && (now / kCursorPhase) % 2 == 0;
    shown.blinkOn = (now / kBlinkPhase) % 2 == 0;
    std::memcpy(shown.page, TextPage(), kTextPageBytes);
    shown.column = TextWhereX(), shown.row = TextWhereY();
    shown.cursorStart = CursorStartLine(), shown.cursorEnd = CursorEndLine();
    RenderTextPage(shown.page, shown.blinkOn, textPixels.data());
    if (shown.cursorOn)
      RenderTextCursor(shown.page, shown.column, shown.row, shown.cursorStart, shown.cursorEnd,
                       textPixels.data());
    for (int i = 0; i < 16; ++i)
      for (int c = 0; c < 3; ++c) rgb[3 * i + c] = kTextColoursRgb[i][c];
    WindowPresent({textPixels.data(), kTextPixelWidth, kTextPixelHeight, rgb, 0,
                   kTextPixelHeight - 1, redrawWanted});
  }
  redrawWanted = false;
  answerKeyFrom = kNoKeyToAnswer;
  lastPresent = RealMicros();
  if (frameLog)
    std::fprintf(frameLog, "frame %lld %llu %c\n", static_cast<long long>(lastPresent),
                 static_cast<unsigned long long>(now), shown.graphics ? 'g' : 't');
}

// Ctrl+F12: the screen as it is now, written as the script's `shot` writes it.
// The whole path is told: the game folder of the installed game is a hidden one.
void TakeScreenshot() {
  const std::string name = ScreenshotFileName(std::time(nullptr));
  const std::string folder = OsCurrentFolder();
  const std::string path = folder.empty() ? name : folder + kOsPathSeparator + name;
  if (SaveScreenShot(name))
    std::fprintf(stderr, "velunor: screen saved as %s\n", path.c_str());
  else
    std::fprintf(stderr, "velunor: cannot write %s\n", path.c_str());
}

void PresentIfDue(uint64_t now) {
  if ((now >= answerKeyFrom || RealMicros() - lastPresent >= frameMicros) && NeedsFrame(now))
    Present(now);
}

// What a halted program (paused, or ended and showing its last page) still answers.
void AnswerWhileHalted(const WindowEvent& event) {
  if (event.kind == WindowEvent::kRedraw) redrawWanted = true;
  if (event.kind == WindowEvent::kScreenshot) TakeScreenshot();
}

// The Pause key halts the program, as the BIOS did, until another key is pressed; that key
// is swallowed. Program time stands still meanwhile. A window that loses the focus halts the
// same way, so a game does not run on behind another window.
// The input script plays the part of the keyboard: when real time reaches the moment its next
// step (at program time scriptDue) would have come, that ends the pause too, so a scripted run
// never waits in it for good. The step itself is not swallowed but comes at its own program
// time, so the run stays the one the script describes.
void Pause(uint64_t now, uint64_t scriptDue) {
  WindowSetTitle("VELUNOR - Pause");
  struct Retitle {
    ~Retitle() { WindowSetTitle(kTitle); }
  } retitle;
  const int64_t scriptAt = scriptDue == kNoScriptStep ? std::numeric_limits<int64_t>::max()
                                                      : bias + static_cast<int64_t>(scriptDue);
  while (!ExitRequested()) {
    if (RealMicros() >= scriptAt) break;
    WindowWaitEvent(std::min<int64_t>(100000, scriptAt - RealMicros()));
    WindowEvent event;
    while (WindowPollEvent(event)) {
      if (event.kind == WindowEvent::kQuit) EmergencyExit();
      AnswerWhileHalted(event);
      if (event.kind == WindowEvent::kKeyDown) {
        bias = RealMicros() - static_cast<int64_t>(now);
        held = {};
        dropText = event.givesText;
        return;
      }
    }
    PresentIfDue(now);
  }
  bias = RealMicros() - static_cast<int64_t>(now);
  held = {};
}

void Pump(uint64_t now, uint64_t scriptDue) {
  lastPump = lastLook = RealMicros();
  WindowEvent event;
  while (WindowPollEvent(event)) {
    switch (event.kind) {
      case WindowEvent::kQuit:
        EmergencyExit();
      case WindowEvent::kRedraw:
        redrawWanted = true;
        break;
      case WindowEvent::kKeyDown:
        dropText = false;
        Press(now, event);
        break;
      case WindowEvent::kKeyRepeat:
        dropText = true;
        break;
      case WindowEvent::kKeyUp:
        dropText = false;
        if (held.active && held.keyId == event.keyId) held.active = false;
        break;
      case WindowEvent::kText:
        Type(now, event.text);
        break;
      case WindowEvent::kPause:
      case WindowEvent::kFocusLost:
        Pause(now, scriptDue);
        break;
      case WindowEvent::kScreenshot:
        TakeScreenshot();
        break;
      default:
        break;
    }
  }
}

// True when a key went into the buffer.
bool DeliverDue(uint64_t now) {
  bool delivered = false;
  while (!pending.empty() && pending.front().at <= now) {
    Deliver(pending.front().at, pending.front().key);
    pending.pop_front();
    delivered = true;
  }
  // A repeat only for a moment at which the key was seen still held: the program may run far
  // ahead of real time (a long delay), and the key's release may still be on its way.
  while (held.active && !held.awaitingText && held.nextAt <= now &&
         bias + static_cast<int64_t>(held.nextAt) <= lastLook) {
    Deliver(held.nextAt, held.key);
    held.nextAt += kRepeatEvery;
    delivered = true;
  }
  // The program reads the keys only after this service: the frame that answers them is later.
  if (delivered) answerKeyFrom = std::min(answerKeyFrom, now + 1);
  return delivered;
}

// How far program time `at` is ahead of real time (negative: behind).
int64_t AheadOfReal(uint64_t at) {
  return bias + static_cast<int64_t>(at) - RealMicros();
}

// How far program time now is ahead of real time. Far behind, the clocks are set level first:
// the program is not made to race through the time it lost.
int64_t Ahead(uint64_t now) {
  const int64_t ahead = AheadOfReal(now);
  if (ahead >= -kMaxBehind) return ahead;
  bias -= ahead;
  return 0;
}

// Real time has caught up with program time `at`: the pair tells the drift of the two clocks.
void LogSync(uint64_t at) {
  if (frameLog)
    std::fprintf(frameLog, "sync %lld %llu\n", static_cast<long long>(RealMicros()),
                 static_cast<unsigned long long>(at));
}

// The program time that real time has reached, not before now.
uint64_t ProgramTimeReached(uint64_t now) {
  return std::max<uint64_t>(now, static_cast<uint64_t>(std::max<int64_t>(RealMicros() - bias, 0)));
}

// Sleeps for nap microseconds at most, a changed screen (as at program time shownAt) only until
// its frame is due. True when the events are to be fetched now: the sleep brought some, or the
// window system's own business is due.
bool Nap(uint64_t shownAt, int64_t nap) {
  if (NeedsFrame(shownAt))
    nap = std::clamp<int64_t>(lastPresent + frameMicros - RealMicros(), 0, nap);
  if (WindowWaitEvent(nap) || RealMicros() - lastPump >= kQuietPumpEvery) return true;
  lastLook = RealMicros();
  return false;
}

// VELUNOR_WINDOW_SCALE: the first size as a whole multiple of 320 x 240; VELUNOR_FULLSCREEN:
// anything but empty or 0 starts in full screen; VELUNOR_SCALER: sharp (the default) or
// nearest. The window keeps nothing on disk.
WindowSettings SettingsFromEnvironment() {
  WindowSettings settings;
  if (const char* scale = std::getenv("VELUNOR_WINDOW_SCALE"); scale && *scale) {
    char* end = nullptr;
    const long value = std::strtol(scale, &end, 10);
    if (*end == '\0' && value >= 1 && value <= 10 && scale[0] >= '0' && scale[0] <= '9')
      settings.scale = static_cast<int>(value);
    else
      std::fprintf(stderr,
                   "velunor: VELUNOR_WINDOW_SCALE must be a whole number from 1 to 10, not "
                   "\"%s\"; the window takes its usual size\n",
                   scale);
  }
  if (const char* scaler = std::getenv("VELUNOR_SCALER"); scaler && *scaler) {
    if (std::strcmp(scaler, "nearest") == 0)
      settings.sharp = false;
    else if (std::strcmp(scaler, "sharp") != 0)
      std::fprintf(stderr,
                   "velunor: VELUNOR_SCALER must be sharp or nearest, not \"%s\"; the window "
                   "scales sharp\n",
                   scaler);
  }
  const char* fullscreen = std::getenv("VELUNOR_FULLSCREEN");
  settings.fullscreen = fullscreen && *fullscreen && std::strcmp(fullscreen, "0") != 0;
  return settings;
}
}  // namespace

std::string ScreenshotFileName(std::time_t when) {
  std::tm local{};
  OsLocalTime(when, local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "velunor-%Y%m%d-%H%M%S", &local);
  std::string name = std::string(stamp) + ".png";
  // A dangling link counts as taken: the shot never goes where a planted link points.
  OsFileInfo taken;
  for (int n = 2; OsPathInfo(name.c_str(), taken, false); ++n)
    name = std::string(stamp) + "-" + std::to_string(n) + ".png";
  return name;
}

bool WindowHostOpen() {
  std::string error;
  if (!WindowOpen(kTitle, SettingsFromEnvironment(), error)) {
    std::fprintf(stderr, "velunor: no window: %s\n", error.c_str());
    return false;
  }
  if (const std::string path = OsEnvironmentPath("VELUNOR_FRAME_LOG"); !path.empty()) {
    std::string why;
    frameLog = OpenSideFile(path, why);
    if (frameLog)
      setvbuf(frameLog, nullptr, _IOLBF, 0);
    else
      std::fprintf(stderr, "velunor: cannot write the frame log %s: %s\n", path.c_str(),
                   why.c_str());
  }
  // A lost display ends the program as a closed window does: the table is saved.
  WindowOnDisplayLost(EmergencyExit);
  frameMicros = 1000000 / WindowRefreshRate();
  bias = RealMicros();
  redrawWanted = true;
  return true;
}

uint64_t WindowHostService(uint64_t now, uint64_t scriptDue) {
  if (inService) return now + kServiceEvery;
  inService = true;
  // Asking the window system for events costs system calls: not more often than needed.
  if (RealMicros() - lastLook >= kPumpEvery) Pump(now, scriptDue);
  // A key just delivered is answered before any sleep: the game reads it, moves and draws,
  // and the next service shows the frame. A key pressed during a sleep ends the sleep, so a
  // key reaches the screen within a millisecond or two of program time.
  const bool delivered = DeliverDue(now);
  PresentIfDue(now);
  int64_t ahead = Ahead(now);
  // Only a key the program is about to see is answered at once; one delivered at the end of a
  // long delay waits for the delay's real time like any other.
  const bool answerAtOnce = delivered && ahead <= 2 * kSleepWhenAhead;
  if (ahead > kSleepWhenAhead && !answerAtOnce) {
    // A key ends the sleep only once the program is no more than a frame ahead: a key that
    // comes during a long delay waits in the buffer, as it did, instead of cutting the delay
    // short of its real time.
    while (ahead > 0 && !ExitRequested() && (pending.empty() || ahead > kSleepWhenAhead)) {
      // A changed screen waits only for its frame, not for the whole sleep.
      if (Nap(now, std::min(ahead, kLongestNap))) Pump(now, scriptDue);
      PresentIfDue(now);
      ahead = AheadOfReal(now);
    }
    if (ahead <= 0) LogSync(now);
  }
  DeliverDue(now);
  inService = false;
  uint64_t next = now + kServiceEvery;
  if (!pending.empty() && pending.front().at < next) next = pending.front().at;
  if (held.active && !held.awaitingText && held.nextAt < next)
    next = held.nextAt > now ? held.nextAt : now + kServiceEvery;
  return next;
}

uint64_t WindowHostWaitForKey(uint64_t now, uint64_t until, uint64_t scriptDue) {
  if (inService) return now + kServiceEvery;
  inService = true;
  Ahead(now);  // sets a far-behind clock level, as a service does
  uint64_t limit = std::min({until, scriptDue, now + uint64_t{1000} * WindowLongestWait()});
  if (held.active && !held.awaitingText) limit = std::min(limit, std::max(held.nextAt, now));
  // The text page's cursor and blinking characters change on their own at these moments.
  if (TextChangesByItself()) limit = std::min(limit, (now / kCursorPhase + 1) * kCursorPhase);
  uint64_t reached = now;
  while (pending.empty() && !ExitRequested()) {
    reached = ProgramTimeReached(now);
    if (reached >= limit) {
      if (reached > now) LogSync(limit);
      reached = limit;
      break;
    }
    PresentIfDue(reached);
    if (Nap(reached, AheadOfReal(limit))) Pump(ProgramTimeReached(now), scriptDue);
  }
  inService = false;
  if (!pending.empty()) return std::max(pending.front().at, now);
  return reached;
}

void WindowHostShowEnd(uint64_t now) {
  WindowSetTitle("VELUNOR - beendet - eine Taste schließt");
  if (ShowingGraphics()) ShowTextPageAsLeft();
  pending.clear();
  held = {};
  // Keys pressed before the end was on screen do not take it away unseen.
  WindowEvent event;
  while (WindowPollEvent(event))
    if (event.kind == WindowEvent::kQuit) return;
  Present(now);
  const int64_t start = RealMicros();
  while (!ExitRequested()) {
    WindowWaitEvent(20000);
    while (WindowPollEvent(event)) {
      if (event.kind == WindowEvent::kQuit || event.kind == WindowEvent::kKeyDown ||
          event.kind == WindowEvent::kPause)
        return;
      AnswerWhileHalted(event);
    }
    // The text cursor goes on blinking in real time.
    PresentIfDue(now + static_cast<uint64_t>(RealMicros() - start));
  }
}

void WindowHostClose() {
  WindowClose();
  if (frameLog) std::fclose(frameLog);
  frameLog = nullptr;
}
