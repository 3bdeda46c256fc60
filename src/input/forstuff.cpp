#include "input/forstuff.h"

#include <charconv>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "input/realscan.h"
#include "zemb.h"

namespace zemb {

namespace {

constexpr int kFieldMax = 80;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Optional sign and decimal digits after leading blanks and tabs, kept modulo 2^32.
int32_t field_integer(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = *s++ == '-';
  uint32_t v = 0;
  while (is_digit(*s)) v = v * 10u + static_cast<uint32_t>(*s++ - '0');
  return static_cast<int32_t>(neg ? 0u - v : v);
}

// A character that ends a free-field token: end of line, a comma, or a code of 32 or less
// (the deck's bytes are signed characters, so 128-255 count too).
bool ends_token(char c) {
  return c == ',' || static_cast<signed char>(c) <= 32;
}

// Stores the k-th item of a descriptor token, into the token's array or through the item's
// own pointer (a null one drops the value). The caller's variables may be fields of packed
// records, so they are written as bytes.
template <class T>
void store(void* array, void* dest, int k, T v) {
  if (array)
    std::memcpy(static_cast<char*>(array) + static_cast<size_t>(k) * sizeof(T), &v, sizeof v);
  else if (dest)
    std::memcpy(dest, &v, sizeof v);
}

// Reads one deck line piece into buf as a C string without its line feed. Returns false at
// end of file when nothing at all could be read.
bool read_card(Run& run, char* buf, int32_t* len, bool* hit_eof) {
  run.diag.card_at = run.fpin.tell();
  size_t n = run.fpin.read_line(buf, hit_eof);
  if (n > 0 && buf[n - 1] == '\n') --n;
  buf[n] = '\0';
  *len = static_cast<int32_t>(n);
  return n > 0 || !*hit_eof;
}

}  // namespace

// ---- format-directed reader ------------------------------------------------------------------

void for_fscanf_unchecked(Run& run, const char* format, ...) {
  bool hit_eof;
  if (!read_card(run, run.card, &run.card_len, &hit_eof)) for_err(run, 1);
  ++run.inpln;
  run.last_card_free = false;
  const char* card = run.card;
  int32_t col = 0;
  const int32_t len = run.card_len;

  va_list ap;
  va_start(ap, format);
  const char* f = format;
  for (;;) {
    while (*f == ' ') ++f;
    if (*f == '\0') break;
    // The array form takes one pointer for the whole token (a null one drops its values).
    const bool array_form = *f == '*';
    void* array = nullptr;
    if (array_form) {
      array = va_arg(ap, void*);
      ++f;
    }
    int repeat = 0;
    while (is_digit(*f) && repeat < 10000) repeat = repeat * 10 + (*f++ - '0');
    while (is_digit(*f)) ++f;
    if (repeat == 0) repeat = 1;
    char letter = *f;
    if (letter != '\0') ++f;
    int width = 0;
    while (is_digit(*f) && width < 10000) width = width * 10 + (*f++ - '0');
    while (is_digit(*f)) ++f;
    if (width == 0) width = 1;

    const bool stores = letter == 'I' || letter == 'i' || letter == 'F' || letter == 'f' ||
                        letter == 'A' || letter == 'a';
    for (int k = 0; k < repeat; ++k) {
      char field[kFieldMax + 1];
      int take = width;
      if (take > len - col) take = len - col;
      if (take < 0) take = 0;
      int keep = take < kFieldMax ? take : kFieldMax;
      std::memcpy(field, card + col, static_cast<size_t>(keep));
      field[keep] = '\0';
      run.card_col = col;
      col += take;
      if (!stores) continue;
      void* dest = array_form ? nullptr : va_arg(ap, void*);
      switch (letter) {
        case 'I':
          store(array, dest, k, field_integer(field));
          break;
        case 'i':
          store(array, dest, k, static_cast<int16_t>(field_integer(field)));
          break;
        case 'F':
          store(array, dest, k, ascii2double(field));
          break;
        case 'f':
          store(array, dest, k, static_cast<float>(ascii2double(field)));
          break;
        case 'A': {
          int end = keep;
          while (end > 1 && field[end - 1] == ' ') --end;
          field[end] = '\0';
          // Strings are stored one after another in array form, each width + 1 bytes.
          char* out =
              array ? static_cast<char*>(array) + k * (width + 1) : static_cast<char*>(dest);
          if (out) std::memcpy(out, field, static_cast<size_t>(end) + 1);
          break;
        }
        case 'a':
          store(array, dest, k, field[0]);
          break;
      }
    }
    while (*f != ' ' && *f != '\0') ++f;
  }
  va_end(ap);
  run.card_col = -1;
}

double ascii2double(const char* ascii) {
  if (*ascii == '\0') return 0.0;
  char copy[2 * kFieldMax + 4];
  size_t n = std::strlen(ascii);
  if (n > 2 * kFieldMax) n = 2 * kFieldMax;
  std::memcpy(copy, ascii, n);
  copy[n] = '\0';

  char* p = copy;
  while (*p && !is_digit(*p) && *p != '+' && *p != '-' && *p != '.') ++p;
  if (*p) {
    for (++p; *p && *p != ' '; ++p) {
      if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') {
        if (p[1] == ' ') p[1] = '+';
        break;
      }
      if (*p == '+' || *p == '-') {
        std::memmove(p + 1, p, std::strlen(p) + 1);
        *p = 'E';
        break;
      }
    }
  }
  const char* s = copy;
  while (*s == ' ' || *s == '\t') ++s;
  return scan_real(s, true);
}

