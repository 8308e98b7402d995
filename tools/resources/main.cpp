// Placeholder until the resource builder lands: writes empty game files.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  std::string out = ".";
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--out") out = argv[i + 1];
  std::ofstream(out + "/velunor.dat", std::ios::binary);
  std::ofstream(out + "/velunor.bgi", std::ios::binary);
  return 0;
}
