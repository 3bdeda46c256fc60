/*
 * Turns findings about the deck into compiler-style text blocks and, for a listing, prints records
 * and their values as they are read. diagnose_here picks the column, diagnose drops repeated
 * warnings and finds the card in hand, diagnose_line counts and lays out the block, and
 * write_diagnostic_text chooses the stream. The listing keeps its state in Diagnostics:
 * echo_free_line decides whether a record is hidden, and the echo_value calls after it obey that.
 * A run still open at the end needs echo_end, or its count of unlisted records is not printed.
 */
#include "input/diagnostics.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

#include "input/card_input.h"

namespace zemb {

namespace {

// Bytes that would upset a terminal are shown as "?", one column each, so that the caret
// still stands under its column.
void append_card(std::string& out, const char* text, int32_t len) {
  for (int32_t k = 0; k < len; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    out += (c < 32 && c != '\t') || c == 127 ? '?' : static_cast<char>(c);
  }
  out += '\n';
}

// With an empty list echo_value names the values by position, from "value 1" on.
const char* const kNoNames[] = {nullptr};

}  // namespace

const RecordKind kElementRecord{"element card", kNoNames};

void write_diagnostic_text(CardInput& in, std::string_view text) {
  if (in.diag.messages_on_stderr()) {
    // write_stderr goes past the console's buffer, so text still held there must go out first to
    // keep the order.
    in.console_flush();
    in.write_stderr(text);
  } else {
    in.write_stdout(text);
  }
}

void diagnose_line(CardInput& in, Severity severity, int32_t line, std::string_view text,
                   int32_t column, std::string_view message) {
  if (severity != Severity::kNote)
    (severity == Severity::kError ? in.diag.errors : in.diag.warnings) += 1;
  const auto len = static_cast<int32_t>(text.size());
  // Keeps the caret loop inside text: column 15 of a 10-character line becomes 10, just behind the
  // last character.
  if (column > len) column = len;
  std::string block = in.deckname;
  if (line > 0) {
    block += ':' + std::to_string(line);
    if (column >= 0) block += ':' + std::to_string(column + 1);
  }
  block += severity == Severity::kError  ? ": error: "
           : severity == Severity::kNote ? ": note: "
                                         : ": warning: ";
  block += message;
  block += '\n';
  if (line > 0 && (len > 0 || column >= 0)) {
    append_card(block, text.data(), len);
    if (column >= 0) {
      // Tabs are kept so that the caret lines up however the terminal expands them.
      for (int32_t k = 0; k < column; ++k)
        block += text[static_cast<size_t>(k)] == '\t' ? '\t' : ' ';
      block += "^\n";
    }
  }
  write_diagnostic_text(in, block);
}

void diagnose(CardInput& in, Severity severity, int32_t column, std::string_view message) {
  if (severity == Severity::kWarning) {
    // The deck offset is the same when a card is read again, so its warning is neither printed nor
    // counted twice; errors and notes skip this test.
    std::string key = std::to_string(in.diag.card_at) + ':' + std::to_string(column) + ':';
    key += message;
    if (!in.diag.warned.insert(std::move(key)).second) return;
  }
  const bool at_card = in.fpin.is_open() && in.inpln > 0;
  const char* text = in.reader.last_card_free ? in.reader.for_line : in.reader.card;
  const int32_t len = in.reader.last_card_free ? in.reader.for_len : in.reader.card_len;
  diagnose_line(in, severity, at_card ? in.inpln : 0,
                at_card ? std::string_view(text, static_cast<size_t>(len)) : std::string_view(),
                column, message);
}

void diagnose_here(CardInput& in, Severity severity, std::string_view message) {
  diagnose(in, severity, in.reader.last_card_free ? in.reader.for_ptr : in.reader.card_col,
           message);
}

namespace {

constexpr int kEchoRun = 3;  // records of one kind listed before the rest of a run is left out

// Says how many records of the run that just ended were not listed.
void close_echo_run(CardInput& in) {
  Diagnostics& d = in.diag;
  // A count above zero implies that echo_kind is set, since echo_free_line hides only records that
  // have a kind.
  if (d.echo_left_out > 0)
    write_diagnostic_text(in, "     ... " + std::to_string(d.echo_left_out) + " more " +
                                  d.echo_kind->name + (d.echo_left_out == 1 ? "" : "s") +
                                  " not listed (--echo=all lists them)\n");
  d.echo_left_out = 0;
  d.echo_run = 0;
  d.echo_kind = nullptr;
  d.echo_hidden = false;
}

std::string line_head(CardInput& in) {
  std::string head = std::to_string(in.inpln);
  if (head.size() < 5) head.insert(0, 5 - head.size(), ' ');
  return head;
}

std::string printable(const char* text, int32_t len) {
  std::string s;
  for (int32_t k = 0; k < len; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    s += (c < 32 && c != '\t') || c == 127 ? '?' : static_cast<char>(c);
  }
  return s;
}

}  // namespace

bool echo_skips_card(CardInput& in) {
  Diagnostics& d = in.diag;
  if (d.echo_quiet || d.card_at < d.echo_listed_to) return true;
  // Asking has an effect: the mark moves up to the read position, so a second call for the same
  // card answers true.
  d.echo_listed_to = in.fpin.tell();
  return false;
}

void echo_free_line(CardInput& in, bool record_start) {
  Diagnostics& d = in.diag;
  if (echo_skips_card(in)) {
    // A line read again (the nodal phase reads its section twice when the pool is small) was
    // listed the first time.
    d.echo_hidden = true;
    d.echo_value = 0;
    return;
  }
  if (record_start) {
    d.echo_value = 0;
    if (d.record && d.record == d.echo_kind) {
      ++d.echo_run;
    } else {
      close_echo_run(in);
      d.echo_kind = d.record;
      d.echo_run = 1;
    }
    // Of ten records of one kind in a row, 1 to 3 are listed and 4 to 10 raise echo_left_out to 7,
    // which close_echo_run reports.
    d.echo_hidden = d.record && !d.echo_all && d.echo_run > kEchoRun;
    if (d.echo_hidden) ++d.echo_left_out;
  }
  if (d.echo_hidden) return;
  const std::string what = d.record ? d.record->name : "free-field line";
  write_diagnostic_text(in, line_head(in) + ": " + what + (record_start ? "" : ", continued") +
                                "\n      |" + printable(in.reader.for_line, in.reader.for_len) +
                                "\n");
}

void echo_value(CardInput& in, const char* token, const char* end, const std::string& value) {
  Diagnostics& d = in.diag;
  const int32_t k = d.echo_value++;
  if (d.echo_hidden) return;
  std::string name;
  // The list's length shows only in its nullptr, so the walk stops there: with three names, the
  // fifth value becomes "value 5".
  if (d.record)
    for (int32_t n = 0; d.record->names[n] && n <= k; ++n)
      if (n == k) name = d.record->names[n];
  if (name.empty()) name = "value " + std::to_string(k + 1);
  if (name.size() < 12) name.resize(12, ' ');
  // token must point into for_line, as the column is its distance from the start.
  const std::string column = "col " + std::to_string(token - in.reader.for_line + 1);
  std::string text = "        " + name + " " + column;
  if (column.size() < 8) text.append(8 - column.size(), ' ');
  text += quoted(std::string_view(token, static_cast<size_t>(end - token))) + " = " + value + "\n";
  write_diagnostic_text(in, text);
}

void echo_text(CardInput& in, const std::string& text) {
  // Ends the run first, so that its count is printed above this card.
  close_echo_run(in);
  write_diagnostic_text(in, text);
}

void echo_end(CardInput& in) {
  close_echo_run(in);
}

std::string real_text(double value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, r.ptr);
  // The shortest form of 3.0 is "3", which becomes "3.0"; "1e+30", "inf" and "nan" hold one of
  // these characters and stay as they are.
  if (s.find_first_of(".eni") == std::string::npos) s += ".0";
  return s;
}

// The shortest digits depend on the type: 0.1f gives "0.1" here, but widened to double it would
// give "0.10000000149011612".
std::string real_text(float value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, r.ptr);
  if (s.find_first_of(".eni") == std::string::npos) s += ".0";
  return s;
}

std::string quoted(std::string_view text) {
  std::string s = "\"";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // The quote and the backslash are escaped as well, so that neither can be taken for the
    // closing quote or an escape.
    if (c < 32 || c == 127 || c == '"' || c == '\\') {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      s += esc;
    } else {
      s += ch;
    }
  }
  return s + '"';
}

}  // namespace zemb
