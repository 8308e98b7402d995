// velunor_resources --assets DIR --out DIR --program PATH [--previews DIR]
// velunor_resources --assets DIR --manual-utf8 FILE
//
// Writes velunor.dat and velunor.bgi into the game folder. Run by the build after every change
// of the program, because the integrity record at the end of velunor.dat describes the
// program file. The same sources always give the same bytes. A bad source is refused with a
// message naming it, and then no file is written; a file is written beside its place and
// renamed when complete, so a failed build never leaves half a file. The second form writes
// the manual as stored, for reading on a UTF-8 terminal: UTF-8 with LF line ends, without the
// blanks that fill its region.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/cp437.h"
#include "platform/driver_file.h"
#include "platform/resource_regions.h"
#include "tools/resources/previews.h"
#include "tools/resources/resource_file.h"
#include "tools/resources/sources.h"

namespace {
std::vector<uint8_t> ReadProgram(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError(path + ": the program file cannot be read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path Temporary(const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  return temporary += ".new";
}

void WriteTemporary(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path temporary = Temporary(path);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw SourceError(temporary.string() + ": cannot be written");
    }
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: velunor_resources --assets DIR --out DIR --program PATH "
               "[--previews DIR]\n"
               "       velunor_resources --assets DIR --manual-utf8 FILE\n");
  return 2;
}

int WriteManualUtf8(const std::string& assets, const std::filesystem::path& path) {
  try {
    const std::vector<uint8_t> stored = ReadManual(assets + "/manual.txt");
    std::string text = Utf8FromCp437(std::string(stored.begin(), stored.end()));
    std::erase(text, '\r');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    WriteTemporary(path, std::vector<uint8_t>(text.begin(), text.end()));
    std::filesystem::rename(Temporary(path), path);
  } catch (const std::exception& error) {
    std::error_code ignored;
    std::filesystem::remove(Temporary(path), ignored);
    std::fprintf(stderr, "velunor_resources: %s\n", error.what());
    return 1;
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  std::string assets, out, program, previews, manual;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 == argc) return Usage();
    const std::string value = argv[++i];
    if (option == "--assets")
      assets = value;
    else if (option == "--out")
      out = value;
    else if (option == "--program")
      program = value;
    else if (option == "--previews")
      previews = value;
    else if (option == "--manual-utf8")
      manual = value;
    else
      return Usage();
  }
  if (!manual.empty()) return assets.empty() ? Usage() : WriteManualUtf8(assets, manual);
  if (assets.empty() || out.empty() || program.empty()) return Usage();
  const std::filesystem::path dataPath = std::filesystem::path(out) / kResourceFileName;
  const std::filesystem::path driverPath = std::filesystem::path(out) / kDriverFileName;
  try {
    const std::vector<uint8_t> data = BuildResourceFile(assets, ReadProgram(program));
    const std::vector<uint8_t> driver = MakeDriverFile();
    std::filesystem::create_directories(out);
    WriteTemporary(dataPath, data);
    WriteTemporary(driverPath, driver);
    std::filesystem::rename(Temporary(dataPath), dataPath);
    std::filesystem::rename(Temporary(driverPath), driverPath);
    if (!previews.empty()) {
      std::filesystem::create_directories(previews);
      WritePreviews(previews, data);
    }
  } catch (const std::exception& error) {
    std::error_code ignored;
    std::filesystem::remove(Temporary(dataPath), ignored);
    std::filesystem::remove(Temporary(driverPath), ignored);
    std::fprintf(stderr, "velunor_resources: %s\n", error.what());
    return 1;
  }
  return 0;
}
