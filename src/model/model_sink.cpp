// Appending to the model file on behalf of the phases: a write that fails ends the run.
#include "model/model_sink.h"

namespace zemb {

void wout(ModelSink& sink, const void* data, size_t size) {
  if (!sink.put(data, size)) sink.cannot_write();
}

}  // namespace zemb
