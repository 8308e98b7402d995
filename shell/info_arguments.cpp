#include "shell/info_arguments.h"

#include <cstdio>
#include <cstring>

// The build passes the project's version; this default keeps a build without the install
// rules honest too.
#ifndef VELUNOR_VERSION
#define VELUNOR_VERSION "1.0.0"
#endif
// Where the install puts the manual in UTF-8; a build without the install rules (the browser's)
// can only describe the place.
#if __has_include("install_paths.inc")
#include "install_paths.inc"
#endif
#ifndef VELUNOR_MANUAL_PATH
#define VELUNOR_MANUAL_PATH "share/doc/velunor/velunor.txt im Ordner der Installation"
#endif

// German like every other text of the program. It goes straight to the terminal as UTF-8:
// the text console is not running yet, so no code page 437 here.
const char* UsageText() {
  return "Aufruf: velunor [no_intro] [ZAHL]\n"
         "        velunor --help | --version\n"
         "\n"
         "VELUNOR, ein Fallstein-Spiel in 320 x 200 Bildpunkten mit 256 Farben.\n"
         "\n"
         "  no_intro    überspringt das Intro\n"
         "  ZAHL        Verzögerungsbasis aller Animationen (Vorgabe 40), dezimal oder\n"
         "              hexadezimal nach \"$\"; es zählen die unteren 8 Bit\n"
         "  --help      zeigt diese Hilfe\n"
         "  --version   zeigt die Version\n"
         "\n"
#ifdef _WIN32
         // The Windows program plays in its own folder (platform/start_win32.cpp).
         "Das Spiel läuft im Ordner von velunor.exe: dort braucht es velunor.dat und\n"
         "velunor.bgi, dort schreibt es velunor.his (Highscores) und velunor.doc\n"
         "(Anleitung). Ist dieser Ordner nicht beschreibbar, spielt es in\n"
         "%APPDATA%\\VELUNOR.\n"
         "\n"
         "Umgebung: VELUNOR_VIDEO (window oder headless), VELUNOR_INPUT, VELUNOR_SEED,\n"
         "VELUNOR_RECORD. Mehr in velunor.doc; die Anleitung als UTF-8-Text ist\n"
         "velunor.txt neben velunor.exe.\n";
#else
         "Das Spiel läuft im aktuellen Ordner: dort braucht es velunor.dat und\n"
         "velunor.bgi, dort schreibt es velunor.his (Highscores) und velunor.doc\n"
         "(Anleitung). Der installierte Befehl velunor richtet dafür den Ordner\n"
         "$XDG_DATA_HOME/velunor ein (sonst ~/.local/share/velunor).\n"
         "\n"
         "Umgebung: VELUNOR_VIDEO (window oder headless), VELUNOR_INPUT, VELUNOR_SEED,\n"
         "VELUNOR_RECORD. Mehr in velunor.doc und unter \"man 6 velunor\".\n"
         "Die Anleitung als UTF-8-Text: " VELUNOR_MANUAL_PATH "\n";
#endif
}

const char* VersionText() {
  return "velunor " VELUNOR_VERSION "\n";
}

bool HandleInfoArguments(int argc, char** argv) {
  if (argc < 2 || argv[1] == nullptr) return false;
  const char* text = nullptr;
  if (std::strcmp(argv[1], "--help") == 0) text = UsageText();
  if (std::strcmp(argv[1], "--version") == 0) text = VersionText();
  if (text == nullptr) return false;
  std::fputs(text, stdout);
  std::fflush(stdout);
  return true;
}