// ---- reports -----------------------------------------------------------------------------------

namespace {

const char* warning_text(int errnum) {
  return errnum == 1   ? "Premature End Of Line"
         : errnum == 2 ? "Float Run-together"
                       : "Unknown warning";
}

// The console's warning, once a kind and run.
void console_warning(Run& run, int errnum) {
  if ((run.warned & errnum) == 0)
    run.con.printf("\a** Warning, input line #%ld: %s\n", static_cast<long>(run.inpln),
                   warning_text(errnum));
  run.warned = static_cast<uint16_t>(run.warned | errnum);
}

const char* error_text(int errnum) {
  static const char* const kText[] = {"",
                                      "Premature End Of File",
                                      "Non-short value",
                                      "Non-long value",
                                      "Non-float value",
                                      "Non-double value",
                                      "Non-unsigned short value"};
  return errnum >= 0 && errnum <= 6 ? kText[errnum] : "Unknown error";
}

void console_error(Run& run, int errnum) {
  run.con.printf(" ### Input error at line #%ld: %s\n     Use \"free format\" input if possible\n",
                 static_cast<long>(run.inpln), error_text(errnum));
}

}  // namespace

void for_war(Run& run, int errnum) {
  console_warning(run, errnum);
  diagnose_here(run, Severity::kWarning, warning_text(errnum));
}

void for_err(Run& run, int errnum) {
  console_error(run, errnum);
  diagnose_here(run, Severity::kError, error_text(errnum));
  fail(run);
}

// ---- free-field readers ------------------------------------------------------------------------

void for_newline(Run& run) {
  bool hit_eof;
  read_card(run, run.for_line, &run.for_len, &hit_eof);
  if (hit_eof) for_err(run, 1);
  // The line is a C string to the scanners: a NUL byte in it ends it there.
  if (run.fpin.last_had_nul())
    run.for_len = static_cast<int32_t>(strnlen(run.for_line, static_cast<size_t>(run.for_len)));
  run.for_ptr = 0;
  ++run.inpln;
  run.last_card_free = true;
  run.diag.record_line = run.inpln;
  run.diag.record_values = 0;
}

