// Temporary stand-in so the program links before the stroked font lands: it draws nothing.
// Delete this file together with adding the real font.
#include "platform/font.h"

int StrokedTextWidth(std::string_view text, int size) {
  return static_cast<int>(text.size()) * 2 * size;
}
int StrokedTextHeight(int size) { return 2 * size; }
void DrawStrokedText(int, int, std::string_view, int, int, int, int) {}
