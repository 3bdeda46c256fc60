// Deck lines read again for a report about a card that the readers have left behind: a
// finding made after the card (at the end of its group, or of the deck) names the card's line,
// and shows it, without the readers keeping any text.
#pragma once

#include <cstdint>
#include <string>

#include "zemb.h"

namespace zemb {

// Reads lines from an offset of the deck as the readers count them (a piece of at most 254
// characters is a line), and puts the deck back where the readers left it when it goes. A
// deck that cannot be repositioned keeps what it delivered, so this works on a pipe too.
class DeckRereader {
 public:
  explicit DeckRereader(Run& run) : run_(run), back_(run.fpin.tell()) {}
  ~DeckRereader() { run_.fpin.seek(back_); }
  DeckRereader(const DeckRereader&) = delete;
  DeckRereader& operator=(const DeckRereader&) = delete;

  void seek(int64_t offset) { run_.fpin.seek(offset); }
  // The next line without its line feed; false at the end of the deck.
  bool next(std::string* text);

 private:
  Run& run_;
  int64_t back_;
};

// Reports at value `value` (from 0) of the free-field card that begins at `offset` on line
// `line`, counted from its line `card_line` (from 0) on, so that a value that runs on to the
// next line is found there. Without the value the report names the card's first line.
void report_at_value(Run& run, Severity severity, int64_t offset, int32_t line, int card_line,
                     int value, const std::string& message);

// Reports at line `line` of the deck, found by reading on from a line `from_line` that
// begins at `from_offset`; the caret at value `value` of it (-1: none).
void report_at_line(Run& run, Severity severity, int64_t from_offset, int32_t from_line,
                    int32_t line, int value, const std::string& message);

}  // namespace zemb
