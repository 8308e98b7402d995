// The mode switch of the graphics kernel (the user driver velunor.bgi, initgraph, closegraph)
// and the text operations, which draw with the program's stroked font.
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/bounded_read.h"
#include "platform/driver_file.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/os_files.h"
#include "platform/text_page_internal.h"

namespace {
// The mode switch's whole state in one record, which a reset for a test replaces whole.
struct GraphModeState {
  std::string userDriverFile;  // empty until installuserdriver
  int (*userDetect)() = nullptr;
  int lastResult = grOk;
  bool graphicsOpen = false;
  int textSize = 4;
  int justifyHorizontal = 0, justifyVertical = 2;
};
GraphModeState graph;

constexpr int kUserDriverNumber = 10;  // the first number the BGI hands to a user driver
constexpr int kMaxColour = 255;

// A driver file is a few dozen bytes; a larger one is invalid anyway, so nothing beyond this
// is read (a link to an endless device must not exhaust memory).
constexpr size_t kMaxDriverFileBytes = 4096;

// False when there is no driver file to read: missing, or a pipe or device put in its place
// after the start-up checks, which must not hang the program. A larger file reads as empty,
// which no driver is.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::string text, why;
  if (!ReadBoundedFile(path, kMaxDriverFileBytes, text, why)) {
    OsFileInfo info;
    if (!OsPathInfo(path.c_str(), info) || !info.regular) return false;
  }
  bytes.assign(text.begin(), text.end());
  return true;
}
}  // namespace

int installuserdriver(const char* name, int (*detect)()) {
  graph.userDriverFile = std::string(name) + ".bgi";
  graph.userDetect = detect;
  return kUserDriverNumber;
}

void initgraph(int* graphdriver, int* graphmode, const char* path) {
  if (graph.userDriverFile.empty()) {
    graph.lastResult = grNotDetected;
    return;
  }
  const int mode = graph.userDetect ? graph.userDetect() : 0;
  if (graphmode) *graphmode = mode;
  if (graphdriver) *graphdriver = kUserDriverNumber;
  std::string folder = path ? path : "";
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::vector<uint8_t> bytes;
  if (!ReadFile(folder + graph.userDriverFile, bytes)) {
    graph.lastResult = grFileNotFound;
    return;
  }
  if (!DriverFileValid(bytes) || mode != 0) {
    graph.lastResult = grInvalidDriver;
    return;
  }
  if (!BackendGraphicsAvailable()) {
    graph.lastResult = grNotDetected;
    return;
  }
  // The mode set clears the screen memory and loads the BIOS default colours; the BGI's
  // defaults then pick the highest colour for drawing, left/top text of size 1.
  uint8_t table[768];
  DefaultVgaPalette(table);
  SetRegistersQuietly(table);
  ClearScreenMemory();
  SetDrawColourDefault(kMaxColour);
  graph.textSize = 4;
  graph.justifyHorizontal = 0, graph.justifyVertical = 2;
  graph.graphicsOpen = true;
  graph.lastResult = grOk;
  EnterGraphicsDisplay();
}

int graphresult() {
  const int result = graph.lastResult;
  graph.lastResult = grOk;
  return result;
}

void closegraph() {
  if (!graph.graphicsOpen) return;
  graph.graphicsOpen = false;
  LeaveGraphicsDisplay();
}

bool GraphicsOpen() {
  return graph.graphicsOpen;
}

int registerbgifont(const void*) {
  return 2;
}

void settextstyle(int, int, int size) {
  graph.textSize = size < 1 ? 1 : size;
}

void settextjustify(int horiz, int vert) {
  graph.justifyHorizontal = horiz;
  graph.justifyVertical = vert;
}

void outtextxy(int x, int y, std::string_view text) {
  DrawStrokedText(x, y, text, graph.textSize, graph.justifyHorizontal, graph.justifyVertical,
                  getcolor());
  TouchDisplay();
}

int textwidth(std::string_view text) {
  return StrokedTextWidth(text, graph.textSize);
}
int textheight(std::string_view) {
  return StrokedTextHeight(graph.textSize);
}

void ResetGraphicsForTests() {
  ResetGraphicsMemoryForTests();
  graph = GraphModeState{};
  ResetDisplayModeForTests();
}
