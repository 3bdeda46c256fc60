// The tokens of the free-field readers' fast path, read in place from a line in the deck's
// buffer. Everything here is inline: a card's fields are read by one unrolled sequence, each
// token function taking the scan position and handing back the next one (nullptr: not plain).
#pragma once

#include <cstddef>
#include <cstdint>

#include "input/byteclass.h"
#include "input/decimal.h"
#include "input/fastdigits.h"

namespace zemb {

// A line of the deck in view: its text [begin, end) as the line reader would store it (a CR
// before the line feed dropped), followed in the buffer by that CR or the line feed; the view
// holds Deck::kPeekView bytes from begin, so that words may be loaded anywhere in the line.
struct FastLine {
  const char* begin;
  const char* end;
  size_t size_in_file;  // the text and its line end
};

namespace fast {

// What a byte is to the fast path: its class in the readers' byte table.
using bytes::kExponent;
using bytes::kLineFeed;
using bytes::kSeparator;

[[gnu::always_inline]] inline bytes::Class class_of(char c) {
  return static_cast<bytes::Class>(bytes::kTable.cls[static_cast<unsigned char>(c)]);
}
// Whether c may stand right after a token.
[[gnu::always_inline]] inline bool ends_token(char c) {
  return class_of(c) <= kLineFeed;
}

// The next token's first byte, or the line feed when the line has no more.
[[gnu::always_inline]] inline const char* skip_separators(const char* q) {
  while (class_of(*q) == kSeparator) ++q;
  return q;
}

// Digits, the first at q, ended by a separator or the line end: the position after them, with
// their value kept modulo 2^32.
[[gnu::always_inline]] inline const char* unsigned_integer_token(const char* q, uint32_t* value) {
  // Most fields of a card are one digit.
  if (!is_digit(q[1])) {
    *value = static_cast<uint32_t>(*q++ - '0');
  } else {
    q = digits_mod32(q, value);
  }
  return ends_token(*q) ? q : nullptr;
}

// A sign and digits; rare, so out of line.
[[gnu::noinline]] inline const char* signed_integer_token(const char* q, int32_t* value) {
  if (*q != '-' && *q != '+') return nullptr;
  const bool neg = *q++ == '-';
  uint32_t v;
  if (!is_digit(*q) || !(q = unsigned_integer_token(q, &v))) return nullptr;
  *value = static_cast<int32_t>(neg ? 0u - v : v);
  return q;
}

// The end of a token at q, which must be a separator or the line end: q, or past the blank that
// most often follows a field (not for the card's last field, whose end is the scan position the
// readers leave); nullptr when the token runs on.
template <bool kLast>
[[gnu::always_inline]] inline const char* token_end(const char* q) {
  if constexpr (!kLast)
    if (*q == ' ') return q + 1;
  return ends_token(*q) ? q : nullptr;
}

// [sign] digits, ended by a separator or the line end, at q: the position after them, with the
// value kept modulo 2^32. kLast: the card's last field, after which the position must be the
// token's end; for any other field it may be past the blank behind the token.
template <bool kLast = true>
[[gnu::always_inline]] inline const char* integer_token(const char* q, int32_t* value) {
  // A digit and a blank: most fields of a card.
  if (is_digit(q[0]) && q[1] == ' ') {
    *value = q[0] - '0';
    return kLast ? q + 1 : q + 2;
  }
  if (!is_digit(*q)) [[unlikely]]
    return signed_integer_token(q, value);
  // The others are mostly node numbers of several digits.
  uint32_t v;
  q = digits_mod32(q, &v);
  *value = static_cast<int32_t>(v);
  return token_end<kLast>(q);
}

// A run of up to seven digits at q (*count of them, 0 when there is none): their value; eight or
// more give *count 8 and a value of no use. One digit, the most common run, is read as it is.
[[gnu::always_inline]] inline uint32_t short_digits(const char* q, int* count) {
  if (!is_digit(q[0])) {
    *count = 0;
    return 0;
  }
  if (!is_digit(q[1])) {
    *count = 1;
    return static_cast<uint32_t>(q[0] - '0');
  }
  const uint64_t x = load8(q);
  *count = leading_digits(x);
  return digits_value(x, *count);
}

// The largest value that the exact path converts, 2^53 * 10^22, stays below the largest single:
// the fast path never yields an infinity, which the readers warn about.
static_assert(9007199254740992.0 * 1e22 < 3.4028234663852886e38);

// What follows the mantissa m of a real at q, of `length` digits whose point stands scale digits
// from its end: an optional exponent, then the token's end (kLast as for integer_token). With
// keep, the value, where m is exact (m_exact) and one multiplication or division by a power of
// ten rounds it exactly (nullptr otherwise: the general conversion's). A field only checked is
// declined where its value may be beyond single precision (10^38 and more), which the readers
// warn about.
template <bool kLast = true>
[[gnu::always_inline]] inline const char* real_rest(const char* q, uint64_t m, int length,
                                                    int scale, bool m_exact, bool neg, bool keep,
                                                    float* value) {
  if (class_of(*q) == kExponent) {
    ++q;
    const bool eneg = *q == '-';
    if (eneg || *q == '+') ++q;
    // The digits are counted before they are summed: an exponent of any length is declined
    // without its value ever overflowing.
    const char* const digits = q;
    while (is_digit(*q)) ++q;
    const ptrdiff_t n = q - digits;
    if (n == 0 || n > 4) return nullptr;
    int e = 0;
    for (const char* d = digits; d < q; ++d) e = e * 10 + (*d - '0');
    scale += eneg ? -e : e;
  }
  if ((q = token_end<kLast>(q)) == nullptr) return nullptr;
  if (!keep) return length + scale <= 38 ? q : nullptr;
  // m_exact also says that m is within the exact path's mantissas (the short path's always are).
  if (!m_exact || scale < -kExactScale || scale > kExactScale) return nullptr;
  *value = single_through_double(exact_decimal(m, scale, neg));
  return q;
}

// The digit-by-digit reading of the real at q (after its sign) that real_token leaves runs of
// eight and more digits to; rare, so out of line.
[[gnu::noinline]] inline const char* long_real_token(const char* q, bool neg, bool keep,
                                                     float* value) {
  uint64_t m = 0;
  const char* first = q;
  for (; is_digit(*q); ++q) m = m * 10 + static_cast<unsigned>(*q - '0');
  int digits = static_cast<int>(q - first), scale = 0;
  if (*q == '.') {
    const char* fraction = ++q;
    for (; is_digit(*q); ++q) m = m * 10 + static_cast<unsigned>(*q - '0');
    scale = -static_cast<int>(q - fraction);
    digits -= scale;
  }
  // More than 19 digits may have wrapped m.
  const bool m_exact = digits <= 19 && m <= kExactMantissa;
  return real_rest(q, m, digits, scale, m_exact, neg, keep, value);
}

// [sign] digits [. digits] [exponent letter [sign] digits] with at least one mantissa digit,
// ended by a separator or the line end, at q: the position after it (kLast as for
// integer_token). With keep, the value is converted where the exact decimal path of the
// conversion takes it (nullptr otherwise).
template <bool kLast = true>
[[gnu::always_inline]] inline const char* real_token(const char* q, bool keep, float* value) {
  const bool neg = *q == '-';
  if (neg || *q == '+') ++q;
  // Whole part and fraction each a word at a time: fewer than eight digits each leave m below
  // 10^14, exact in a double. A field that is only checked drops m, and the compiler the
  // arithmetic with it.
  const char* const first = q;
  int whole;
  uint64_t m = short_digits(q, &whole);
  if (whole == 8) return long_real_token(first, neg, keep, value);
  q += whole;
  int digits = whole, scale = 0;
  if (*q == '.') {
    int fraction;
    const uint32_t f = short_digits(++q, &fraction);
    if (fraction == 8) return long_real_token(first, neg, keep, value);
    if (fraction > 0) m = m * kPow10u32[fraction] + f;
    q += fraction;
    digits += fraction;
    scale = -fraction;
  }
  if (digits == 0) return nullptr;
  return real_rest<kLast>(q, m, digits, scale, true, neg, keep, value);
}

}  // namespace fast
}  // namespace zemb
