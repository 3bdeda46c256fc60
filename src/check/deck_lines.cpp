#include "check/deck_lines.h"

#include "input/forstuff.h"

namespace zemb {

bool DeckRereader::next(std::string* text) {
  char buf[Deck::kMaxRead + 2];
  bool hit_eof;
  size_t n = run_.fpin.read_line(buf, &hit_eof);
  if (n == 0 && hit_eof) return false;
  if (n > 0 && buf[n - 1] == '\n') --n;
  text->assign(buf, n);
  return true;
}

namespace {

// The column of value `value` of a line, as the free-field readers find it, or -1; *count
// is how many values the line holds when it holds no more.
int32_t value_column(const std::string& text, int value, int32_t* count) {
  const std::string line(text.c_str());  // a NUL ends a card
  const char* at = value_on_line(line.c_str(), value, count);
  return at ? static_cast<int32_t>(at - line.c_str()) : -1;
}

}  // namespace

void report_at_value(Run& run, Severity severity, int64_t offset, int32_t line, int card_line,
                     int value, const std::string& message) {
  std::string text;
  {
    DeckRereader deck(run);
    deck.seek(offset);
    int32_t at = line;
    bool have = true;
    for (int k = 0; k < card_line && have; ++k, ++at) have = deck.next(&text);
    // A card runs on over the next lines as long as its values are still due.
    for (int guard = 0; have && guard < 16; ++guard, ++at) {
      if (!deck.next(&text)) break;
      int32_t count = 0;
      const int32_t column = value < 0 ? -1 : value_column(text, value, &count);
      if (column >= 0 || value < 0) {
        diagnose_line(run, severity, at, text, column, message);
        return;
      }
      value -= count;
    }
  }
  diagnose_line(run, severity, line, "", -1, message);
}

void report_at_line(Run& run, Severity severity, int64_t from_offset, int32_t from_line,
                    int32_t line, int value, const std::string& message) {
  std::string text;
  bool have = false;
  {
    DeckRereader deck(run);
    deck.seek(from_offset);
    for (int32_t at = from_line; at <= line; ++at)
      if (!(have = deck.next(&text))) break;
  }
  int32_t count = 0;
  const int32_t column = have && value >= 0 ? value_column(text, value, &count) : -1;
  diagnose_line(run, severity, line, have ? text : std::string(), column, message);
}

}  // namespace zemb
