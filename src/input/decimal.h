// The exact conversion of a short decimal, and the two roundings of a real to single precision
// that the readers use: shared by the number scanner and the fast path, so that both give the
// same bits for the same text.
#pragma once

#include <cstdint>

namespace zemb {

// A decimal m * 10^scale with m at most 2^53 and |scale| at most 22 is exact as m and 10^scale
// in doubles, so one multiplication or division rounds it correctly. That covers nearly every
// number of a deck; the rest take the general conversion.
inline constexpr uint64_t kExactMantissa = uint64_t{1} << 53;
inline constexpr int kExactScale = 22;

inline constexpr double kPow10Double[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

[[gnu::always_inline]] inline bool is_exact_decimal(uint64_t m, int scale) {
  return m <= kExactMantissa && scale >= -kExactScale && scale <= kExactScale;
}

// m * 10^scale, correctly rounded; is_exact_decimal(m, scale) must hold.
[[gnu::always_inline]] inline double exact_decimal(uint64_t m, int scale, bool negative) {
  double v = static_cast<double>(m);
  v = scale < 0 ? v / kPow10Double[-scale] : v * kPow10Double[scale];
  return negative ? -v : v;
}

// The free-field and fixed-column readers convert a real to double and hold it as a single: two
// roundings, which a value near the midpoint of two singles can tell from one.
[[gnu::always_inline]] inline float single_through_double(double value) {
  return static_cast<float>(value);
}

}  // namespace zemb
