#include "input/forstuff.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "input/byteclass.h"
#include "input/realscan.h"
#include "zemb.h"

namespace zemb {

namespace {

constexpr int kFieldMax = 80;

// Optional sign and decimal digits after leading blanks and tabs, kept modulo 2^32; *stop is
// where the number ends (past a sign without digits).
int32_t field_integer(const char* s, const char** stop) {
  while (*s == ' ' || *s == '\t') ++s;
  const ParsedNumber n = scan_number(s, NumberForm::kInteger);
  *stop = n.empty() ? n.after_sign : n.end;
  return static_cast<int32_t>(n.bits32());
}

// ascii2double, also telling how many characters of the text the number took.
double field_real(const char* ascii, size_t* taken);

[[noreturn]] void premature_end(Run& run, bool free_field);
void values_left_after_comma(Run& run);

bool blank_from(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  return *s == '\0';
}

bool stores_value(char letter) {
  return letter == 'I' || letter == 'i' || letter == 'F' || letter == 'f' || letter == 'A' ||
         letter == 'a';
}

// One field of a fixed-column card, for a message about it.
struct FieldSpot {
  const char* format;  // the card's descriptor string
  const char* names;   // the caller's names of the stored items, or null
  int item;            // which stored item of the card (0-based)
  int32_t column;      // the field's first column (0-based)
  int width;           // characters the field took from the card
  const char* text;    // the field's text
};

// The name of a stored item: the caller's name for it (one a stored item, blank separated; a
// name ending in "[]" serves every item of its array token, with the item's index), or else
// the field's columns.
std::string field_name(const FieldSpot& spot) {
  const char* name = spot.names;
  int item = 0;
  for (const char* f = spot.format; name && *name;) {
    while (*f == ' ') ++f;
    if (*f == '\0') break;
    if (*f == '*') ++f;
    int repeat = 0;
    while (is_digit(*f)) repeat = repeat * 10 + (*f++ - '0');
    const char letter = *f;
    while (*f != ' ' && *f != '\0') ++f;
    if (!stores_value(letter)) continue;
    for (int k = 0; k < (repeat == 0 ? 1 : repeat) && *name; ++k, ++item) {
      while (*name == ' ') ++name;
      const char* end = name;
      while (*end != ' ' && *end != '\0') ++end;
      const bool each = end - name > 2 && end[-2] == '[' && end[-1] == ']';
      if (item == spot.item) {
        if (!each) return std::string(name, end);
        return std::string(name, end - 1) + std::to_string(k) + "]";
      }
      if (!each || k + 1 == (repeat == 0 ? 1 : repeat)) name = end;
    }
  }
  const int32_t first = spot.column + 1, last = spot.column + spot.width;
  return first >= last ? "column " + std::to_string(first)
                       : "columns " + std::to_string(first) + "-" + std::to_string(last);
}

std::string trimmed(const char* s, size_t n) {
  size_t a = 0;
  while (a < n && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (n > a && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
  return std::string(s + a, n - a);
}

// A number field whose reader stopped before the end of its text, which therefore was dropped
// in silence: 3.0F7 gives 3.0, 3,0E7 gives 3.0, x3.0E7 gives 0.0.
[[gnu::noinline]] void field_not_whole(Run& run, const FieldSpot& spot, size_t taken,
                                       const std::string& value) {
  const char* text = spot.text;
  const size_t len = std::strlen(text);
  size_t rest = taken;
  while (rest < len && (text[rest] == ' ' || text[rest] == '\t')) ++rest;
  const bool number = !blank_from(std::string(text, taken).c_str());
  std::string message = field_name(spot) + ": " + quoted(trimmed(text, len)) + " read as " + value +
                        "; " + quoted(trimmed(text + rest, len - rest)) + " ignored";
  const char next = text[rest];
  if (!number)
    message += " (the field does not start with a number)";
  else if (next == ',')
    message += " (a decimal point is written \".\")";
  else if (rest > taken)
    message += " (a blank ends a number)";
  else if (next == 'O' || next == 'o')
    message += " (the letter O is not a zero)";
  diagnose(run, Severity::kWarning, spot.column + static_cast<int32_t>(rest), message);
}

// A real beyond single precision: the model file, whose reals are single, holds infinity.
[[gnu::noinline]] void fixed_real_beyond_single(Run& run, const FieldSpot& spot, double value) {
  const char* text = spot.text;
  int32_t lead = 0;
  while (text[lead] == ' ' || text[lead] == '\t') ++lead;
  diagnose(run, Severity::kWarning, spot.column + lead,
           field_name(spot) + ": " + quoted(trimmed(text, std::strlen(text))) +
               " is beyond single precision: read as " + (value < 0 ? "-infinity" : "infinity"));
}

// Columns are counted per character, so a tab shifts every field after it.
[[gnu::noinline]] void tab_in_fixed_card(Run& run) {
  const void* tab = std::memchr(run.reader.card, '\t', static_cast<size_t>(run.reader.card_len));
  diagnose(run, Severity::kWarning,
           static_cast<int32_t>(static_cast<const char*>(tab) - run.reader.card),
           "tab in a fixed-column card: it counts as one column, so the fields after it are "
           "shifted; use blanks");
}

// One token of a descriptor ("*4f10", "I5", "X2") as the listing and the checks walk it: how
// often it repeats, its letter and its width (each at least 1). Moves f past it; false at the
// end of the descriptor.
struct DescriptorToken {
  int repeat;
  char letter;
  int width;
};
bool next_token(const char*& f, DescriptorToken* token) {
  while (*f == ' ') ++f;
  if (*f == '\0') return false;
  if (*f == '*') ++f;
  int repeat = 0, width = 0;
  while (is_digit(*f)) repeat = repeat * 10 + (*f++ - '0');
  const char letter = *f;
  if (letter != '\0') ++f;
  while (is_digit(*f)) width = width * 10 + (*f++ - '0');
  while (*f != ' ' && *f != '\0') ++f;
  *token = {repeat == 0 ? 1 : repeat, letter, width == 0 ? 1 : width};
  return true;
}

char ruler_mark(int column) {
  if (column % 10 == 0) return static_cast<char>('0' + column / 10 % 10);
  return column % 5 == 0 ? '+' : '-';
}

// The listing of a fixed-column card: its text over a column ruler, then each stored field with
// its name, columns, text and the value it gives.
[[gnu::noinline]] void echo_fixed_card(Run& run, const char* format, const char* names) {
  if (echo_skips_card(run)) return;
  const char* card = run.reader.card;
  const int32_t len = run.reader.card_len;
  std::string text =
      (run.inpln < 10000 ? std::string(5 - std::to_string(run.inpln).size(), ' ') : std::string()) +
      std::to_string(run.inpln) + ": fixed card \"" + format + "\"\n      |";
  for (int32_t k = 0; k < len; ++k) {
    const auto c = static_cast<unsigned char>(card[k]);
    text += (c < 32 && c != '\t') || c == 127 ? '?' : static_cast<char>(c);
  }
  text += "\n      |";
  for (int32_t k = 1; k <= len; ++k) text += ruler_mark(k);
  text += '\n';
  int32_t col = 0, first = 0;  // where the field is on the card, and in the descriptor
  int item = 0;
  for (const char* f = format;;) {
    DescriptorToken token;
    if (!next_token(f, &token)) break;
    const char letter = token.letter;
    for (int k = 0; k < token.repeat; ++k) {
      const int w = token.width;
      int take = w < len - col ? w : len - col;
      if (take < 0) take = 0;
      const std::string field(card + col, static_cast<size_t>(take < kFieldMax ? take : kFieldMax));
      const FieldSpot spot{format, names, item, first, w, field.c_str()};
      col += take;
      first += w;
      if (!stores_value(letter)) continue;
      ++item;
      std::string value;
      const char* stop;
      size_t taken;
      switch (letter) {
        case 'I':
          value = std::to_string(field_integer(field.c_str(), &stop));
          break;
        case 'i':
          value = std::to_string(static_cast<int16_t>(field_integer(field.c_str(), &stop)));
          break;
        case 'F':
          value = real_text(field_real(field.c_str(), &taken));
          break;
        case 'f':
          value = real_text(single_through_double(field_real(field.c_str(), &taken)));
          break;
        case 'A': {
          size_t end = field.size();
          while (end > 1 && field[end - 1] == ' ') --end;
          value = quoted(field.substr(0, end));
          break;
        }
        default:
          value = quoted(field.substr(0, field.empty() ? 0 : 1));
          break;
      }
      std::string name = field_name(spot);
      if (name.rfind("column", 0) == 0) name = "field " + std::to_string(item);
      if (name.size() < 12) name.resize(12, ' ');
      std::string columns = std::to_string(spot.column + 1) + "-" + std::to_string(spot.column + w);
      if (columns.size() < 8) columns.resize(8, ' ');
      text += "        " + name + " " + columns + quoted(field) + " = " + value + "\n";
    }
  }
  echo_text(run, text);
}

// Reports the bytes of a card that a text deck does not hold, once a card, and returns the
// card's length up to its first NUL, which ends it.
[[gnu::noinline]] int32_t control_bytes(Run& run, const char* text, int32_t len) {
  int32_t first = -1, count = 0, end = len;
  for (int32_t k = 0; k < len; ++k) {
    if (!is_deck_control(text[k])) continue;
    if (first < 0) first = k;
    ++count;
    if (text[k] == '\0' && end == len) end = k;
  }
  if (first >= 0) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(text[first]));
    std::string message = std::string("byte ") + code + " cannot be deck text";
    if (text[first] == '\0') message += "; a NUL ends the card there";
    if (count > 1) message += " (" + std::to_string(count - 1) + " more on this card)";
    diagnose(run, Severity::kWarning, first, message);
  }
  return end;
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

// A Ctrl-Z ends the deck, as it ends a DOS text file, and the console never says so: when the
// deck goes on behind it, the cards there are lost without a word. Told where the read that
// ran into it stands, on the line that holds the Ctrl-Z.
[[gnu::noinline]] void ctrl_z_reached(Run& run, bool free_field, int32_t column) {
  const std::optional<Deck::CtrlZCut> cut = run.fpin.take_ctrl_z_cut();
  if (!cut) return;
  const std::string bytes = std::to_string(cut->rest) + (cut->rest == 1 ? " byte" : " bytes");
  ++run.inpln;
  run.reader.last_card_free = free_field;
  diagnose(run, Severity::kWarning, column,
           "byte 0x1A (Ctrl-Z) ends the deck there; the rest of the deck after it (" + bytes +
               ") is ignored");
  --run.inpln;  // the line counter counts lines read
}

// Reads one deck line piece into buf as a C string without its line feed. Returns false at
// end of file when nothing at all could be read.
bool read_card(Run& run, bool free_field, char* buf, int32_t* len, bool* hit_eof) {
  run.diag.card_at = run.fpin.tell();
  size_t n = run.fpin.read_line(buf, hit_eof);
  if (n > 0 && buf[n - 1] == '\n') --n;
  buf[n] = '\0';
  *len = static_cast<int32_t>(n);
  if (*hit_eof) ctrl_z_reached(run, free_field, *len);
  return n > 0 || !*hit_eof;
}

}  // namespace

// ---- format-directed reader ------------------------------------------------------------------

void name_fields(Run& run, const char* names) {
  run.diag.card_names = names;
}

namespace {

// for_fscanf over a va_list. A free-format card is read so too ("A80"), where a tab is one more
// blank between values rather than a column.
void read_fixed_card(Run& run, bool free_format, const char* format, va_list ap) {
  if (run.reader.comma_pending) [[unlikely]]
    values_left_after_comma(run);
  bool hit_eof;
  if (!read_card(run, false, run.reader.card, &run.reader.card_len, &hit_eof))
    premature_end(run, false);
  ++run.inpln;
  run.reader.last_card_free = false;
  // A NUL ends the card as it ends a free-field line: the columns after it are blank.
  if (run.fpin.last_had_control())
    run.reader.card_len = control_bytes(run, run.reader.card, run.reader.card_len);
  // The cards read to find the deck's format are read again, as what they turn out to be: a tab
  // matters in fixed columns only.
  if (!free_format && !run.diag.echo_quiet &&
      std::memchr(run.reader.card, '\t', static_cast<size_t>(run.reader.card_len)))
    tab_in_fixed_card(run);
  run.reader.card_format = format;
  const char* const names = run.diag.card_names;
  run.diag.card_names = nullptr;
  if (run.diag.mode == DeckMode::kEcho) echo_fixed_card(run, format, names);
  int item = 0;  // the value-storing items read so far, for the names of fields
  const char* card = run.reader.card;
  int32_t col = 0;
  const int32_t len = run.reader.card_len;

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
      run.reader.card_col = col;
      col += take;
      if (!stores) continue;
      void* dest = array_form ? nullptr : va_arg(ap, void*);
      const FieldSpot spot{format, names, item++, run.reader.card_col, take, field};
      const char* stop;
      size_t taken;
      switch (letter) {
        case 'I': {
          const int32_t v = field_integer(field, &stop);
          store(array, dest, k, v);
          if (!blank_from(stop)) field_not_whole(run, spot, stop - field, std::to_string(v));
          break;
        }
        case 'i': {
          const auto v = static_cast<int16_t>(field_integer(field, &stop));
          store(array, dest, k, v);
          if (!blank_from(stop)) field_not_whole(run, spot, stop - field, std::to_string(v));
          break;
        }
        case 'F': {
          const double v = field_real(field, &taken);
          store(array, dest, k, v);
          if (!blank_from(field + taken)) field_not_whole(run, spot, taken, real_text(v));
          if (std::isinf(single_through_double(v))) [[unlikely]]
            fixed_real_beyond_single(run, spot, v);
          break;
        }
        case 'f': {
          const float v = single_through_double(field_real(field, &taken));
          store(array, dest, k, v);
          if (!blank_from(field + taken)) field_not_whole(run, spot, taken, real_text(v));
          if (std::isinf(v)) [[unlikely]]
            fixed_real_beyond_single(run, spot, v);
          break;
        }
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
  run.reader.card_col = -1;
}

void read_free_format_card(Run& run, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  read_fixed_card(run, true, format, ap);
  va_end(ap);
}

}  // namespace

void for_fscanf_unchecked(Run& run, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  read_fixed_card(run, false, format, ap);
  va_end(ap);
}

namespace {

double field_real(const char* ascii, size_t* taken) {
  *taken = 0;
  if (*ascii == '\0') return 0.0;
  char copy[2 * kFieldMax + 4];
  size_t n = std::strlen(ascii);
  if (n > 2 * kFieldMax) n = 2 * kFieldMax;
  std::memcpy(copy, ascii, n);
  copy[n] = '\0';

  char* p = copy;
  const char* inserted = nullptr;  // an "E" put in front of a bare exponent sign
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
        inserted = p;
        break;
      }
    }
  }
  const char* s = copy;
  while (*s == ' ' || *s == '\t') ++s;
  const char* stop;
  const double v = scan_real(s, true, &stop);
  *taken = static_cast<size_t>(stop - copy) - (inserted && stop > inserted ? 1 : 0);
  return v;
}

}  // namespace

