#include "input/fastcard.h"

#include <cstring>

#include "zemb.h"

namespace zemb {

FastPlace fast_place(const Run& run) {
  FastPlace place;
  static_assert(sizeof place.line == sizeof run.reader.for_line);
  std::memcpy(place.line, run.reader.for_line, sizeof place.line);
  place.len = run.reader.for_len;
  place.ptr = run.reader.for_ptr;
  place.free = run.reader.last_card_free;
  place.inpln = run.inpln;
  place.record_line = run.diag.record_line;
  place.record_values = run.diag.record_values;
  place.position = run.fpin.tell();
  place.comma_pending = run.reader.comma_pending;
  place.comma_line_at = run.reader.comma_line_at;
  return place;
}

void return_to(Run& run, const FastPlace& place) {
  std::memcpy(run.reader.for_line, place.line, sizeof place.line);
  run.reader.for_len = place.len;
  run.reader.for_ptr = place.ptr;
  run.reader.last_card_free = place.free;
  run.inpln = place.inpln;
  run.diag.record_line = place.record_line;
  run.diag.record_values = place.record_values;
  run.fpin.seek(place.position);
  run.reader.comma_pending = place.comma_pending;
  run.reader.comma_line_at = place.comma_line_at;
}

}  // namespace zemb
