// Writes the web page with the program's own PC keys in it: the page's key table is filled in
// from platform/pc_keys.h at build time, so the page and the program can never disagree.
//
//   velunor_page_keys PAGE_IN PAGE_OUT
//
// The page holds the place as `{/* PC keys */}`; it becomes an object of every key name with
// its character and scan code, e.g. {"Up": [0, 72], "Esc": [27, 1]}.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/pc_keys.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velunor_page_keys PAGE_IN PAGE_OUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string page = text.str();
  const std::string place = "{/* PC keys */}";
  const size_t at = page.find(place);
  if (!in || at == std::string::npos) {
    std::fprintf(stderr, "velunor_page_keys: %s has no %s\n", argv[1], place.c_str());
    return 1;
  }
  std::string table = "{";
  for (const PcKey& key : kPcKeys)
    for (std::string_view names = key.names; !names.empty();) {
      const std::string_view name = names.substr(0, names.find(' '));
      names.remove_prefix(std::min(names.size(), name.size() + 1));
      table += std::string(table.size() > 1 ? ", " : "") + "\"" + std::string(name) + "\": [" +
               std::to_string(key.character) + ", " + std::to_string(key.scan) + "]";
    }
  page.replace(at, place.size(), table + "}");
  std::ofstream out(argv[2], std::ios::binary);
  out << page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "velunor_page_keys: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