bool fixed_item(const Run& run, int item, double* value, int32_t* column) {
  const char* f = run.reader.card_format;
  if (!f || run.reader.last_card_free) return false;
  int32_t col = 0;
  for (int stored = 0;;) {
    DescriptorToken token;
    if (!next_token(f, &token)) return false;
    const char letter = token.letter;
    const int width = token.width;
    for (int k = 0; k < token.repeat; ++k, col += width) {
      if (!stores_value(letter)) continue;
      if (stored++ != item) continue;
      const int32_t len = run.reader.card_len;
      const int32_t take = std::max(0, std::min(width, std::min(kFieldMax, len - col)));
      const std::string field(run.reader.card + std::min(col, len), static_cast<size_t>(take));
      const char* stop;
      size_t taken;
      if (letter == 'I')
        *value = field_integer(field.c_str(), &stop);
      else if (letter == 'i')
        *value = static_cast<int16_t>(field_integer(field.c_str(), &stop));
      else
        *value = letter == 'f' ? single_through_double(field_real(field.c_str(), &taken))
                               : field_real(field.c_str(), &taken);
      // At the field's text, past the blanks that right-justify it.
      int32_t lead = 0;
      while (lead < take - 1 && (field[static_cast<size_t>(lead)] == ' ')) ++lead;
      *column = col + lead;
      return letter != 'A' && letter != 'a';
    }
  }
}

