#include "zemb.h"

int main(int argc, char** argv) {
  zemb::Host host = zemb::process_host(argc, argv);
  return zemb::run_program(host);
}
