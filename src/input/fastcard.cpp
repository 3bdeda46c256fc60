#include "input/fastcard.h"

#include <cstring>

#include "input/linescan.h"
#include "zemb.h"

namespace zemb {

bool fast_line(Run& run, FastLine* line) {
  // A listing of the deck shows every value as the field readers take it.
  if (run.diag.mode == DeckMode::kEcho) return false;
  size_t avail;
  const char* p = run.fpin.peek(&avail);
  // The last bytes of the deck take the readers' way: every load and copy below stays in view.
  if (avail < Deck::kPeekView) return false;
  const size_t at = find_line_end(p, Deck::kMaxRead + 1);
  if (at >= kNotText) return false;
  const size_t text = (at > 0 && p[at - 1] == '\r') ? at - 1 : at;
  if (text + 1 > Deck::kMaxRead) return false;
  *line = FastLine{p, p + text, at + 1};
  return true;
}

void fast_take(Run& run, const FastLine& line, const char* q) {
  // The line stays in for_line as the line reader leaves it, for the context of a later message.
  // Most lines are short: a copy of a fixed size is a few moves, and the view behind the line is
  // long enough for it.
  static_assert(Deck::kPeekView >= 128 && sizeof run.reader.for_line >= 128);
  const size_t text = static_cast<size_t>(line.end - line.begin);
  if (text < 64)
    std::memcpy(run.reader.for_line, line.begin, 64);
  else if (text < 128)
    std::memcpy(run.reader.for_line, line.begin, 128);
  else
    std::memcpy(run.reader.for_line, line.begin, text);
  run.reader.for_line[text] = '\0';
  run.reader.for_len = static_cast<int32_t>(text);
  run.reader.for_ptr = static_cast<int32_t>(q - line.begin);
  run.reader.last_card_free = true;
  ++run.inpln;
  // A value read after the card's fields may still run on to the next line: say whose it is.
  run.diag.record_line = run.inpln;
  run.diag.record_values = 0;
  run.fpin.skip(line.size_in_file);
}

}  // namespace zemb
