// The free-field readers: for_newline and the value readers for_getlong and for_getfloat, which
// take their values across lines, with their reports.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "input/byteclass.h"
#include "input/card_input.h"
#include "input/forstuff.h"
#include "input/reader_internal.h"
#include "input/realscan.h"

namespace zemb {

using readers::console_error;
using readers::console_warning;
using readers::control_bytes;
using readers::error_text;
using readers::premature_end;
using readers::read_card;
using readers::values_left_after_comma;

namespace {

bool in_word(char c) {
  return static_cast<signed char>(c) > 32;
}

// A comma between two digits that is the only one of its word ("100,5" among values separated
// by blanks) separates two values, but may have been meant as a decimal point; in a card
// separated by commas ("1,1,1") a word holds several. Returns the first such comma before upto,
// or -1.
int32_t decimal_comma(const char* line, int32_t len, int32_t upto) {
  for (int32_t k = 0; k < len && k < upto;) {
    while (k < len && !in_word(line[k])) ++k;
    int32_t found = -1, count = 0;
    for (; k < len && in_word(line[k]); ++k)
      if (line[k] == ',' && k > 0 && is_digit(line[k - 1]) && is_digit(line[k + 1]) && count++ == 0)
        found = k;
    if (count == 1 && found < upto) return found;
  }
  return -1;
}

// What the comma at `comma` of the line does, for a message.
std::string comma_text(const char* line, int32_t len, int32_t comma) {
  int32_t from = comma, to = comma;
  while (from > 0 && in_word(line[from - 1])) --from;
  while (to < len && in_word(line[to])) ++to;
  return "separates values (" +
         quoted(std::string_view(line + from, static_cast<size_t>(to - from))) +
         " is read as two) and may have been meant as a decimal point";
}

int32_t values_on(const char* line);

// The record that ended on the line in hand left values on it, after a comma that may have been
// meant as a decimal point: that comma made one value two, and every later one moved on.
}  // namespace

[[gnu::noinline]] void readers::values_left_after_comma(CardInput& in) {
  in.reader.comma_pending = false;
  const char* line = in.reader.for_line;
  const int32_t len = in.reader.for_len, at = in.reader.for_ptr;
  if (!in.reader.last_card_free || at <= 0 || at >= len) return;
  const int32_t left = values_on(line + at);
  const int32_t comma = decimal_comma(line, len, at + 1);
  if (left == 0 || comma < 0) return;
  // Told once, however often the line is read.
  const int64_t card_at = in.diag.card_at;
  in.diag.card_at = in.reader.comma_line_at;
  diagnose(in, Severity::kWarning, comma,
           "a comma here " + comma_text(line, len, comma) + ": the card holds " +
               std::to_string(left) + (left == 1 ? " value" : " values") + " more than its fields");
  in.diag.card_at = card_at;
}

namespace {

[[gnu::noinline]] void note_decimal_comma(CardInput& in) {
  if (decimal_comma(in.reader.for_line, in.reader.for_len, in.reader.for_len) < 0) return;
  in.reader.comma_pending = true;
  in.reader.comma_line_at = in.diag.card_at;
}

}  // namespace

void for_newline(CardInput& in) {
  if (in.reader.comma_pending) [[unlikely]]
    values_left_after_comma(in);
  bool hit_eof;
  read_card(in, true, in.reader.for_line, &in.reader.for_len, &hit_eof);
  if (hit_eof) premature_end(in, true);
  in.reader.for_ptr = 0;
  ++in.inpln;
  in.reader.last_card_free = true;
  // The line is a C string to the scanners: a NUL byte in it ends it there.
  if (in.fpin.last_had_control())
    in.reader.for_len = control_bytes(in, in.reader.for_line, in.reader.for_len);
  if (in.diag.lists_cards()) echo_free_line(in, !in.diag.continuing);
  in.diag.record_line = in.inpln;
  in.diag.record_values = 0;
  if (std::memchr(in.reader.for_line, ',', static_cast<size_t>(in.reader.for_len))) [[unlikely]]
    note_decimal_comma(in);
}

namespace {

// What the scans for the next number stop at: a byte that starts one, or the NUL that ends every
// line, one table lookup a byte.
using NumberStarts = uint8_t;
constexpr NumberStarts kLongStarts = bytes::kIntegerStart | bytes::kStringEnd;
constexpr NumberStarts kFloatStarts = bytes::kRealStart | bytes::kStringEnd;

// The values on a line (a C string) as the real reader takes them: a number starts at a digit,
// sign or point and runs to the next separator or to a sign that starts a second number.
// Counts them up to the one of the given index (from 0), and returns where that one starts, or
// nullptr when the line holds no more values than *count.
const char* find_value(const char* line, int32_t index, int32_t* count) {
  int32_t n = 0;
  for (const char* p = line; *p;) {
    const char c = *p;
    if (!is_digit(c) && c != '+' && c != '-' && c != '.') {
      ++p;
      continue;
    }
    if (n == index) {
      *count = n;
      return p;
    }
    ++n;
    const char* start = p;
    bool exponent;
    scan_real(start, true, &p, &exponent);
    if (p == start) ++p;
    for (; !ends_free_token(*p); ++p) {
      if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') exponent = true;
      if (*p != '+' && *p != '-') continue;
      if (!exponent) break;
      exponent = false;
    }
  }
  *count = n;
  return nullptr;
}

int32_t values_on(const char* line) {
  int32_t n;
  find_value(line, -1, &n);
  return n;
}

// Says which value of which record came from a line after the record's first one: the slip
// that moves every later value of a short card by one field.
// Whether every value of the line is an integer (an element group card rather than a nodal
// card, say).
bool only_integers(const char* line) {
  for (const char* p = line; *p; ++p)
    if (*p == '.' || *p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') return false;
  return true;
}

[[gnu::noinline]] void report_continuation(CardInput& in, const std::string& hint) {
  const Diagnostics& d = in.diag;
  std::string what = d.record ? std::string("the ") + d.record->name : "the record";
  std::string value;
  int32_t k = 0;
  if (d.record)
    for (const char* const* n = d.record->names; *n && k <= d.record_values; ++n, ++k)
      if (k == d.record_values) value = *n;
  if (value.empty()) value = "value " + std::to_string(d.record_values + 1);
  diagnose_here(in, Severity::kWarning,
                "Premature End Of Line: " + what + " of line " + std::to_string(d.record_line) +
                    " goes on here; " + value + " taken from line " + std::to_string(in.inpln) +
                    hint);
}

// Moves for_ptr to the next character that can start a number, reading further lines as
// needed (with the once-per-run warning that a record went on to the next line), and returns
// where it is.
[[gnu::noinline]] const char* find_number_on_next_lines(CardInput& in, NumberStarts starts) {
  bool continued = false;
  std::string hint;
  for (;;) {
    if (in.reader.for_ptr < 0 || in.reader.for_ptr >= in.reader.for_len) {
      console_warning(in, 1);
      const int32_t first_line = in.diag.record_line;
      const int32_t on_line = values_on(in.reader.for_line);
      // A nodal section one card short reads the element group card as its last nodal card.
      if (in.diag.record && in.diag.record->before_group_card && in.diag.record_values == 0 &&
          on_line < 10 && only_integers(in.reader.for_line) && in.reader.for_ptr >= 0)
        hint = "; line " + std::to_string(first_line) + " holds " + std::to_string(on_line) +
               " integers, as an element group card does: is a nodal card missing (NUMNP " +
               std::to_string(in.nodes_declared()) + ")?";
      const int32_t values = in.diag.record_values + on_line;
      continued = in.reader.for_ptr >= 0;
      in.diag.continuing = continued;
      for_newline(in);
      in.diag.continuing = false;
      in.diag.record_line = first_line;
      in.diag.record_values = values;
    }
    const char* line = in.reader.for_line;
    const char* p = line + in.reader.for_ptr;
    while (!bytes::has(*p, starts)) ++p;
    if (*p != '\0') {
      in.reader.for_ptr = static_cast<int32_t>(p - line);
      if (continued) report_continuation(in, hint);
      return p;
    }
    in.reader.for_ptr = in.reader.for_len;  // a NUL is the end of the line, wherever it stands
  }
}

// The common case, kept small enough to inline: the number is on the current line.
inline const char* find_number(CardInput& in, NumberStarts starts) {
  if (in.reader.for_ptr >= 0) {
    const char* line = in.reader.for_line;
    const char* p = line + in.reader.for_ptr;
    while (!bytes::has(*p, starts)) ++p;
    if (*p != '\0') {
      in.reader.for_ptr = static_cast<int32_t>(p - line);
      return p;
    }
  }
  return find_number_on_next_lines(in, starts);
}

// A token that its reader cannot take: the run ends, a check reports it and goes on after
// the token. for_ptr stands on the first character that does not fit.
[[gnu::noinline]] void bad_token(CardInput& in, int errnum, const char* start) {
  const char* end = in.reader.for_line + in.reader.for_ptr;
  while (!ends_free_token(*end)) ++end;
  const std::string token(start, static_cast<size_t>(end - start));
  const char* hint = errnum == 3 ? "an integer field takes an optional sign and digits only"
                                 : "a real takes digits, a point and an exponent only";
  std::string message = std::string(error_text(errnum)) + " " + quoted(token) + ": " + hint;
  const char* line = in.reader.for_line;
  const int32_t comma = decimal_comma(line, in.reader.for_len, static_cast<int32_t>(start - line));
  if (comma >= 0)
    message += "; the comma at column " + std::to_string(comma + 1) + " " +
               comma_text(line, in.reader.for_len, comma);
  console_error(in, errnum);
  diagnose_here(in, Severity::kError, message);
  if (in.diag.fault_ends_run()) in.end_run();
  in.reader.for_ptr = static_cast<int32_t>(end - in.reader.for_line);
}

}  // namespace

const char* value_on_line(const char* line, int32_t index, int32_t* count) {
  return find_value(line, index, count);
}

// The line ends in a NUL at for_len, which the scans below use as their stop.

int32_t for_getlong(CardInput& in) {
  const char* p = find_number(in, kLongStarts);
  const char* line = in.reader.for_line;
  const ParsedNumber n = scan_number(p, NumberForm::kInteger);
  const char* q = n.empty() ? n.after_sign : n.end;
  // After its first character the token may hold digits only.
  in.reader.for_ptr = static_cast<int32_t>(q - line);
  if (!ends_free_token(*q)) bad_token(in, 3, p);
  const auto value = static_cast<int32_t>(n.bits32());
  if (in.diag.lists_cards()) echo_value(in, p, q, std::to_string(value));
  return value;
}

namespace {

// for_getfloat without the listing; *token is where the number starts.
inline float free_real(CardInput& in, const char** token) {
  const char* start = find_number(in, kFloatStarts);
  *token = start;
  const char* line = in.reader.for_line;
  const char* p;
  bool exponent;
  float value = single_through_double(scan_real(start, true, &p, &exponent));
  // What the conversion took is a valid token; check the rest of it, character by character. An
  // exponent letter without digits (1.5e.5, 10.D.) keeps the value of the digits before it, and
  // the token runs on to its separator.
  if (p == start) ++p;
  for (; !ends_free_token(*p); ++p) {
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
      in.reader.for_ptr = static_cast<int32_t>(p - line);
      for_war(in, 2);
      break;
    }
    in.reader.for_ptr = static_cast<int32_t>(p - line);
    bad_token(in, 4, start);
    return value;
  }
  in.reader.for_ptr = static_cast<int32_t>(p - line);
  return value;
}

// A real beyond single precision, which is held as infinity; told at its token.
[[gnu::noinline]] void free_real_beyond_single(CardInput& in, const char* token, float value) {
  const char* line = in.reader.for_line;
  const char* end = line + in.reader.for_ptr;
  if (end <= token) end = token + 1;
  diagnose(in, Severity::kWarning, static_cast<int32_t>(token - line),
           quoted(std::string_view(token, static_cast<size_t>(end - token))) +
               " is beyond single precision: read as " + (value < 0 ? "-infinity" : "infinity"));
}

}  // namespace

double for_getfloat(CardInput& in) {
  const char* token;
  const float value = free_real(in, &token);
  if (std::isinf(value)) [[unlikely]]
    free_real_beyond_single(in, token, value);
  if (in.diag.lists_cards())
    echo_value(in, token, in.reader.for_line + in.reader.for_ptr, real_text(value));
  return value;
}

}  // namespace zemb
