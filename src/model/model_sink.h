// The model sink: where the phases' records go, in the width the run writes them. A
// translation's sink is the model file; that of a check or a listing of the deck takes every
// record and keeps none, so that the phases write the same way in every mode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/modelfile.h"

namespace zemb {

struct ModelSink {
  ModelFile fpout;       // opened by the header phase; every phase appends; redohdr commits it
  int16_t out_long = 0;  // the configuration, then the header phase: long records
  bool keeps_nothing = false;  // the null sink: the run writes no file

  // Appends bytes; false when the model file did not take them.
  bool put(const void* data, size_t size) { return keeps_nothing || fpout.write(data, size); }
};

}  // namespace zemb
