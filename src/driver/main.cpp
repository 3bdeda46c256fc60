#include <csignal>

#include "zemb.h"

int main(int argc, char** argv) {
  // A console piped into a program that stops reading must not kill the run half way (and
  // leave its temporary model file behind): console writes just fail quietly instead.
  std::signal(SIGPIPE, SIG_IGN);
  zemb::Host host = zemb::process_host(argc, argv);
  return zemb::run_program(host);
}
