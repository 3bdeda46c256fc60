// The free-field readers' fast path: a plain card parsed in place in the deck's buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "input/card_input.h"
#include "input/fasttoken.h"
#include "input/linescan.h"

namespace zemb {

// How one field of a card is read: as for_getlong or for_getfloat reads it, the value kept, or
// only checked (a field that the record does not keep still has to be a valid token).
enum class FastField : uint8_t { kLong, kFloat, kCheckLong, kCheckFloat };

union FastValue {
  int32_t i;
  float f;  // the single-precision value that for_getfloat holds
};

namespace fast {
// The deck line at p, the first of the avail bytes in view, when the whole of it is among them
// as one read of the line reader, with the deck's slack for word loads behind it, and holds only
// text (no NUL or other control byte).
[[gnu::always_inline]] inline bool line_at(const char* p, size_t avail, FastLine* line) {
  // The last bytes of the deck take the readers' way: every load and copy below stays in view.
  static_assert(Deck::kPeekView >= Deck::kMaxRead + 1 + sizeof(uint64_t));
  static_assert(Deck::kPeekView >= (Deck::kMaxRead + 1 + 31) / 32 * 32);  // the line scan's words
  if (avail < Deck::kPeekView) return false;
  const size_t at = find_line_end(p, Deck::kMaxRead + 1);
  if (at >= kNotText) return false;
  const size_t text = (at > 0 && p[at - 1] == '\r') ? at - 1 : at;
  if (text + 1 > Deck::kMaxRead) return false;
  *line = FastLine{p, p + text, at + 1};
  return true;
}
}  // namespace fast

// Whether cards may be read in place at all: a listing of the deck shows every value as the
// field readers take it, and a test may ask for the readers alone.
[[gnu::always_inline]] inline bool fast_allowed(const CardInput& in) {
  // The line in hand may still have something to say about values left on it.
  return !in.diag.lists_cards() && !in.readers_only && !in.reader.comma_pending;
}

// Takes the line as read: the run is left as for_newline and the field readers leave it, the
// scan position at q.
[[gnu::always_inline]] inline void fast_take(CardInput& in, const FastLine& line, const char* q) {
  // The line stays in for_line as the line reader leaves it, for the context of a later message.
  // Most lines are short: a copy of a fixed size is a few moves, and the view behind the line is
  // long enough for it.
  static_assert(Deck::kPeekView >= 128 && sizeof in.reader.for_line >= 128);
  const size_t text = static_cast<size_t>(line.end - line.begin);
  if (text < 64)
    std::memcpy(in.reader.for_line, line.begin, 64);
  else if (text < 128)
    std::memcpy(in.reader.for_line, line.begin, 128);
  else
    std::memcpy(in.reader.for_line, line.begin, text);
  in.reader.for_line[text] = '\0';
  in.reader.for_len = static_cast<int32_t>(text);
  in.reader.for_ptr = static_cast<int32_t>(q - line.begin);
  in.reader.last_card_free = true;
  ++in.inpln;
  // A value read after the card's fields may still run on to the next line: say whose it is.
  in.diag.record_line = in.inpln;
  in.diag.record_values = 0;
  in.fpin.skip(line.size_in_file);
}

// What fast_take leaves in the run: where a later pass over the same lines is answered from what
// an earlier pass kept, the run is set back to it as if the lines had been read again.
struct FastPlace {
  char line[256];
  int32_t len, ptr;
  bool free;
  int32_t inpln, record_line, record_values;
  int64_t position;  // of the deck
  bool comma_pending;
  int64_t comma_line_at;
};
FastPlace fast_place(const CardInput& in);
void return_to(CardInput& in, const FastPlace& place);

namespace fast {
// Reads the field that stands at or after q: the position right after its token (or past the
// blank behind it, but for the card's last field), nullptr when the field is not plain.
template <FastField kind, bool kLast>
[[gnu::always_inline]] inline const char* field(const char* q, FastValue* out) {
  // Most fields start right where the blank behind the one before ended: a digit, which is no
  // separator, and which the token's own first test looks at again.
  if (!is_digit(*q)) q = skip_separators(q);
  int32_t dropped;
  switch (kind) {
    case FastField::kLong:
      return integer_token<kLast>(q, &out->i);
    case FastField::kCheckLong:
      return integer_token<kLast>(q, &dropped);
    case FastField::kFloat:
      return real_token<kLast>(q, true, &out->f);
    case FastField::kCheckFloat:
      return real_token<kLast>(q, false, nullptr);
  }
  return nullptr;
}

// Reads the fields of one line from q, its start: the position after the last, nullptr when the
// line is not plain.
template <std::array kFields>
[[gnu::always_inline]] inline const char* line_fields(const char* q, FastValue* out) {
  const bool plain = [&]<size_t... k>(std::index_sequence<k...>) {
    return (((q = field<kFields[k], k + 1 == kFields.size()>(q, out + k)) != nullptr) && ...);
  }
  (std::make_index_sequence<kFields.size()>{});
  return plain ? q : nullptr;
}

// Reads a card's lines from p on, the first with kFields, the next ones with kMore: each line
// and the position after its last field into lines and ends, the values one line after another
// into out. False when any line is not plain.
template <std::array kFields, std::array... kMore>
[[gnu::always_inline]] inline bool card_lines(const char* p, size_t avail, FastLine* lines,
                                              const char** ends, FastValue* out) {
  if (!line_at(p, avail, lines)) return false;
  if ((*ends = line_fields<kFields>(lines->begin, out)) == nullptr) return false;
  // Values left after the fields, with a comma on the line that may be a decimal point, take the
  // readers' way, which tells about them.
  if (*skip_separators(*ends) != '\n') [[unlikely]]
    if (std::memchr(lines->begin, ',', static_cast<size_t>(lines->end - lines->begin)))
      return false;
  if constexpr (sizeof...(kMore) == 0) {
    return true;
  } else {
    // line_at saw a whole view from p: the line is shorter than what is in view.
    const size_t n = lines->size_in_file;
    return card_lines<kMore...>(p + n, avail - n, lines + 1, ends + 1, out + kFields.size());
  }
}

// The view that a card of the given number of lines needs: a whole one behind its last line's
// start.
constexpr size_t card_view(size_t lines) {
  return lines * Deck::kPeekView;
}
}  // namespace fast

// Reads the next deck lines as a card of the given fields (kFields on its first line, each of
// kMore on one more line), leaving the run exactly as for_newline followed by one for_getlong
// or for_getfloat per field (and for_newline before each further line) would, when the card is
// plain: each line fits one read, holds no NUL or other control byte that text does not hold
// (those the readers report) and carries every field of its own, and each token up to its
// line's last field is a plain decimal (an optional sign and digits; for reals also a point,
// digits and an exponent) that stands between separators (blanks, tabs, commas and bytes
// 128-255). Integers are kept modulo 2^32; a real is converted only where the exact decimal path
// of the conversion takes it. Returns false, having read nothing, for any other card: the caller
// then reads it from its start with the free-field readers, which also find and report whatever
// is wrong with it. out holds the fields of all lines in order; it is set for the kept fields
// only.
template <std::array kFields, std::array... kMore>
[[gnu::always_inline]] inline bool fast_card(CardInput& in, FastValue* out) {
  if (!fast_allowed(in)) return false;
  constexpr size_t kLines = 1 + sizeof...(kMore);
  size_t avail;
  const char* p = in.fpin.peek(&avail, fast::card_view(kLines));
  FastLine lines[kLines];
  const char* ends[kLines];
  if (!fast::card_lines<kFields, kMore...>(p, avail, lines, ends, out)) return false;
  for (size_t k = 0; k < kLines; ++k) fast_take(in, lines[k], ends[k]);
  return true;
}

// As fast_card for a card of one line (kFirst) and, where more_wanted(out) says so once the first
// line is read, a second one (kSecond).
template <std::array kFirst, std::array kSecond, class MoreWanted>
[[gnu::always_inline]] inline bool fast_card_maybe_longer(CardInput& in, FastValue* out,
                                                          MoreWanted more_wanted) {
  if (!fast_allowed(in)) return false;
  size_t avail;
  const char* p = in.fpin.peek(&avail, fast::card_view(2));
  FastLine lines[2];
  const char* ends[2];
  if (!fast::card_lines<kFirst>(p, avail, lines, ends, out)) return false;
  if (!more_wanted(static_cast<const FastValue*>(out))) {
    fast_take(in, lines[0], ends[0]);
    return true;
  }
  const size_t n = lines[0].size_in_file;
  if (!fast::card_lines<kSecond>(p + n, avail - n, lines + 1, ends + 1, out + kFirst.size()))
    return false;
  fast_take(in, lines[0], ends[0]);
  fast_take(in, lines[1], ends[1]);
  return true;
}

}  // namespace zemb
