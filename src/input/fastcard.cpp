/*
 * Copies the line reader's state, line count, diagnostic record and deck position out of a run and
 * puts them back, so both functions must cover the same members.
 */
#include "input/fastcard.h"

#include <cstring>

#include "input/card_input.h"

namespace zemb {

FastPlace fast_place(const CardInput& in) {
  FastPlace place;
  // Both copies take sizeof place.line bytes: a larger for_line would be cut short, a smaller one
  // overrun.
  static_assert(sizeof place.line == sizeof in.reader.for_line);
  std::memcpy(place.line, in.reader.for_line, sizeof place.line);
  place.len = in.reader.for_len;
  place.ptr = in.reader.for_ptr;
  place.free = in.reader.last_card_free;
  place.inpln = in.inpln;
  place.record_line = in.diag.record_line;
  place.record_values = in.diag.record_values;
  place.position = in.fpin.tell();
  place.comma_pending = in.reader.comma_pending;
  place.comma_line_at = in.reader.comma_line_at;
  return place;
}

void return_to(CardInput& in, const FastPlace& place) {
  std::memcpy(in.reader.for_line, place.line, sizeof place.line);
  in.reader.for_len = place.len;
  in.reader.for_ptr = place.ptr;
  in.reader.last_card_free = place.free;
  in.inpln = place.inpln;
  in.diag.record_line = place.record_line;
  in.diag.record_values = place.record_values;
  in.fpin.seek(place.position);
  // While this is set, fast_allowed turns the fast path down, so it must come back with the line.
  in.reader.comma_pending = place.comma_pending;
  in.reader.comma_line_at = place.comma_line_at;
}

}  // namespace zemb