double ascii2double(const char* ascii) {
  size_t taken;
  return field_real(ascii, &taken);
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
  if ((run.reader.warned & errnum) == 0)
    run.con.printf("\a** Warning, input line #%ld: %s\n", static_cast<long>(run.inpln),
                   warning_text(errnum));
  run.reader.warned = static_cast<uint16_t>(run.reader.warned | errnum);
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

namespace {

// The end of the deck where a card or the rest of a record was due. The console names the last
// line read; the diagnostic points past it, at what the deck holds there.
void premature_end(Run& run, bool free_field) {
  console_error(run, 1);
  ++run.inpln;
  run.reader.last_card_free = free_field;
  if (free_field) {
    run.reader.for_ptr = run.reader.for_len;
  } else {
    run.reader.card_len = 0;
    run.reader.card[0] = '\0';
  }
  const bool unended = free_field && run.reader.for_len > 0;
  diagnose(run, Severity::kError, unended ? run.reader.for_len : -1,
           unended ? "Premature End Of File: the last line has no line feed"
                   : "Premature End Of File: the deck ends where a card is due");
  --run.inpln;  // the line counter counts lines read
  fail(run);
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
[[gnu::noinline]] void values_left_after_comma(Run& run) {
  run.reader.comma_pending = false;
  const char* line = run.reader.for_line;
  const int32_t len = run.reader.for_len, at = run.reader.for_ptr;
  if (!run.reader.last_card_free || at <= 0 || at >= len) return;
  const int32_t left = values_on(line + at);
  const int32_t comma = decimal_comma(line, len, at + 1);
  if (left == 0 || comma < 0) return;
  // Told once, however often the line is read.
  const int64_t card_at = run.diag.card_at;
  run.diag.card_at = run.reader.comma_line_at;
  diagnose(run, Severity::kWarning, comma,
           "a comma here " + comma_text(line, len, comma) + ": the card holds " +
               std::to_string(left) + (left == 1 ? " value" : " values") + " more than its fields");
  run.diag.card_at = card_at;
}

[[gnu::noinline]] void note_decimal_comma(Run& run) {
  if (decimal_comma(run.reader.for_line, run.reader.for_len, run.reader.for_len) < 0) return;
  run.reader.comma_pending = true;
  run.reader.comma_line_at = run.diag.card_at;
}

}  // namespace

void for_newline(Run& run) {
  if (run.reader.comma_pending) [[unlikely]]
    values_left_after_comma(run);
  bool hit_eof;
  read_card(run, true, run.reader.for_line, &run.reader.for_len, &hit_eof);
  if (hit_eof) premature_end(run, true);
  run.reader.for_ptr = 0;
  ++run.inpln;
  run.reader.last_card_free = true;
  // The line is a C string to the scanners: a NUL byte in it ends it there.
  if (run.fpin.last_had_control())
    run.reader.for_len = control_bytes(run, run.reader.for_line, run.reader.for_len);
  if (run.diag.mode == DeckMode::kEcho) echo_free_line(run, !run.diag.continuing);
  run.diag.record_line = run.inpln;
  run.diag.record_values = 0;
  if (std::memchr(run.reader.for_line, ',', static_cast<size_t>(run.reader.for_len))) [[unlikely]]
    note_decimal_comma(run);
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

[[gnu::noinline]] void report_continuation(Run& run, const std::string& hint) {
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
                    " goes on here; " + value + " taken from line " + std::to_string(run.inpln) +
                    hint);
}

// Moves for_ptr to the next character that can start a number, reading further lines as
// needed (with the once-per-run warning that a record went on to the next line), and returns
// where it is.
[[gnu::noinline]] const char* find_number_on_next_lines(Run& run, NumberStarts starts) {
  bool continued = false;
  std::string hint;
  for (;;) {
    if (run.reader.for_ptr < 0 || run.reader.for_ptr >= run.reader.for_len) {
      console_warning(run, 1);
      const int32_t first_line = run.diag.record_line;
      const int32_t on_line = values_on(run.reader.for_line);
      // A nodal section one card short reads the element group card as its last nodal card.
      if (run.diag.record == &kNodalRecord && run.diag.record_values == 0 && on_line < 10 &&
          only_integers(run.reader.for_line) && run.reader.for_ptr >= 0)
        hint = "; line " + std::to_string(first_line) + " holds " + std::to_string(on_line) +
               " integers, as an element group card does: is a nodal card missing (NUMNP " +
               std::to_string(run.mhdr.nnodes) + ")?";
      const int32_t values = run.diag.record_values + on_line;
      continued = run.reader.for_ptr >= 0;
      run.diag.continuing = continued;
      for_newline(run);
      run.diag.continuing = false;
      run.diag.record_line = first_line;
      run.diag.record_values = values;
    }
    const char* line = run.reader.for_line;
    const char* p = line + run.reader.for_ptr;
    while (!bytes::has(*p, starts)) ++p;
    if (*p != '\0') {
      run.reader.for_ptr = static_cast<int32_t>(p - line);
      if (continued) report_continuation(run, hint);
      return p;
    }
    run.reader.for_ptr = run.reader.for_len;  // a NUL is the end of the line, wherever it stands
  }
}

// The common case, kept small enough to inline: the number is on the current line.
inline const char* find_number(Run& run, NumberStarts starts) {
  if (run.reader.for_ptr >= 0) {
    const char* line = run.reader.for_line;
    const char* p = line + run.reader.for_ptr;
    while (!bytes::has(*p, starts)) ++p;
    if (*p != '\0') {
      run.reader.for_ptr = static_cast<int32_t>(p - line);
      return p;
    }
  }
  return find_number_on_next_lines(run, starts);
}

// A token that its reader cannot take: the run ends, a check reports it and goes on after
// the token. for_ptr stands on the first character that does not fit.
[[gnu::noinline]] void bad_token(Run& run, int errnum, const char* start) {
  const char* end = run.reader.for_line + run.reader.for_ptr;
  while (!ends_free_token(*end)) ++end;
  const std::string token(start, static_cast<size_t>(end - start));
  const char* hint = errnum == 3 ? "an integer field takes an optional sign and digits only"
                                 : "a real takes digits, a point and an exponent only";
  std::string message = std::string(error_text(errnum)) + " " + quoted(token) + ": " + hint;
  const char* line = run.reader.for_line;
  const int32_t comma = decimal_comma(line, run.reader.for_len, static_cast<int32_t>(start - line));
  if (comma >= 0)
    message += "; the comma at column " + std::to_string(comma + 1) + " " +
               comma_text(line, run.reader.for_len, comma);
  console_error(run, errnum);
  diagnose_here(run, Severity::kError, message);
  if (run.diag.mode == DeckMode::kTranslate) fail(run);
  run.reader.for_ptr = static_cast<int32_t>(end - run.reader.for_line);
}

}  // namespace

const char* value_on_line(const char* line, int32_t index, int32_t* count) {
  return find_value(line, index, count);
}

// The line ends in a NUL at for_len, which the scans below use as their stop.

int32_t for_getlong(Run& run) {
  const char* p = find_number(run, kLongStarts);
  const char* line = run.reader.for_line;
  const ParsedNumber n = scan_number(p, NumberForm::kInteger);
  const char* q = n.empty() ? n.after_sign : n.end;
  // After its first character the token may hold digits only.
  run.reader.for_ptr = static_cast<int32_t>(q - line);
  if (!ends_free_token(*q)) bad_token(run, 3, p);
  const auto value = static_cast<int32_t>(n.bits32());
  if (run.diag.mode == DeckMode::kEcho) echo_value(run, p, q, std::to_string(value));
  return value;
}

namespace {

// for_getfloat without the listing; *token is where the number starts.
inline float free_real(Run& run, const char** token) {
  const char* start = find_number(run, kFloatStarts);
  *token = start;
  const char* line = run.reader.for_line;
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
      run.reader.for_ptr = static_cast<int32_t>(p - line);
      for_war(run, 2);
      break;
    }
    run.reader.for_ptr = static_cast<int32_t>(p - line);
    bad_token(run, 4, start);
    return value;
  }
  run.reader.for_ptr = static_cast<int32_t>(p - line);
  return value;
}

