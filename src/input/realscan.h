// The readers' number scanner: decimal text scanned once into a parsed number, which the
// conversions below turn into binary integers and reals, correctly rounded, without locale,
// inf, nan or hex forms.
#pragma once

#include <cstdint>

#include "input/decimal.h"

namespace zemb {

// What a number may hold: [sign] digits for an integer; [sign] digits [. digits] [exponent] for
// a real, whose exponent is E or e (also D or d for kRealOrD) with an optional sign and digits.
enum class NumberForm : uint8_t { kInteger, kReal, kRealOrD };

struct ParsedNumber {
  const char* begin = nullptr;       // where the number starts (at its sign)
  const char* after_sign = nullptr;  // past the sign, if any
  // Past the number's last character; begin when it has no mantissa digit (nothing to convert).
  // An exponent letter without digits is not the number's.
  const char* end = nullptr;
  uint64_t mantissa = 0;    // every mantissa digit as one integer, modulo 2^64
  int32_t digits = 0;       // mantissa digits as written, leading zeros included
  int32_t significant = 0;  // mantissa digits from the first that is not zero
  int32_t scale = 0;        // the power of ten of the last mantissa digit (held near +-10^6)
  bool negative = false;
  // The number ends in an exponent letter and digits without a sign between them (so that a sign
  // right behind would still be the exponent's to a reader that checks the token character by
  // character).
  bool exponent_open = false;
  NumberForm form = NumberForm::kReal;

  bool empty() const { return digits == 0; }
  // The mantissa holds every digit exactly.
  bool mantissa_exact() const { return significant <= 19; }
  // The integer's value kept modulo 2^32, as 32-bit arithmetic digit by digit gives it.
  uint32_t bits32() const {
    const auto low = static_cast<uint32_t>(mantissa);
    return negative ? 0u - low : low;
  }
  // Whether the integer lies outside [-2^(bits-1), 2^(bits-1)), the range of its stored width.
  bool beyond_bits(int bits) const {
    if (!mantissa_exact()) return true;
    const uint64_t limit = uint64_t{1} << (bits - 1);
    return negative ? mantissa > limit : mantissa >= limit;
  }
};

// Scans the longest prefix of s of the form.
ParsedNumber scan_number(const char* s, NumberForm form);

// The real, correctly rounded to double: magnitudes beyond double give an infinity, below it
// zero or a subnormal, as strtod does. An empty number is 0.0.
double to_double(const ParsedNumber& n);

// The real rounded once, straight to single precision, as strtof does: the free-format scan's %f.
float to_single_direct(const ParsedNumber& n);

// The real through double to single: the free-field and fixed-column readers.
inline float to_single_through_double(const ParsedNumber& n) {
  return single_through_double(to_double(n));
}

// The scan and the double conversion in one: the real at s (E exponents, also D when
// d_exponent); *stop is where it ends (s when nothing was convertible).
double scan_real(const char* s, bool d_exponent, const char** stop = nullptr,
                 bool* exponent_open = nullptr);

// The same form (E exponents only) rounded once, straight to single precision.
float scan_float(const char* s);

}  // namespace zemb
