// Code page 437: texts in the source are UTF-8 and become CP437 bytes here, in one place.
#pragma once
#include <string>
#include <string_view>

std::string Cp437(std::string_view utf8);
std::string Utf8FromCp437(std::string_view cp437);
// Whether the text is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing above U+10FFFF.
bool ValidUtf8(std::string_view text);
// Appends a Unicode code point to a UTF-8 text.
void AppendUtf8(std::string& out, char32_t codePoint);
// The CP437 code of a Unicode code point, or 0 when it has none.
unsigned char Cp437FromCodePoint(char32_t codePoint);
char32_t CodePointFromCp437(unsigned char code);
// The symbol the text screen shows for a code, control codes included.
char32_t DisplayCodePointFromCp437(unsigned char code);
