// The free-format cards: read as "A80", scanned by the standard formatted scan's rules, and every
// field that the scan does not take whole reported at its column.
#include <cmath>
#include <cstdarg>
#include <string>

#include "input/byteclass.h"
#include "input/card_input.h"
#include "input/forstuff.h"
#include "input/reader_internal.h"
#include "input/realscan.h"

namespace zemb {

void read_free_card(CardInput& in, char text[81]) {
  readers::read_free_format_card(in, "A80", text);
  for (char* c = text; *c; ++c)
    if (*c == ',') *c = ' ';
}

namespace {

constexpr int kScanFields = 18;  // the most conversions of any free-format card
constexpr int32_t kFreeColumns = 80;

// What one conversion of the scan met, for the report of the fields it did not take whole.
struct ScanTrace {
  char kind = 0;       // 'l' %ld, 'h' %hd, 'f' %f, 'g' %lf, 's' %s
  int32_t start = -1;  // where its token starts; -1: the scan ended before it
  int32_t stop = -1;   // where the conversion stopped (at start: nothing convertible)
  bool stored = false;
  bool beyond = false;         // an integer outside the range of its stored width
  bool infinite = false;       // a real beyond single precision
  int32_t bare_exponent = -1;  // where an exponent letter without digits stands in the number
  int64_t integer = 0;         // the value stored
  double real = 0.0;
};

// An exponent letter with no digits after it (1.5e 3, 1.5e+x): the standard scan takes the
// letter, and a sign behind it, into the number, which keeps the value of its digits, and goes
// on after them. Returns where that is, or null when the number at start, converted up to stop,
// does not end so.
const char* past_bare_exponent(const char* start, const char* stop) {
  if (*stop != 'E' && *stop != 'e') return nullptr;
  for (const char* c = start; c < stop; ++c)
    if (*c == 'E' || *c == 'e') return nullptr;  // its own exponent had digits
  const char* next = stop + 1;
  if (*next == '+' || *next == '-') ++next;
  return is_digit(*next) ? nullptr : next;
}

// The scan itself; trace (kScanFields entries, or null) learns what each conversion met.
int scan_free_text(const char* text, const char* format, va_list ap, ScanTrace* trace) {
  int stored = 0, field = 0;
  const char* s = text;
  for (const char* f = format; *f;) {
    if (is_scan_blank(*f)) {
      while (is_scan_blank(*s)) ++s;
      ++f;
      continue;
    }
    if (*f != '%') {
      if (*s != *f) break;
      ++s, ++f;
      continue;
    }
    ++f;
    char kind;
    if (f[0] == 'l' && f[1] == 'd') {
      kind = 'l', f += 2;
    } else if (f[0] == 'h' && f[1] == 'd') {
      kind = 'h', f += 2;
    } else if (f[0] == 'l' && f[1] == 'f') {
      kind = 'g', f += 2;
    } else if (f[0] == 'f' || f[0] == 's') {
      kind = *f++;
    } else {
      break;
    }
    ScanTrace scratch;
    ScanTrace& t = trace && field < kScanFields ? trace[field] : scratch;
    ++field;
    t.kind = kind;
    while (is_scan_blank(*s)) ++s;
    if (*s == '\0') break;
    t.start = t.stop = static_cast<int32_t>(s - text);
    if (kind == 'l' || kind == 'h') {
      const ParsedNumber n = scan_number(s, NumberForm::kInteger);
      if (n.empty()) break;
      t.beyond = n.beyond_bits(kind == 'l' ? 32 : 16);
      const uint32_t bits = n.bits32();
      if (kind == 'l') {
        t.integer = static_cast<int32_t>(bits);
        *va_arg(ap, int32_t*) = static_cast<int32_t>(bits);
      } else {
        t.integer = static_cast<int16_t>(bits);
        *va_arg(ap, int16_t*) = static_cast<int16_t>(bits);
      }
      s = n.end;
    } else if (kind == 'f' || kind == 'g') {
      const ParsedNumber n = scan_number(s, NumberForm::kReal);
      if (n.empty()) break;
      const char* end = n.end;
      if (const char* past = past_bare_exponent(s, end)) {
        t.bare_exponent = static_cast<int32_t>(end - text);
        end = past;
      }
      if (kind == 'g') {
        const double v = to_double(n);
        *va_arg(ap, double*) = v;
        t.real = v;
        t.infinite = std::isinf(single_through_double(v));
      } else {
        const float single = to_single_direct(n);
        *va_arg(ap, float*) = single;
        t.real = single;
        t.infinite = std::isinf(single);
      }
      s = end;
    } else {
      char* out = va_arg(ap, char*);
      int k = 0;
      while (*s && !is_scan_blank(*s) && k < kFreeColumns) out[k++] = *s++;
      while (*s && !is_scan_blank(*s)) ++s;
      out[k] = '\0';
    }
    t.stored = true;
    t.stop = static_cast<int32_t>(s - text);
    ++stored;
  }
  return stored;
}

// The name of the k-th field of a free-format card: the k-th of the blank separated names, or
// for a single name ending in "[]" that name with the index.
std::string free_field_name(const char* names, int k) {
  const char* n = names;
  for (int at = 0;; ++at) {
    while (*n == ' ') ++n;
    const char* end = n;
    while (*end != ' ' && *end != '\0') ++end;
    if (end == n) return "field " + std::to_string(k + 1);
    const bool each = end - n > 2 && end[-2] == '[' && end[-1] == ']';
    if (each) return std::string(n, end - 1) + std::to_string(k) + "]";
    if (at == k) return std::string(n, end);
    n = end;
  }
}

std::string token_at(const char* text, int32_t at) {
  const char* end = text + at;
  while (*end && !is_scan_blank(*end)) ++end;
  return std::string(text + at, static_cast<size_t>(end - (text + at)));
}

std::string stored_text(const ScanTrace& t) {
  if (t.kind == 'l' || t.kind == 'h') return std::to_string(t.integer);
  if (t.infinite) return t.real < 0 ? "-infinity" : "infinity";
  return t.kind == 'f' ? real_text(static_cast<float>(t.real)) : real_text(t.real);
}

// "NAME and every field after it are 0", for a scan that ended before field k.
std::string left_at_zero(const char* names, int k, int fields) {
  return free_field_name(names, k) + (k + 1 < fields ? " and every field after it are 0" : " is 0");
}

const char* integer_hint(const ScanTrace& t, char next) {
  if (t.kind != 'l' && t.kind != 'h') return "";
  if (next == 'O' || next == 'o') return " (the letter O is not a zero)";
  return " (an integer field takes an optional sign and digits only)";
}

// A field whose token the scan took only in part: what it stored, and what became of the rest.
void report_part_taken(CardInput& in, const char* text, const char* names, const ScanTrace* trace,
                       int k, int fields) {
  const ScanTrace& t = trace[k];
  const std::string token = token_at(text, t.start), rest = token_at(text, t.stop);
  std::string message =
      free_field_name(names, k) + ": " + quoted(token) + " read as " + stored_text(t) + "; ";
  const ScanTrace* next = k + 1 < fields ? &trace[k + 1] : nullptr;
  if (!next) {
    message += quoted(rest) + " ignored";
  } else if (next->stored) {
    message += "the rest, " + quoted(rest) + ", is read as " + free_field_name(names, k + 1);
  } else {
    message += "the scan of the card stops at " + quoted(rest) + ", so " +
               left_at_zero(names, k + 1, fields);
  }
  message += integer_hint(t, text[t.stop]);
  diagnose(in, Severity::kWarning, t.stop, message);
}

// A number whose exponent letter has no digits keeps the value of its digits; a number behind it
// is the next field's.
void report_bare_exponent(CardInput& in, const char* text, const char* names,
                          const ScanTrace* trace, int k, int fields) {
  const ScanTrace& t = trace[k];
  std::string message = free_field_name(names, k) + ": " + quoted(token_at(text, t.start)) +
                        " read as " + stored_text(t) + ": its exponent letter has no digits";
  if (k + 1 < fields && trace[k + 1].stored && text[t.stop] != '\0')
    message += "; " + quoted(token_at(text, trace[k + 1].start)) + " is read as " +
               free_field_name(names, k + 1) + " (a blank ends a number)";
  diagnose(in, Severity::kWarning, t.bare_exponent, message);
}

// Text beyond column 80, which the scan never sees, where it cut a value or where the scan
// wanted more fields than the 80 columns held.
void report_beyond_column_80(CardInput& in, const char* names, const ScanTrace* trace, int fields) {
  const char* card = in.reader.card;
  const int32_t len = in.reader.card_len;
  auto separator = [](char c) { return c == ',' || is_scan_blank(c); };
  int32_t from = kFreeColumns;
  while (from < len && separator(card[from])) ++from;
  if (from >= len) return;
  int cut = -1, starved = -1;
  for (int k = 0; k < fields; ++k) {
    const ScanTrace& t = trace[k];
    if (t.start < 0) {
      starved = k;
      break;
    }
    if (!t.stored) break;
    int32_t token_end = t.start;
    while (token_end < len && !separator(card[token_end])) ++token_end;
    if (t.start < kFreeColumns && token_end > kFreeColumns) cut = k;
  }
  if (cut < 0 && starved < 0) return;
  int32_t end = len;
  while (end > from && separator(card[end - 1])) --end;
  std::string message = "the card is read up to column 80; " +
                        quoted(std::string(card + from, static_cast<size_t>(end - from))) +
                        " after it is not read";
  if (cut >= 0)
    message += ": " + free_field_name(names, cut) + " is read as " + stored_text(trace[cut]) +
               " from the part before it";
  if (starved >= 0)
    message += (cut >= 0 ? ", and " : ", so ") + left_at_zero(names, starved, fields);
  diagnose(in, Severity::kWarning, kFreeColumns, message);
}

// Every field of a free-format card that the scan did not take whole, each at its column.
[[gnu::noinline]] void report_free_card(CardInput& in, const char* text, const char* names,
                                        const ScanTrace* trace, int fields) {
  for (int k = 0; k < fields; ++k) {
    const ScanTrace& t = trace[k];
    if (t.start < 0) break;  // the card ended before this field
    const std::string token = token_at(text, t.start);
    const std::string name = free_field_name(names, k);
    if (!t.stored) {
      diagnose(in, Severity::kWarning, t.start,
               name + ": " + quoted(token) +
                   " is not a number; the scan of the card stops there, so " +
                   left_at_zero(names, k, fields) + integer_hint(t, text[t.start]));
      break;
    }
    if (t.beyond)
      diagnose(in, Severity::kWarning, t.start,
               name + ": " + quoted(token) + " is beyond " + (t.kind == 'l' ? "32" : "16") +
                   " bits: read as " + stored_text(t));
    if (t.infinite)
      diagnose(
          in, Severity::kWarning, t.start,
          name + ": " + quoted(token) + " is beyond single precision: read as " + stored_text(t));
    if (!is_scan_blank(text[t.stop]) && text[t.stop] != '\0') {
      report_part_taken(in, text, names, trace, k, fields);
      if (k + 1 < fields && !trace[k + 1].stored) break;  // told with this field
    } else if (t.bare_exponent >= 0) {
      report_bare_exponent(in, text, names, trace, k, fields);
    }
  }
  if (in.reader.card_len > kFreeColumns) report_beyond_column_80(in, names, trace, fields);
}

bool whole_scan(const char* text, const ScanTrace* trace, int fields) {
  for (int k = 0; k < fields; ++k) {
    const ScanTrace& t = trace[k];
    if (t.start < 0) return true;
    if (!t.stored || t.beyond || t.infinite || t.bare_exponent >= 0) return false;
    if (!is_scan_blank(text[t.stop]) && text[t.stop] != '\0') return false;
  }
  return true;
}

int conversions(const char* format) {
  int n = 0;
  for (const char* f = format; *f; ++f) n += *f == '%';
  return n < kScanFields ? n : kScanFields;
}

}  // namespace

int free_scan(const char* text, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  const int stored = scan_free_text(text, format, ap, nullptr);
  va_end(ap);
  return stored;
}

int free_card(CardInput& in, const char* names, const char* format, ...) {
  char text[kFreeColumns + 1];
  read_free_card(in, text);
  ScanTrace trace[kScanFields];
  va_list ap;
  va_start(ap, format);
  const int stored = scan_free_text(text, format, ap, trace);
  va_end(ap);
  const int fields = conversions(format);
  if (!whole_scan(text, trace, fields) || in.reader.card_len > kFreeColumns)
    report_free_card(in, text, names, trace, fields);
  return stored;
}

}  // namespace zemb
