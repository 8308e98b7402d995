// UTF-8, the program's own text, to and from the UTF-16 of the wide Win32 calls.
#pragma once
#include <string>

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
