#include "input/realscan.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "input/byteclass.h"

namespace zemb {

namespace {

// Copies the number at s into out in the form from_chars takes (no leading '+', exponent
// letter 'e'); returns its length in out (0 when there is none) and where it ends in s.
size_t normalise(const char* s, bool d_exponent, char* out, size_t cap, const char** stop,
                 bool* exponent_open) {
  *exponent_open = false;
  const char* p = s;
  size_t n = 0;
  auto put = [&](char c) {
    if (n + 1 < cap) out[n++] = c;
  };
  if (*p == '+' || *p == '-') {
    if (*p == '-') put('-');
    ++p;
  }
  size_t digits = 0;
  while (is_digit(*p)) put(*p++), ++digits;
  if (*p == '.') {
    put(*p++);
    while (is_digit(*p)) put(*p++), ++digits;
  }
  if (digits == 0) {
    *stop = s;
    return 0;
  }
  char e = *p;
  if (e == 'E' || e == 'e' || (d_exponent && (e == 'D' || e == 'd'))) {
    const char* q = p + 1;
    bool neg = false;
    bool sign = *q == '+' || *q == '-';
    if (sign) neg = *q++ == '-';
    if (is_digit(*q)) {
      *exponent_open = !sign;
      put('e');
      if (neg) put('-');
      // Leading zeros carry nothing; a huge exponent is clamped so that it still says
      // "overflow" or "underflow" without growing the text.
      while (*q == '0') ++q;
      const char* first = q;
      while (is_digit(*q)) ++q;
      if (q - first > 6) first = q - 6, put('9');
      for (const char* c = first; c < q; ++c) put(*c);
      if (first == q) put('0');
      p = q;
    }
  }
  *stop = p;
  out[n] = '\0';
  return n;
}

// Decimal numbers of at most 19 significant digits whose value m * 10^e has m below 2^53 and
// |e| at most 22 are exact as m and 10^e in doubles, so one multiplication or division rounds
// them correctly. That covers nearly every number of a deck; the rest take the general path.
bool scan_simple(const char* s, bool d_exponent, double* value, const char** stop,
                 bool* exponent_open) {
  static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = s;
  bool neg = false;
  if (*p == '+' || *p == '-') neg = *p++ == '-';
  uint64_t m = 0;
  const char* first = p;
  while (is_digit(*p)) m = m * 10 + static_cast<uint64_t>(*p++ - '0');
  int digits = static_cast<int>(p - first), scale = 0;
  if (*p == '.') {
    const char* fraction = ++p;
    while (is_digit(*p)) m = m * 10 + static_cast<uint64_t>(*p++ - '0');
    scale = -static_cast<int>(p - fraction);
    digits -= scale;
  }
  // More digits than 19 may have wrapped m (leading zeros included: such numbers are rare).
  if (digits == 0 || digits > 19) return false;
  bool open = false;
  char e = *p;
  if (e == 'E' || e == 'e' || (d_exponent && (e == 'D' || e == 'd'))) {
    const char* q = p + 1;
    bool eneg = false;
    bool sign = *q == '+' || *q == '-';
    if (sign) eneg = *q++ == '-';
    if (is_digit(*q)) {
      open = !sign;
      int x = 0;
      for (; is_digit(*q); ++q) {
        if (x > 1000) return false;
        x = x * 10 + (*q - '0');
      }
      scale += eneg ? -x : x;
      p = q;
    }
  }
  if (m > (uint64_t{1} << 53) || scale < -22 || scale > 22) return false;
  double v = static_cast<double>(m);
  v = scale < 0 ? v / kPow10[-scale] : v * kPow10[scale];
  *value = neg ? -v : v;
  *stop = p;
  *exponent_open = open;
  return true;
}

}  // namespace

double scan_real(const char* s, bool d_exponent, const char** stop, bool* exponent_open) {
  double fast;
  const char* fast_stop;
  bool open;
  if (scan_simple(s, d_exponent, &fast, &fast_stop, &open)) {
    if (stop) *stop = fast_stop;
    if (exponent_open) *exponent_open = open;
    return fast;
  }
  char text[512];
  const char* end;
  size_t n = normalise(s, d_exponent, text, sizeof text, &end, &open);
  if (stop) *stop = end;
  if (exponent_open) *exponent_open = open;
  if (n == 0) return 0.0;
  double v = 0.0;
  auto r = std::from_chars(text, text + n, v);
  if (r.ec == std::errc::result_out_of_range) v = std::strtod(text, nullptr);
  return v;
}

float scan_float(const char* s) {
  char text[512];
  const char* end;
  bool open;
  size_t n = normalise(s, false, text, sizeof text, &end, &open);
  if (n == 0) return 0.0f;
  float v = 0.0f;
  auto r = std::from_chars(text, text + n, v);
  if (r.ec == std::errc::result_out_of_range) v = std::strtof(text, nullptr);
  return v;
}

}  // namespace zemb