namespace {

// Which bytes start a number: 1 for those, 2 for the NUL that ends every line, 0 otherwise, so
// that the scan below makes one test a character.
struct NumberStarts {
  uint8_t at[256] = {};
  constexpr explicit NumberStarts(bool point) {
    for (unsigned char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '-'}) at[c] = 1;
    if (point) at[static_cast<unsigned char>('.')] = 1;
    at[0] = 2;
  }
};
constexpr NumberStarts kLongStarts(false);
constexpr NumberStarts kFloatStarts(true);

// The values on a line as the free-field readers take them: a token starts at a digit, sign or
// point and runs to the next separator.
int32_t values_on(const char* line, int32_t len) {
  int32_t n = 0;
  for (int32_t k = 0; k < len;) {
    const char c = line[k];
    if (is_digit(c) || c == '+' || c == '-' || c == '.') {
      ++n;
      while (k < len && !ends_token(line[k])) ++k;
    } else {
      ++k;
    }
  }
  return n;
}

// Says which value of which record came from a line after the record's first one: the slip
// that moves every later value of a short card by one field.
[[gnu::noinline]] void report_continuation(Run& run) {
  const Diagnostics& d = run.diag;
  std::string what = d.record ? std::string("the ") + d.record->name : "the record";
  std::string value;
  int32_t k = 0;
  if (d.record)
    for (const char* const* n = d.record->names; *n && k <= d.record_values; ++n, ++k)
      if (k == d.record_values) value = *n;
  if (value.empty()) value = "value " + std::to_string(d.record_values + 1);
  diagnose_here(run, Severity::kWarning,
                "Premature End Of Line: " + what + " of line " + std::to_string(d.record_line) +
                    " goes on here; " + value + " taken from line " + std::to_string(run.inpln));
}

// Moves for_ptr to the next character that can start a number, reading further lines as
// needed (with the once-per-run warning that a record went on to the next line), and returns
// where it is.
[[gnu::noinline]] const char* find_number_on_next_lines(Run& run, const NumberStarts& starts) {
  bool continued = false;
  for (;;) {
    if (run.for_ptr < 0 || run.for_ptr >= run.for_len) {
      console_warning(run, 1);
      const int32_t first_line = run.diag.record_line;
      const int32_t values = run.diag.record_values + values_on(run.for_line, run.for_len);
      continued = run.for_ptr >= 0;
      for_newline(run);
      run.diag.record_line = first_line;
      run.diag.record_values = values;
    }
    const char* line = run.for_line;
    const char* p = line + run.for_ptr;
    while (starts.at[static_cast<unsigned char>(*p)] == 0) ++p;
    if (*p != '\0') {
      run.for_ptr = static_cast<int32_t>(p - line);
      if (continued) report_continuation(run);
      return p;
    }
    run.for_ptr = run.for_len;  // a NUL is the end of the line, wherever it stands
  }
}

// The common case, kept small enough to inline: the number is on the current line.
inline const char* find_number(Run& run, const NumberStarts& starts) {
  if (run.for_ptr >= 0) {
    const char* line = run.for_line;
    const char* p = line + run.for_ptr;
    while (starts.at[static_cast<unsigned char>(*p)] == 0) ++p;
    if (*p != '\0') {
      run.for_ptr = static_cast<int32_t>(p - line);
      return p;
    }
  }
  return find_number_on_next_lines(run, starts);
}

// A token that its reader cannot take: the run ends, a check reports it and goes on after
// the token. for_ptr stands on the first character that does not fit.
[[gnu::noinline]] void bad_token(Run& run, int errnum, const char* start) {
  const char* end = run.for_line + run.for_ptr;
  while (!ends_token(*end)) ++end;
  const std::string token(start, static_cast<size_t>(end - start));
  const char* hint = errnum == 3 ? "an integer field takes an optional sign and digits only"
                                 : "a real takes digits, a point and an exponent only";
  console_error(run, errnum);
  diagnose_here(run, Severity::kError,
                std::string(error_text(errnum)) + " " + quoted(token) + ": " + hint);
  if (run.diag.mode != DeckMode::kCheck) fail(run);
  run.for_ptr = static_cast<int32_t>(end - run.for_line);
}

}  // namespace

