#include <iostream>

#include "zembdump.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return zembdump::dump_main(args, std::cout, std::cerr);
}