// A real beyond single precision, which is held as infinity; told at its token.
[[gnu::noinline]] void free_real_beyond_single(Run& run, const char* token, float value) {
  const char* line = run.reader.for_line;
  const char* end = line + run.reader.for_ptr;
  if (end <= token) end = token + 1;
  diagnose(run, Severity::kWarning, static_cast<int32_t>(token - line),
           quoted(std::string_view(token, static_cast<size_t>(end - token))) +
               " is beyond single precision: read as " + (value < 0 ? "-infinity" : "infinity"));
}

}  // namespace

double for_getfloat(Run& run) {
  const char* token;
  const float value = free_real(run, &token);
  if (std::isinf(value)) [[unlikely]]
    free_real_beyond_single(run, token, value);
  if (run.diag.mode == DeckMode::kEcho)
    echo_value(run, token, run.reader.for_line + run.reader.for_ptr, real_text(value));
  return value;
}

// ---- free-format cards -------------------------------------------------------------------------

void read_free_card(Run& run, char text[81]) {
  read_free_format_card(run, "A80", text);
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
void report_part_taken(Run& run, const char* text, const char* names, const ScanTrace* trace, int k,
                       int fields) {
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
  diagnose(run, Severity::kWarning, t.stop, message);
}

// A number whose exponent letter has no digits keeps the value of its digits; a number behind it
// is the next field's.
void report_bare_exponent(Run& run, const char* text, const char* names, const ScanTrace* trace,
                          int k, int fields) {
  const ScanTrace& t = trace[k];
  std::string message = free_field_name(names, k) + ": " + quoted(token_at(text, t.start)) +
                        " read as " + stored_text(t) + ": its exponent letter has no digits";
  if (k + 1 < fields && trace[k + 1].stored && text[t.stop] != '\0')
    message += "; " + quoted(token_at(text, trace[k + 1].start)) + " is read as " +
               free_field_name(names, k + 1) + " (a blank ends a number)";
  diagnose(run, Severity::kWarning, t.bare_exponent, message);
}

// Text beyond column 80, which the scan never sees, where it cut a value or where the scan
// wanted more fields than the 80 columns held.
void report_beyond_column_80(Run& run, const char* names, const ScanTrace* trace, int fields) {
  const char* card = run.reader.card;
  const int32_t len = run.reader.card_len;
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
  diagnose(run, Severity::kWarning, kFreeColumns, message);
}

// Every field of a free-format card that the scan did not take whole, each at its column.
[[gnu::noinline]] void report_free_card(Run& run, const char* text, const char* names,
                                        const ScanTrace* trace, int fields) {
  for (int k = 0; k < fields; ++k) {
    const ScanTrace& t = trace[k];
    if (t.start < 0) break;  // the card ended before this field
    const std::string token = token_at(text, t.start);
    const std::string name = free_field_name(names, k);
    if (!t.stored) {
      diagnose(run, Severity::kWarning, t.start,
               name + ": " + quoted(token) +
                   " is not a number; the scan of the card stops there, so " +
                   left_at_zero(names, k, fields) + integer_hint(t, text[t.start]));
      break;
    }
    if (t.beyond)
      diagnose(run, Severity::kWarning, t.start,
               name + ": " + quoted(token) + " is beyond " + (t.kind == 'l' ? "32" : "16") +
                   " bits: read as " + stored_text(t));
    if (t.infinite)
      diagnose(
          run, Severity::kWarning, t.start,
          name + ": " + quoted(token) + " is beyond single precision: read as " + stored_text(t));
    if (!is_scan_blank(text[t.stop]) && text[t.stop] != '\0') {
      report_part_taken(run, text, names, trace, k, fields);
      if (k + 1 < fields && !trace[k + 1].stored) break;  // told with this field
    } else if (t.bare_exponent >= 0) {
      report_bare_exponent(run, text, names, trace, k, fields);
    }
  }
  if (run.reader.card_len > kFreeColumns) report_beyond_column_80(run, names, trace, fields);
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

int free_card(Run& run, const char* names, const char* format, ...) {
  char text[kFreeColumns + 1];
  read_free_card(run, text);
  ScanTrace trace[kScanFields];
  va_list ap;
  va_start(ap, format);
  const int stored = scan_free_text(text, format, ap, trace);
  va_end(ap);
  const int fields = conversions(format);
  if (!whole_scan(text, trace, fields) || run.reader.card_len > kFreeColumns)
    report_free_card(run, text, names, trace, fields);
  return stored;
}

}  // namespace zemb
