// The readers' reports: the console's warnings and errors, the end of the deck where a card was
// due, and the bytes that a text deck does not hold.
#include <cstdio>
#include <optional>
#include <string>

#include "input/byteclass.h"
#include "input/card_input.h"
#include "input/forstuff.h"
#include "input/reader_internal.h"

namespace zemb {

namespace {

const char* warning_text(int errnum) {
  return errnum == 1   ? "Premature End Of Line"
         : errnum == 2 ? "Float Run-together"
                       : "Unknown warning";
}

}  // namespace

namespace readers {

// A Ctrl-Z ends the deck, as it ends a DOS text file, and the console never says so: when the
// deck goes on behind it, the cards there are lost without a word. Told where the read that
// ran into it stands, on the line that holds the Ctrl-Z.
void ctrl_z_reached(CardInput& in, bool free_field, int32_t column) {
  const std::optional<Deck::CtrlZCut> cut = in.fpin.take_ctrl_z_cut();
  if (!cut) return;
  const std::string bytes = std::to_string(cut->rest) + (cut->rest == 1 ? " byte" : " bytes");
  ++in.inpln;
  in.reader.last_card_free = free_field;
  diagnose(in, Severity::kWarning, column,
           "byte 0x1A (Ctrl-Z) ends the deck there; the rest of the deck after it (" + bytes +
               ") is ignored");
  --in.inpln;  // the line counter counts lines read
}

int32_t control_bytes(CardInput& in, const char* text, int32_t len) {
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
    diagnose(in, Severity::kWarning, first, message);
  }
  return end;
}

// The console's warning, once a kind and run.
void console_warning(CardInput& in, int errnum) {
  if ((in.reader.warned & errnum) == 0)
    in.console_printf("\a** Warning, input line #%ld: %s\n", static_cast<long>(in.inpln),
                      warning_text(errnum));
  in.reader.warned = static_cast<uint16_t>(in.reader.warned | errnum);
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

void console_error(CardInput& in, int errnum) {
  in.console_printf(
      " ### Input error at line #%ld: %s\n     Use \"free format\" input if possible\n",
      static_cast<long>(in.inpln), error_text(errnum));
}

// The end of the deck where a card or the rest of a record was due. The console names the last
// line read; the diagnostic points past it, at what the deck holds there.
void premature_end(CardInput& in, bool free_field) {
  console_error(in, 1);
  ++in.inpln;
  in.reader.last_card_free = free_field;
  if (free_field) {
    in.reader.for_ptr = in.reader.for_len;
  } else {
    in.reader.card_len = 0;
    in.reader.card[0] = '\0';
  }
  const bool unended = free_field && in.reader.for_len > 0;
  diagnose(in, Severity::kError, unended ? in.reader.for_len : -1,
           unended ? "Premature End Of File: the last line has no line feed"
                   : "Premature End Of File: the deck ends where a card is due");
  --in.inpln;  // the line counter counts lines read
  in.end_run();
}

}  // namespace readers

using readers::console_error;
using readers::console_warning;
using readers::error_text;

void for_war(CardInput& in, int errnum) {
  console_warning(in, errnum);
  diagnose_here(in, Severity::kWarning, warning_text(errnum));
}

void for_err(CardInput& in, int errnum) {
  console_error(in, errnum);
  diagnose_here(in, Severity::kError, error_text(errnum));
  in.end_run();
}

}  // namespace zemb
