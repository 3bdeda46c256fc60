// Diagnostics about the deck, written compiler style for people and editors:
//
//   deck.dat:14:21: error: Non-float value "3.0x"
//   <the card>
//   <a caret under column 21>
//
// In a translation they go to standard error, beside the console messages (which keep their
// own text); in a check of the deck they are the output. A clean deck gets none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace zemb {

struct CardInput;

// A note adds to a warning or error given before (how many more of a kind there were) and is
// not counted on its own.
enum class Severity : uint8_t { kWarning, kError, kNote };

// What a run does with the deck: translate it, check it (report every problem, write
// nothing), or list it card by card with every field as read.
enum class DeckMode : uint8_t { kTranslate, kCheck, kEcho };

// The names of the values of one kind of free-field record, in reading order; values beyond
// the list are named by their position.
struct RecordKind {
  const char* name;          // "nodal card"
  const char* const* names;  // one name a value, nullptr-terminated
  // The records of this kind are followed by an element group card (a few integers), which a
  // section one record short reads as its last record.
  bool before_group_card = false;
};

extern const RecordKind kElementRecord;

struct Diagnostics {
  DeckMode mode = DeckMode::kTranslate;

  // What the deck modes do differently, decided here and nowhere else. A translation stops at
  // the first fault in the deck, writes the model and keeps its messages apart from the console
  // on standard error; a check or a listing reads every card to the end, writes no file at all
  // and has its messages as its output. Only a check weighs the model the deck describes; only
  // a listing shows every value as read.
  bool fault_ends_run() const { return mode == DeckMode::kTranslate; }
  bool writes_files() const { return mode == DeckMode::kTranslate; }
  bool messages_on_stderr() const { return mode == DeckMode::kTranslate; }
  bool checks_model() const { return mode == DeckMode::kCheck; }
  bool lists_cards() const { return mode == DeckMode::kEcho; }

  int32_t errors = 0;
  int32_t warnings = 0;
  // Deck offset of the card read last, and the warnings given so far by card, column and
  // text: phases that read a section twice must not report its problems twice.
  int64_t card_at = 0;
  std::unordered_set<std::string> warned;
  // Names of the values of the next fixed-column card, blank separated, one a stored item; a
  // name ending in "()" stands for every item of its array token, numbered from 1.
  const char* card_names = nullptr;
  // What the free-field readers read now, and where its record began.
  const RecordKind* record = nullptr;
  int32_t record_line = 0;
  int32_t record_values = 0;  // values on the record's lines before the current one
  int32_t group = 0;          // the element group being read, from 1

  // The listing: whether long runs of nodal and element cards are listed whole, the value of
  // the record being listed, and the run of records of one kind so far.
  bool echo_all = false;
  bool continuing = false;     // the free-field readers fetch a record's next line
  bool echo_quiet = false;     // cards read to find the deck's format are not listed
  int64_t echo_listed_to = 0;  // deck offset up to which cards have been listed
  bool echo_hidden = false;    // the current record is one of a long run, not listed
  int32_t echo_value = 0;
  const RecordKind* echo_kind = nullptr;
  int32_t echo_run = 0;
  int32_t echo_left_out = 0;
};

// Reports a problem of the card read last, pointing at column `column` (0-based; -1 for the
// card as a whole). A warning already given for the same card is not repeated.
void diagnose(CardInput& in, Severity severity, int32_t column, std::string_view message);

// Reports a problem of deck line `line` whose text is given (the card read last or one read
// again), pointing at `column` (0-based; -1 for the line as a whole). A line of 0 or below
// names the deck alone, without a card. Repeats are not looked for: the callers count their
// own findings.
void diagnose_line(CardInput& in, Severity severity, int32_t line, std::string_view text,
                   int32_t column, std::string_view message);

// The same at the column where the reader stands (the field or token being read).
void diagnose_here(CardInput& in, Severity severity, std::string_view message);

// Where diagnostics go: standard error in a translation (after the console is flushed),
// standard output in a check or a listing.
void write_diagnostic_text(CardInput& in, std::string_view text);

// The listing of a deck (--echo): a free-field line as the readers fetch it (a record's first
// line starts a record), each value as read, and at the end what long runs were left out.
void echo_free_line(CardInput& in, bool record_start);
// Whether the card read last is left out of the listing: read to find the deck's format, or
// read again after being listed.
bool echo_skips_card(CardInput& in);
void echo_value(CardInput& in, const char* token, const char* end, const std::string& value);
void echo_text(CardInput& in, const std::string& text);  // a fixed card's listing
void echo_end(CardInput& in);

// Text for a value stored: shortest form that reads back the same, with a decimal point.
std::string real_text(double value);
std::string real_text(float value);

// One deck text quoted for a message, non-printable bytes as \xNN.
std::string quoted(std::string_view text);

}  // namespace zemb
