// The model sink: where the phases' records go, in the width the run writes them. A
// translation's sink is the model file; that of a check or a listing of the deck takes every
// record and keeps none, so that the phases write the same way in every mode. A write that
// fails ends the run, which the sink asks of the run that holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "model/modelfile.h"

namespace zemb {

struct ModelSink {
  ModelSink() = default;
  ModelSink(const ModelSink&) = delete;
  ModelSink& operator=(const ModelSink&) = delete;

  ModelFile fpout;       // opened by the header phase; every phase appends; redohdr commits it
  int16_t out_long = 0;  // the configuration, then the header phase: long records
  bool keeps_nothing = false;  // the null sink: the run writes no file

  // Appends bytes; false when the model file did not take them.
  bool put(const void* data, size_t size) { return keeps_nothing || fpout.write(data, size); }

  // Says that the model file could not be written, and ends the run.
  [[noreturn]] void cannot_write() {
    model_not_written();
    std::abort();  // the run always ends there; never go on past a failed write
  }
  virtual void model_not_written() = 0;

 protected:
  ~ModelSink() = default;
};

// Appends bytes to the model file; a failed write ends the run.
void wout(ModelSink& sink, const void* data, size_t size);

// Writes one record: as it is in a long run, narrowed by conv in a short one. Returns the bytes
// written, for the offsets that count them.
template <class L, class S>
int32_t write_record(ModelSink& sink, const L& rec, void (*conv)(const L*, S*)) {
  if (sink.out_long) {
    wout(sink, &rec, sizeof(L));
    return sizeof(L);
  }
  S s;
  conv(&rec, &s);
  wout(sink, &s, sizeof(S));
  return sizeof(S);
}

// Writes count long records that lie one after the other (in the pool): one write in a long
// run, one narrowed record at a time in a short one.
template <class L, class S>
void write_records(ModelSink& sink, const uint8_t* first, size_t count,
                   void (*conv)(const L*, S*)) {
  if (sink.out_long) {
    wout(sink, first, count * sizeof(L));
    return;
  }
  for (size_t k = 0; k < count; ++k) {
    L rec;
    __builtin_memcpy(&rec, first + k * sizeof(L), sizeof(L));
    S s;
    conv(&rec, &s);
    wout(sink, &s, sizeof(S));
  }
}

}  // namespace zemb
