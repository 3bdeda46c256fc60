// What the card readers share: reading a deck line, and the reports more than one of them makes.
// For the readers' own files only.
#pragma once

#include <cstdint>

#include "input/card_input.h"

namespace zemb::readers {

// A Ctrl-Z ends the deck, as it ends a DOS text file: told when the deck goes on behind it.
void ctrl_z_reached(CardInput& in, bool free_field, int32_t column);

// Reports the bytes of a card that a text deck does not hold, once a card, and returns the
// card's length up to its first NUL, which ends it.
int32_t control_bytes(CardInput& in, const char* text, int32_t len);

// Reads one deck line piece into buf as a C string without its line feed. Returns false at
// end of file when nothing at all could be read.
inline bool read_card(CardInput& in, bool free_field, char* buf, int32_t* len, bool* hit_eof) {
  in.diag.card_at = in.fpin.tell();
  size_t n = in.fpin.read_line(buf, hit_eof);
  if (n > 0 && buf[n - 1] == '\n') --n;
  buf[n] = '\0';
  *len = static_cast<int32_t>(n);
  if (*hit_eof) ctrl_z_reached(in, free_field, *len);
  return n > 0 || !*hit_eof;
}

// The end of the deck where a card or the rest of a record was due: the run ends.
[[noreturn]] void premature_end(CardInput& in, bool free_field);

// The console's warning (once a kind and run) and error lines, by the readers' numbers.
void console_warning(CardInput& in, int errnum);
void console_error(CardInput& in, int errnum);
const char* error_text(int errnum);

// The free-field line in hand left values on it after a comma that may have been meant as a
// decimal point (told when the next card is read).
void values_left_after_comma(CardInput& in);

// A card read by a descriptor as for_fscanf reads it, but as a free-format card: a tab is one
// more blank between values rather than a column.
void read_free_format_card(CardInput& in, const char* format, ...);

}  // namespace zemb::readers
