#include "input/realscan.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "input/byteclass.h"

namespace zemb {

namespace {

// Copies the number at s into out in the form from_chars takes, for the general conversion (no
// leading '+', exponent letter 'e'); returns its length in out (0 when there is none) and where it
// ends in s.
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

}  // namespace

ParsedNumber scan_number(const char* s, NumberForm form) {
  ParsedNumber n;
  n.begin = s;
  n.form = form;
  const char* p = s;
  if (*p == '+' || *p == '-') n.negative = *p++ == '-';
  n.after_sign = p;
  uint64_t m = 0;
  int32_t digits = 0, significant = 0;
  auto mantissa_digit = [&](char c) {
    m = m * 10 + static_cast<uint64_t>(c - '0');
    ++digits;
    if (significant > 0 || c != '0') ++significant;
  };
  for (; is_digit(*p); ++p) mantissa_digit(*p);
  int32_t scale = 0;
  if (form != NumberForm::kInteger && *p == '.') {
    for (++p; is_digit(*p); ++p) mantissa_digit(*p), --scale;
  }
  n.mantissa = m;
  n.digits = digits;
  n.significant = significant;
  if (digits == 0) {
    n.end = s;
    return n;
  }
  const char e = *p;
  const bool letter =
      e == 'E' || e == 'e' || (form == NumberForm::kRealOrD && (e == 'D' || e == 'd'));
  if (form != NumberForm::kInteger && letter) {
    const char* q = p + 1;
    const bool sign = *q == '+' || *q == '-';
    const bool negative = *q == '-';
    if (sign) ++q;
    if (is_digit(*q)) {
      n.exponent_open = !sign;
      // Held at a bound far past every exponent that a double can take, so that it never wraps.
      int32_t x = 0;
      for (; is_digit(*q); ++q)
        if (x < 1000000) x = x * 10 + (*q - '0');
      scale += negative ? -x : x;
      p = q;
    }
  }
  n.scale = scale;
  n.end = p;
  return n;
}

double to_double(const ParsedNumber& n) {
  if (n.empty()) return 0.0;
  if (n.mantissa_exact() && is_exact_decimal(n.mantissa, n.scale))
    return exact_decimal(n.mantissa, n.scale, n.negative);
  char text[512];
  const char* end;
  bool open;
  const size_t length =
      normalise(n.begin, n.form == NumberForm::kRealOrD, text, sizeof text, &end, &open);
  double v = 0.0;
  auto r = std::from_chars(text, text + length, v);
  if (r.ec == std::errc::result_out_of_range) v = std::strtod(text, nullptr);
  return v;
}

float to_single_direct(const ParsedNumber& n) {
  if (n.empty()) return 0.0f;
  char text[512];
  const char* end;
  bool open;
  const size_t length =
      normalise(n.begin, n.form == NumberForm::kRealOrD, text, sizeof text, &end, &open);
  float v = 0.0f;
  auto r = std::from_chars(text, text + length, v);
  if (r.ec == std::errc::result_out_of_range) v = std::strtof(text, nullptr);
  return v;
}

double scan_real(const char* s, bool d_exponent, const char** stop, bool* exponent_open) {
  const ParsedNumber n = scan_number(s, d_exponent ? NumberForm::kRealOrD : NumberForm::kReal);
  if (stop) *stop = n.end;
  if (exponent_open) *exponent_open = n.exponent_open;
  return to_double(n);
}

float scan_float(const char* s) {
  return to_single_direct(scan_number(s, NumberForm::kReal));
}

}  // namespace zemb
