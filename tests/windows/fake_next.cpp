// Stands in for the next program of the suite in the chaining tests: writes the arguments it
// was given, as the C runtime parsed its command line, one a line to <own name>.args in the
// current folder, and ends with status 7.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  std::string name = argc > 0 ? argv[0] : "unnamed";
  size_t slash = name.find_last_of("/\\:");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  std::FILE* out = std::fopen((name + ".args").c_str(), "wb");
  if (!out) return 1;
  for (int k = 1; k < argc; ++k) std::fprintf(out, "%s\n", argv[k]);
  std::fclose(out);
  return 7;
}
