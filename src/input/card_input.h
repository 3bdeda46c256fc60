// The card input: the deck, the card readers' state and the diagnostics, the part of a run
// that the readers are handed. What the readers need of the run beyond it (its console, its
// output streams, its end) they ask through the few calls below, so that they know nothing
// else of the run that reads the deck.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "input/card_reader.h"
#include "input/deck.h"
#include "input/diagnostics.h"

namespace zemb {

struct CardInput {
  CardInput() = default;
  CardInput(const CardInput&) = delete;
  CardInput& operator=(const CardInput&) = delete;

  Deck fpin;             // opened by the header phase; read by the card readers
  std::string deckname;  // header phase: the input file name as opened, for context lines
  int32_t inpln = 0;     // card readers: number of the last deck line read
  // Test hook: every card is read by the field readers, none in place by their fast path.
  bool readers_only = false;

  CardReader reader;  // the card readers' own state
  Diagnostics diag;   // the readers' and phases' messages on standard error; the deck modes

  // Console text, as every phase writes it.
  virtual void console_put(std::string_view text) = 0;
  void console_printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  virtual void console_flush() = 0;
  // Standard output and standard error, past the console's buffer.
  virtual void write_stdout(std::string_view text) = 0;
  virtual void write_stderr(std::string_view text) = 0;
  // Ends the run as a fault in the deck does: quit(2), which does not return.
  [[noreturn]] void end_run() {
    quit_on_fault();
    __builtin_unreachable();
  }
  virtual void quit_on_fault() = 0;
  // The number of nodes the master card declares, for the hint of a nodal card missing.
  virtual int32_t nodes_declared() const = 0;

 protected:
  ~CardInput() = default;
};

}  // namespace zemb
