// The free-field readers' fast path: a plain card parsed in place in the deck's buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "input/fasttoken.h"

namespace zemb {

struct Run;

// How one field of a card is read: as for_getlong or for_getfloat reads it, the value kept, or
// only checked (a field that the record does not keep still has to be a valid token).
enum class FastField : uint8_t { kLong, kFloat, kCheckLong, kCheckFloat };

union FastValue {
  int32_t i;
  float f;  // the single-precision value that for_getfloat holds
};

// The next deck line when the whole of it is in view as one read of the line reader, with
// kFastSlack bytes behind it, and holds only text (no NUL or other control byte).
bool fast_line(Run& run, FastLine* line);
// Takes the line as read: the run is left as for_newline and the field readers leave it, the
// scan position at q.
void fast_take(Run& run, const FastLine& line, const char* q);

namespace fast {
// Reads the field that stands at or after q: the position right after its token, nullptr when
// the field is not plain.
template <FastField kind>
[[gnu::always_inline]] inline const char* field(const char* q, FastValue* out) {
  q = skip_separators(q);
  int32_t dropped;
  switch (kind) {
    case FastField::kLong:
      return integer_token(q, &out->i);
    case FastField::kCheckLong:
      return integer_token(q, &dropped);
    case FastField::kFloat:
      return real_token(q, true, &out->f);
    case FastField::kCheckFloat:
      return real_token(q, false, nullptr);
  }
  return nullptr;
}
}  // namespace fast

// Reads the next deck line as a card of the given fields, leaving the run exactly as
// for_newline followed by one for_getlong or for_getfloat per field would, when the card is
// plain: the whole line fits one read, holds no NUL or other control byte that text does not hold
// (those the readers report) and carries every field, and each token up to the last field is a
// plain decimal (an optional sign and digits; for reals also a point, digits and an exponent)
// that stands between separators (blanks, tabs, commas and bytes 128-255). Integers are kept modulo
// 2^32; a real is converted only where the exact decimal path of the conversion takes it. Returns
// false, having read nothing, for any other card: the caller then reads it from its start with the
// free-field readers, which also find and report whatever is wrong with it. out[k] is set for the
// kept fields only.
template <std::array kFields>
bool fast_card(Run& run, FastValue* out) {
  FastLine line;
  if (!fast_line(run, &line)) return false;
  const char* q = line.begin;
  const bool plain = [&]<size_t... k>(std::index_sequence<k...>) {
    return (((q = fast::field<kFields[k]>(q, out + k)) != nullptr) && ...);
  }
  (std::make_index_sequence<kFields.size()>{});
  if (!plain) return false;
  fast_take(run, line, q);
  return true;
}

}  // namespace zemb
