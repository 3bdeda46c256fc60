// Runs of decimal digits read eight at a time in a 64-bit word (portable: plain integer
// arithmetic, no instruction-set extension).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace zemb {

// Eight bytes from p, the first in the lowest byte of the word.
[[gnu::always_inline]] inline uint64_t load8(const char* p) {
  uint64_t x;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&x, p, sizeof x);
  } else {
    x = 0;
    for (int k = 7; k >= 0; --k) x = (x << 8) | static_cast<unsigned char>(p[k]);
  }
  return x;
}

// The number of digits that x starts with (0 to 8). Above digits only, a byte minus '0' has its
// high bit set when it is below '0' or from B0 on, and a byte plus 46 when it is from ':' to B9,
// so the first byte that is no digit is flagged; a borrow or carry out of it can only disturb the
// bytes above it. No flag at all counts 64 bits, eight digits.
[[gnu::always_inline]] inline int leading_digits(uint64_t x) {
  constexpr uint64_t kZeros = 0x3030303030303030u, kAboveNine = 0x4646464646464646u;
  constexpr uint64_t kHighs = 0x8080808080808080u;
  const uint64_t other = ((x - kZeros) | (x + kAboveNine)) & kHighs;
  return std::countr_zero(other) >> 3;
}

// The value of the first n digits of x (1 to 8 of them): less '0' each and shifted to the top of
// the word (which drops the bytes after them, and any borrow out of the digits there is none)
// they read as an eight-digit number with leading zeros, which three multiplications fold. The
// difference is the one that leading_digits takes.
[[gnu::always_inline]] inline uint32_t digits_value(uint64_t x, int n) {
  x = (x - 0x3030303030303030u) << (8 * (8 - n));
  x = ((x * (10 * 256 + 1)) >> 8) & 0x00FF00FF00FF00FFu;
  x = ((x * (100 * 65536 + 1)) >> 16) & 0x0000FFFF0000FFFFu;
  return static_cast<uint32_t>((x * (10000 * (uint64_t{1} << 32) + 1)) >> 32);
}

inline constexpr uint32_t kPow10u32[9] = {1,      10,      100,      1000,     10000,
                                          100000, 1000000, 10000000, 100000000};

// Reads the digits at q (one or more): the position after them, with their value modulo 2^32 (as
// one digit at a time in 32-bit arithmetic gives it). Eight bytes from every digit on must be
// readable.
[[gnu::always_inline]] inline const char* digits_mod32(const char* q, uint32_t* v) {
  uint64_t x = load8(q);
  int n = leading_digits(x);
  uint32_t acc = digits_value(x, n);
  q += n;
  // Nine digits and more: a word at a time, modulo 2^32.
  while (n == 8) {
    x = load8(q);
    n = leading_digits(x);
    if (n == 0) break;
    acc = acc * kPow10u32[n] + digits_value(x, n);
    q += n;
  }
  *v = acc;
  return q;
}

}  // namespace zemb
