// The command line, read once for every kind of run: the DOS switches, the long options, the
// deck names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "input/deck.h"
#include "input/diagnostics.h"

namespace zemb {

struct CommandLine {
  DeckMode mode = DeckMode::kTranslate;  // --check, --echo (or -check, /echo, ...)
  bool echo_all = false;                 // --echo=all
  int16_t out_long = 0;                  // the last of /l and /s
  int chains = 0;                        // how many /c were given: each is one attempt
  std::vector<std::string> names;        // the decks, in order; "-" is standard input
  std::optional<std::string> output;     // --output MODEL
  std::vector<std::string> ignored;      // switches that mean nothing in the mode given
  std::string error;                     // not empty: the command line cannot be run
};

CommandLine parse_command_line(const std::vector<std::string>& argv);

}  // namespace zemb
