// Graphics kernel: a BGI-style interface to a 320 x 200 screen with 256 colour registers.
// Called by every screen of the game; the active display backend shows what is drawn here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

// Error codes of graphresult(), as the BGI uses them.
constexpr int grOk = 0;
constexpr int grNotDetected = -2;
constexpr int grFileNotFound = -3;
constexpr int grInvalidDriver = -4;

// Loads velunor.bgi from the current directory on initgraph; the detection routine is
// remembered and called by initgraph for the mode. Returns the user driver number.
int installuserdriver(const char* name, int (*detect)());
// Switches to the graphics mode; failures leave a non-zero graphresult().
void initgraph(int* graphdriver, int* graphmode, const char* path);
// Result of the last initgraph; reading it resets it to grOk, as the BGI does.
int graphresult();
// Back to the text mode; harmless when graphics is not open.
void closegraph();
bool GraphicsOpen();

// The program's stroked font is registered from memory; the argument is ignored.
int registerbgifont(const void* font);

void cleardevice();
void setcolor(int colour);
int getcolor();
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void putpixel(int x, int y, int colour);
unsigned getpixel(int x, int y);

// Image buffers: two 16-bit little-endian words width-1 and height-1, then the pixels row by
// row, each row padded to a multiple of 8 bytes, then 2 bytes: ceil(w/8)*8*h + 6 in all.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* buffer);
// Only copy mode (0) is used by the game.
void putimage(int left, int top, const void* buffer, int op);
// Whether an image buffer of size bytes holds every pixel its two header words promise.
// Images read from velunor.dat are drawn only then: a damaged header must not reach past.
bool ImageFitsBuffer(const void* buffer, size_t size);

// Font 2 is the small stroked font; direction 0 is horizontal; size 4 is one pixel a unit.
void settextstyle(int font, int direction, int size);
// horiz: 0 left, 1 centre, 2 right; vert: 0 bottom, 1 centre, 2 top.
void settextjustify(int horiz, int vert);
// Text is a code page 437 byte string.
void outtextxy(int x, int y, std::string_view text);
int textwidth(std::string_view text);
int textheight(std::string_view text);

// One colour register, visible at once. Components keep their low six bits.
void setrgbpalette(int index, int red, int green, int blue);
// The whole-table load of the colour registers (BIOS int 10h, AX = 1012h, 256 entries).
void LoadColourRegisters(const uint8_t table[768]);

// For backends and tests: the screen and the registers as the display shows them.
const uint8_t* Framebuffer();      // 320 * 200 palette indices, row by row
const uint8_t* ColourRegisters();  // 256 * (red, green, blue), each 0..63
uint64_t ColourTableLoads();       // how many whole-table loads have been made
uint64_t DisplayGeneration();      // changes whenever pixels or registers change
// The smallest rectangle (edges included) that holds every pixel written since the last call;
// empty (right < left) when nothing was. The display looks for changed pixels only there.
struct ScreenArea {
  int left, top, right, bottom;
};
ScreenArea TakeDrawnArea();
// For tests: what a fresh program finds: black screen and registers, text mode, counters zero,
// no driver installed.
void ResetGraphicsForTests();
