// The 80 x 25 text console, used outside graphics mode. Texts are code page 437 bytes.
// Every line the console ends is also written to standard output as UTF-8.
#pragma once
#include <cstdint>
#include <string_view>

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kTextPageBytes = kTextColumns * kTextRows * 2;

void TextClear();                      // blanks in the current attribute, cursor to 1, 1
void TextGotoXY(int column, int row);  // both from 1
int TextWhereX();
int TextWhereY();
void TextColor(int colour);  // 0..15; above 15 also blinks
void TextWrite(std::string_view text);
void TextWriteLn(std::string_view text = {});
void TextWriteNumber(long value);
// The text page: character byte, attribute byte per cell, row by row.
uint8_t* TextPage();
// Cursor shape (BIOS int 10h, AH = 01h): start and end scan line; 32h, 32h hides it.
void SetCursorShape(uint8_t start, uint8_t end);
bool CursorVisible();
uint8_t CursorStartLine();
uint8_t CursorEndLine();
// The BIOS equipment list (int 11h); bits 4 and 5 both set mean a monochrome display.
uint16_t EquipmentList();
// For tests: pretend another display (0x0030 is a monochrome one).
void SetEquipmentListForTests(uint16_t value);
// Ctrl-Break check of the console services.
void SetBreakCheck(bool on);
bool BreakCheck();
void ResetTextConsoleForTests();