// The line ends in a NUL at for_len, which the scans below use as their stop.

int32_t for_getlong(Run& run) {
  const char* p = find_number(run, kLongStarts);
  const char* line = run.for_line;
  const bool neg = *p == '-';
  const char* q = (*p == '-' || *p == '+') ? p + 1 : p;
  uint32_t v = 0;
  for (; is_digit(*q); ++q) v = v * 10u + static_cast<uint32_t>(*q - '0');
  // After its first character the token may hold digits only.
  run.for_ptr = static_cast<int32_t>(q - line);
  if (!ends_token(*q)) bad_token(run, 3, p);
  return static_cast<int32_t>(neg ? 0u - v : v);
}

double for_getfloat(Run& run) {
  const char* start = find_number(run, kFloatStarts);
  const char* line = run.for_line;
  const char* p;
  bool exponent;
  auto value = static_cast<float>(scan_real(start, true, &p, &exponent));
  // What the conversion took is a valid token; check the rest of it, character by character.
  if (p == start) ++p;
  for (; !ends_token(*p); ++p) {
    char c = *p;
    if (is_digit(c) || c == '.') continue;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      exponent = true;
      continue;
    }
    if (c == '+' || c == '-') {
      if (exponent) {
        exponent = false;
        continue;
      }
      for_war(run, 2);
      break;
    }
    run.for_ptr = static_cast<int32_t>(p - line);
    bad_token(run, 4, start);
    return value;
  }
  run.for_ptr = static_cast<int32_t>(p - line);
  return value;
}

// ---- free-format cards -------------------------------------------------------------------------

void read_free_card(Run& run, char text[81]) {
  for_fscanf(run, "A80", text);
  for (char* c = text; *c; ++c)
    if (*c == ',') *c = ' ';
}

int free_scan(const char* text, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int stored = 0;
  const char* s = text;
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  for (const char* f = format; *f;) {
    if (space(*f)) {
      while (space(*s)) ++s;
      ++f;
      continue;
    }
    if (*f != '%') {
      if (*s != *f) break;
      ++s, ++f;
      continue;
    }
    ++f;
    while (space(*s)) ++s;
    if (*s == '\0') break;
    if (f[0] == 'l' && f[1] == 'd') {
      f += 2;
      const char* q = s;
      bool neg = false;
      if (*q == '+' || *q == '-') neg = *q++ == '-';
      if (!is_digit(*q)) break;
      uint32_t v = 0;
      while (is_digit(*q)) v = v * 10u + static_cast<uint32_t>(*q++ - '0');
      *va_arg(ap, int32_t*) = static_cast<int32_t>(neg ? 0u - v : v);
      s = q;
    } else if (f[0] == 'h' && f[1] == 'd') {
      f += 2;
      const char* q = s;
      bool neg = false;
      if (*q == '+' || *q == '-') neg = *q++ == '-';
      if (!is_digit(*q)) break;
      uint32_t v = 0;
      while (is_digit(*q)) v = v * 10u + static_cast<uint32_t>(*q++ - '0');
      *va_arg(ap, int16_t*) = static_cast<int16_t>(neg ? 0u - v : v);
      s = q;
    } else if (f[0] == 'f' || (f[0] == 'l' && f[1] == 'f')) {
      bool dbl = f[0] == 'l';
      f += dbl ? 2 : 1;
      const char* end;
      double v = scan_real(s, false, &end);
      if (end == s) break;
      if (dbl) {
        *va_arg(ap, double*) = v;
      } else {
        *va_arg(ap, float*) = scan_float(s);
      }
      s = end;
    } else if (f[0] == 's') {
      ++f;
      char* out = va_arg(ap, char*);
      int k = 0;
      while (*s && !space(*s) && k < 80) out[k++] = *s++;
      while (*s && !space(*s)) ++s;
      out[k] = '\0';
    } else {
      break;
    }
    ++stored;
  }
  va_end(ap);
  return stored;
}

}  // namespace zemb
