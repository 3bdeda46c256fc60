// The tokens of the free-field readers' fast path, read in place from a line in the deck's
// buffer. Everything here is inline: a card's fields are read by one unrolled sequence.
#pragma once

#include <cstdint>

#include "input/fastdigits.h"

namespace zemb {

// A line of the deck in view: its text [begin, end) as the line reader would store it (a CR
// before the line feed dropped), followed in the buffer by that CR or the line feed; limit is
// the end of the bytes in view, for the eight-byte loads.
struct FastLine {
  const char* begin;
  const char* end;
  const char* limit;
  size_t size_in_file;  // the text and its line end
};

namespace fast {

// What a byte is to the fast path. A separator is a byte that the readers both skip before a
// number and accept as the end of a token: a comma or a code of 32 or less as a signed
// character, NUL excepted (a line with a NUL never takes the fast path).
enum ByteClass : uint8_t { kOther, kSeparator, kDigit, kSign, kPoint, kExponent };

struct ByteClasses {
  uint8_t of[256] = {};
  constexpr ByteClasses() {
    for (int c = 1; c <= 32; ++c) of[c] = kSeparator;
    for (int c = 128; c < 256; ++c) of[c] = kSeparator;
    of[static_cast<unsigned char>(',')] = kSeparator;
    for (int c = '0'; c <= '9'; ++c) of[c] = kDigit;
    of[static_cast<unsigned char>('+')] = of[static_cast<unsigned char>('-')] = kSign;
    of[static_cast<unsigned char>('.')] = kPoint;
    for (unsigned char c : {'E', 'e', 'D', 'd'}) of[c] = kExponent;
  }
};
inline constexpr ByteClasses kClasses;

[[gnu::always_inline]] inline ByteClass class_of(char c) {
  return static_cast<ByteClass>(kClasses.of[static_cast<unsigned char>(c)]);
}
[[gnu::always_inline]] inline bool is_separator(char c) {
  return class_of(c) == kSeparator;
}

// Moves q to the next token; false when the line ends first (the card goes on on the next line).
[[gnu::always_inline]] inline bool next_token(const FastLine& line, const char*& q) {
  while (q < line.end && is_separator(*q)) ++q;
  return q < line.end;
}

// [sign] digits, ended by a separator; q is left on that separator. The value is kept modulo
// 2^32.
[[gnu::always_inline]] inline bool integer_token(const FastLine& line, const char*& q,
                                                 int32_t* value) {
  const bool neg = *q == '-';
  if (class_of(*q) == kSign) ++q;
  uint32_t v;
  if (!digits_mod32(q, line.limit, &v) || !is_separator(*q)) return false;
  *value = static_cast<int32_t>(neg ? 0u - v : v);
  return true;
}

// [sign] digits [. digits] [exponent letter [sign] digits] with at least one mantissa digit,
// ended by a separator; q is left on that separator. With keep, the value is converted where
// the exact decimal path of the conversion takes it (false otherwise).
[[gnu::always_inline]] inline bool real_token(const char*& q, bool keep, float* value) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const bool neg = *q == '-';
  if (class_of(*q) == kSign) ++q;
  // The digits of a real are few (a handful on either side of the point): one at a time. A
  // field that is only checked drops m, and the compiler the arithmetic with it.
  uint64_t m = 0;
  const char* first = q;
  for (unsigned d; (d = static_cast<unsigned char>(*q - '0')) <= 9; ++q) m = m * 10 + d;
  int digits = static_cast<int>(q - first), scale = 0;
  if (*q == '.') {
    const char* fraction = ++q;
    for (unsigned d; (d = static_cast<unsigned char>(*q - '0')) <= 9; ++q) m = m * 10 + d;
    scale = -static_cast<int>(q - fraction);
    digits -= scale;
  }
  if (digits == 0) return false;
  if (class_of(*q) == kExponent) {
    ++q;
    const bool eneg = *q == '-';
    if (class_of(*q) == kSign) ++q;
    int x = 0, n = 0;
    for (; class_of(*q) == kDigit; ++q, ++n) x = x * 10 + (*q - '0');
    if (n == 0 || n > 4) return false;
    scale += eneg ? -x : x;
  }
  if (!is_separator(*q)) return false;
  if (!keep) return true;
  // More than 19 digits may have wrapped m; those, and the values that one multiplication or
  // division cannot round exactly, are the general conversion's.
  if (digits > 19 || m > (uint64_t{1} << 53) || scale < -22 || scale > 22) return false;
  double v = static_cast<double>(m);
  v = scale < 0 ? v / kPow10[-scale] : v * kPow10[scale];
  *value = static_cast<float>(neg ? -v : v);
  return true;
}

}  // namespace fast
}  // namespace zemb
