// Where a deck line ends, and whether it holds only text, in one pass over its bytes: the fast
// path of the free-field readers takes a line in place only when it does.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "input/byteclass.h"
#include "input/fastdigits.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zemb {

// What a scan tells: the offset of the line feed, or one of these.
inline constexpr size_t kNoLineEnd = SIZE_MAX;    // no line feed among the bytes scanned
inline constexpr size_t kNotText = SIZE_MAX - 1;  // a NUL or control byte before the line feed

namespace linescan {

// Portable: eight bytes a step. The bytes below 32 of a word are flagged exactly up to the first
// one; above it a borrow may flag a byte of 32 too, so every flagged byte is looked at.
inline size_t find_line_end_portable(const char* p, size_t n) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  for (size_t at = 0; at < n; at += 8) {
    const uint64_t x = load8(p + at);
    for (uint64_t hits = (x - 32 * kOnes) & ~x & kHighs; hits != 0; hits &= hits - 1) {
      const size_t k = at + static_cast<size_t>(std::countr_zero(hits) >> 3);
      if (k >= n) return kNoLineEnd;
      const auto c = static_cast<unsigned char>(p[k]);
      if (c == '\n') return k;
      if (is_deck_control(static_cast<char>(c))) return kNotText;
    }
  }
  return kNoLineEnd;
}

#if defined(__SSE2__)
// Thirty-two bytes a step, as two halves. A signed comparison flags the bytes below 32 and those
// from 128 on, which are rare in a deck and separators like a blank.
inline size_t find_line_end_sse2(const char* p, size_t n) {
  const __m128i below = _mm_set1_epi8(32);
  for (size_t at = 0; at < n; at += 32) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 16));
    auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(below, lo))) |
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(below, hi))) << 16;
    for (; hits != 0; hits &= hits - 1) {
      const size_t k = at + static_cast<size_t>(std::countr_zero(hits));
      if (k >= n) return kNoLineEnd;
      const auto c = static_cast<unsigned char>(p[k]);
      if (c == '\n') return k;
      if (is_deck_control(static_cast<char>(c))) return kNotText;
    }
  }
  return kNoLineEnd;
}
#endif

}  // namespace linescan

// The offset of the first line feed among the first n bytes at p, kNotText when a byte that
// text does not hold comes before it, kNoLineEnd when there is none. The scan loads whole words:
// n rounded up to 32 bytes must be readable.
[[gnu::always_inline]] inline size_t find_line_end(const char* p, size_t n) {
#if defined(__SSE2__)
  return linescan::find_line_end_sse2(p, n);
#else
  return linescan::find_line_end_portable(p, n);
#endif
}

}  // namespace zemb
