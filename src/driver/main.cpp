/*
 * Runs the program on a host built from the command line; memory exhausted while building that
 * host gives status 1.
 */
#include <new>

#include "platform/platform.h"
#include "zemb.h"

int main(int argc, char** argv) {
  zemb::platform::start_process();
  try {
    zemb::Host host = zemb::process_host(argc, argv);
    return zemb::run_program(host);
  } catch (const std::bad_alloc&) {
    zemb::platform::write_stderr("zemb: out of memory\n");
    return 1;
  }
}
