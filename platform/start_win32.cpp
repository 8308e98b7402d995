// What the program needs on Windows before main runs: binary files, and the game folder.
//
// The game runs in its folder as it did on DOS, reading velunor.dat and velunor.bgi and writing
// velunor.his and velunor.doc there. On Windows that folder is the program's own, where a
// player unpacked it; where that folder cannot be written (Program Files), it is
// %APPDATA%\VELUNOR, which gets copies of the two read-only files, renewed whenever the
// program's own differ. Relative paths in the environment are meant from where the program
// was started, and are made whole before the game folder becomes the current one.
//
// The executable links this file itself, not through a library, where the linker would drop
// an object that nothing calls.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os_files.h"
#include "platform/win32_text.h"

namespace {
UINT consolePage = 0;
constexpr const wchar_t* kReadOnlyFiles[] = {L"velunor.dat", L"velunor.bgi"};
constexpr const wchar_t* kPathVariables[] = {L"VELUNOR_INPUT", L"VELUNOR_RECORD",
                                             L"VELUNOR_FRAME_LOG"};

std::wstring ProgramFolder() {
  const std::wstring program = WideFromUtf8(OsProgramFile());
  const auto slash = program.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring(L".") : program.substr(0, slash);
}

// A file of our own, made and gone again at once: whether the folder takes new files.
bool Writable(const std::wstring& folder) {
  const std::wstring probe =
      folder + L"\\velunor.his.probe-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE handle = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

bool ReadWhole(const std::wstring& path, std::vector<char>& bytes) {
  bytes.clear();
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return false;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + got);
  const bool whole = !std::ferror(file);
  std::fclose(file);
  return whole;
}

// The copy is written beside its place and moved there whole, so a second copy of the program
// starting at the same moment never reads half of it.
void Renew(const std::wstring& from, const std::wstring& to) {
  std::vector<char> source, copy;
  if (!ReadWhole(from, source)) {
    // A file gone from the program's folder is gone from the player's too, so the start-up
    // reports it missing as it would there.
    if (GetFileAttributesW(from.c_str()) == INVALID_FILE_ATTRIBUTES &&
        GetLastError() == ERROR_FILE_NOT_FOUND)
      DeleteFileW(to.c_str());
    return;
  }
  if (ReadWhole(to, copy) && copy == source) return;
  const std::wstring temporary = to + L"." + std::to_wstring(GetCurrentProcessId());
  const HANDLE file =
      CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD put = 0;
  const bool written =
      WriteFile(file, source.data(), static_cast<DWORD>(source.size()), &put, nullptr) &&
      put == source.size() && FlushFileBuffers(file);
  CloseHandle(file);
  if (written && MoveFileExW(temporary.c_str(), to.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return;
  _wunlink(temporary.c_str());
}

std::wstring PlayerFolder(const std::wstring& program) {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  if (!appData || !*appData) return program;
  const std::wstring folder = std::wstring(appData) + L"\\VELUNOR";
  CreateDirectoryW(folder.c_str(), nullptr);
  for (const wchar_t* name : kReadOnlyFiles) Renew(program + L"\\" + name, folder + L"\\" + name);
  return folder;
}

void MakeWhole(const wchar_t* variable) {
  const wchar_t* value = _wgetenv(variable);
  if (!value || !*value) return;
  std::vector<wchar_t> full(32768);
  const DWORD length =
      GetFullPathNameW(value, static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return;
  _wputenv((std::wstring(variable) + L"=" + std::wstring(full.data(), length)).c_str());
}

bool OnlyPrints() {
  return __argc > 1 && __argv[1] &&
         (std::strcmp(__argv[1], "--help") == 0 || std::strcmp(__argv[1], "--version") == 0);
}

// A window started from the desktop needs no console beside it; one started from a console
// keeps writing there.
void LeaveOwnConsole() {
  const char* video = std::getenv("VELUNOR_VIDEO");
  if (video && std::strcmp(video, "headless") == 0) return;
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) == 1) FreeConsole();
}

struct Start {
  Start() {
    // Text mode would end a read at the byte 1Ah in velunor.bgi and turn every newline of the
    // table and the shots into two bytes.
    _fmode = _O_BINARY;
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // The program writes UTF-8; the console it shares with its shell gets its own code page
    // back at the end.
    consolePage = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    std::atexit([] { SetConsoleOutputCP(consolePage); });
    if (OnlyPrints()) return;
    for (const wchar_t* variable : kPathVariables) MakeWhole(variable);
    const std::wstring program = ProgramFolder();
    const std::wstring folder = Writable(program) ? program : PlayerFolder(program);
    SetCurrentDirectoryW(folder.c_str());
    LeaveOwnConsole();
  }
} start;
}  // namespace
