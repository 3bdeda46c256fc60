// Card readers: the format-directed reader, the free-field readers and their reports.
#pragma once

#include <cstdint>
#include <type_traits>

#include "input/card_format.h"

namespace zemb {

struct CardInput;

// Reads one card and spreads its columns over the arguments by the descriptor string
// (FORTRAN-like: "4I5 I3 I2 4I5 X2 3I1 4I5 F10"; the letters in card_format.h), unchecked.
void for_fscanf_unchecked(CardInput& in, const char* format, ...);

// The same with a descriptor that the compiler checks against the arguments' types.
template <class... Args>
void for_fscanf(CardInput& in, CardFormat<std::decay_t<Args>...> format, Args&&... args) {
  for_fscanf_unchecked(in, format.text, args...);
}

// Names the stored values of the next card that for_fscanf reads, for messages about its
// fields: blank separated, one a value; a name ending in "[]" serves all values of its array
// token. Costs one store; the names are looked at only when a field needs a message.
void name_fields(CardInput& in, const char* names);

// FORTRAN real field conversion: 1.5-3, 2.5D3, "1.5E 3" and the ordinary forms.
double ascii2double(const char* ascii);

// Stored item `item` (from 0) of the fixed-column card read last, as its descriptor reads it,
// and the column where its field starts (from 0). False when the card has no such number.
bool fixed_item(const CardInput& in, int item, double* value, int32_t* column);

void for_war(CardInput& in, int errnum);
[[noreturn]] void for_err(CardInput& in, int errnum);

// Free-field readers: values separated by anything that cannot start a number, across lines.
void for_newline(CardInput& in);
int32_t for_getlong(CardInput& in);
double for_getfloat(CardInput& in);

// Where the value of the given index (from 0) starts on a free-field line (a C string), as the
// readers take its values; nullptr when the line holds no more than *count values.
const char* value_on_line(const char* line, int32_t index, int32_t* count);

// A free-format card: the next card read as "A80" with its commas made blanks.
void read_free_card(CardInput& in, char text[81]);

// The standard formatted scan over a free-format card, for the conversions the decks use:
// %ld (32-bit, kept modulo 2^32), %hd (16-bit), %f (float), %lf (double), %s (with the
// caller's buffer of at least 81 bytes), separated by blanks. Returns the number of values
// stored; scanning stops at the first conversion that fails. Reals take the decimal forms
// only (no inf, nan or hexadecimal). An exponent letter without digits (1.5E 3) ends the number
// after it, which keeps the value of its digits.
int free_scan(const char* text, const char* format, ...);

// Reads a free-format card and scans it so. Every field that the scan does not take whole (a
// point or letter in an integer, text that ends the scan early, an integer beyond the width it is
// stored in, a real beyond single precision, a value cut at column 80) is a warning at its
// column, naming the field (names as for name_fields; a single "npar[]" names every field
// npar[k]) and what was stored. The values stored are the scan's, warned about or not.
int free_card(CardInput& in, const char* names, const char* format, ...);

}  // namespace zemb
