// Appending to the model file on behalf of the phases: a write that fails ends the run.
#include "zemb.h"

namespace zemb {

void cannot_write(Run& run) {
  run.con.put("\a\a   Cannot write output file\n");
  fail(run);
}

void wout(Run& run, const void* data, size_t size) {
  if (!run.put(data, size)) cannot_write(run);
}

}  // namespace zemb
