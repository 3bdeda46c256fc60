#include "input/realscan.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zemb {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Copies the number at s into out in the form from_chars takes (no leading '+', exponent
// letter 'e'); returns its length in out (0 when there is none) and where it ends in s.
size_t normalise(const char* s, bool d_exponent, char* out, size_t cap, const char** stop) {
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
    if (*q == '+' || *q == '-') neg = *q++ == '-';
    if (is_digit(*q)) {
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

}  // namespace

double scan_real(const char* s, bool d_exponent, const char** stop) {
  char text[512];
  const char* end;
  size_t n = normalise(s, d_exponent, text, sizeof text, &end);
  if (stop) *stop = end;
  if (n == 0) return 0.0;
  double v = 0.0;
  auto r = std::from_chars(text, text + n, v);
  if (r.ec == std::errc::result_out_of_range) v = std::strtod(text, nullptr);
  return v;
}

float scan_float(const char* s) {
  char text[512];
  const char* end;
  size_t n = normalise(s, false, text, sizeof text, &end);
  if (n == 0) return 0.0f;
  float v = 0.0f;
  auto r = std::from_chars(text, text + n, v);
  if (r.ec == std::errc::result_out_of_range) v = std::strtof(text, nullptr);
  return v;
}

}  // namespace zemb
