// The format-directed reader of fixed-column cards: for_fscanf, its checks of every field,
// its listing under --echo, and the FORTRAN real conversion.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>

#include "input/byteclass.h"
#include "input/card_input.h"
#include "input/forstuff.h"
#include "input/reader_internal.h"
#include "input/realscan.h"

namespace zemb {

using readers::control_bytes;
using readers::premature_end;
using readers::read_card;
using readers::values_left_after_comma;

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
[[gnu::noinline]] void field_not_whole(CardInput& in, const FieldSpot& spot, size_t taken,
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
  diagnose(in, Severity::kWarning, spot.column + static_cast<int32_t>(rest), message);
}

// A real beyond single precision: the model file, whose reals are single, holds infinity.
[[gnu::noinline]] void fixed_real_beyond_single(CardInput& in, const FieldSpot& spot,
                                                double value) {
  const char* text = spot.text;
  int32_t lead = 0;
  while (text[lead] == ' ' || text[lead] == '\t') ++lead;
  diagnose(in, Severity::kWarning, spot.column + lead,
           field_name(spot) + ": " + quoted(trimmed(text, std::strlen(text))) +
               " is beyond single precision: read as " + (value < 0 ? "-infinity" : "infinity"));
}

// Columns are counted per character, so a tab shifts every field after it.
[[gnu::noinline]] void tab_in_fixed_card(CardInput& in) {
  const void* tab = std::memchr(in.reader.card, '\t', static_cast<size_t>(in.reader.card_len));
  diagnose(in, Severity::kWarning,
           static_cast<int32_t>(static_cast<const char*>(tab) - in.reader.card),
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
[[gnu::noinline]] void echo_fixed_card(CardInput& in, const char* format, const char* names) {
  if (echo_skips_card(in)) return;
  const char* card = in.reader.card;
  const int32_t len = in.reader.card_len;
  std::string text =
      (in.inpln < 10000 ? std::string(5 - std::to_string(in.inpln).size(), ' ') : std::string()) +
      std::to_string(in.inpln) + ": fixed card \"" + format + "\"\n      |";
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
  echo_text(in, text);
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

}  // namespace

void name_fields(CardInput& in, const char* names) {
  in.diag.card_names = names;
}

namespace {

// for_fscanf over a va_list. A free-format card is read so too ("A80"), where a tab is one more
// blank between values rather than a column.
void read_fixed_card(CardInput& in, bool free_format, const char* format, va_list ap) {
  if (in.reader.comma_pending) [[unlikely]]
    values_left_after_comma(in);
  bool hit_eof;
  if (!read_card(in, false, in.reader.card, &in.reader.card_len, &hit_eof))
    premature_end(in, false);
  ++in.inpln;
  in.reader.last_card_free = false;
  // A NUL ends the card as it ends a free-field line: the columns after it are blank.
  if (in.fpin.last_had_control())
    in.reader.card_len = control_bytes(in, in.reader.card, in.reader.card_len);
  // The cards read to find the deck's format are read again, as what they turn out to be: a tab
  // matters in fixed columns only.
  if (!free_format && !in.diag.echo_quiet &&
      std::memchr(in.reader.card, '\t', static_cast<size_t>(in.reader.card_len)))
    tab_in_fixed_card(in);
  in.reader.card_format = format;
  const char* const names = in.diag.card_names;
  in.diag.card_names = nullptr;
  if (in.diag.lists_cards()) echo_fixed_card(in, format, names);
  int item = 0;  // the value-storing items read so far, for the names of fields
  const char* card = in.reader.card;
  int32_t col = 0;
  const int32_t len = in.reader.card_len;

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
      in.reader.card_col = col;
      col += take;
      if (!stores) continue;
      void* dest = array_form ? nullptr : va_arg(ap, void*);
      const FieldSpot spot{format, names, item++, in.reader.card_col, take, field};
      const char* stop;
      size_t taken;
      switch (letter) {
        case 'I': {
          const int32_t v = field_integer(field, &stop);
          store(array, dest, k, v);
          if (!blank_from(stop)) field_not_whole(in, spot, stop - field, std::to_string(v));
          break;
        }
        case 'i': {
          const auto v = static_cast<int16_t>(field_integer(field, &stop));
          store(array, dest, k, v);
          if (!blank_from(stop)) field_not_whole(in, spot, stop - field, std::to_string(v));
          break;
        }
        case 'F': {
          const double v = field_real(field, &taken);
          store(array, dest, k, v);
          if (!blank_from(field + taken)) field_not_whole(in, spot, taken, real_text(v));
          if (std::isinf(single_through_double(v))) [[unlikely]]
            fixed_real_beyond_single(in, spot, v);
          break;
        }
        case 'f': {
          const float v = single_through_double(field_real(field, &taken));
          store(array, dest, k, v);
          if (!blank_from(field + taken)) field_not_whole(in, spot, taken, real_text(v));
          if (std::isinf(v)) [[unlikely]]
            fixed_real_beyond_single(in, spot, v);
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
  in.reader.card_col = -1;
}

}  // namespace

void readers::read_free_format_card(CardInput& in, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  read_fixed_card(in, true, format, ap);
  va_end(ap);
}

void for_fscanf_unchecked(CardInput& in, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  read_fixed_card(in, false, format, ap);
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

bool fixed_item(const CardInput& in, int item, double* value, int32_t* column) {
  const char* f = in.reader.card_format;
  if (!f || in.reader.last_card_free) return false;
  int32_t col = 0;
  for (int stored = 0;;) {
    DescriptorToken token;
    if (!next_token(f, &token)) return false;
    const char letter = token.letter;
    const int width = token.width;
    for (int k = 0; k < token.repeat; ++k, col += width) {
      if (!stores_value(letter)) continue;
      if (stored++ != item) continue;
      const int32_t len = in.reader.card_len;
      const int32_t take = std::max(0, std::min(width, std::min(kFieldMax, len - col)));
      const std::string field(in.reader.card + std::min(col, len), static_cast<size_t>(take));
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

}  // namespace zemb
