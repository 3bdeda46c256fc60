#include "platform/platform.h"
#include "zemb.h"

int main(int argc, char** argv) {
  zemb::platform::start_process();
  zemb::Host host = zemb::process_host(argc, argv);
  return zemb::run_program(host);
}
