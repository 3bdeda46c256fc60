#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "zembdump.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  zembdump::FdBuf buf(STDOUT_FILENO);
  std::ostream out(&buf);
  int status = zembdump::dump_main(args, out, std::cerr, STDOUT_FILENO);
  // A file system may report a failed write only when the file is closed.
  if (::close(STDOUT_FILENO) != 0 && errno != EBADF && status == 0) {
    std::cerr << "zembdump: the standard output cannot be written (" << std::strerror(errno)
              << ")\n";
    status = 1;
  }
  return status;
}
