// The two ways of reading a deck without translating it: a check, which reports every problem
// it finds with the translation's own readers, and a listing of every card as read.
#include <string>

#include "platform/platform.h"
#include "zemb.h"

namespace zemb {

namespace {

std::string count_of(int32_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The phases up to the load section, as a translation runs them, with the model file left
// unwritten. The run ends early only where the reading cannot go on (the deck ends, a table
// does not fit): a bad number ends its card, not the check.
void read_deck(Run& run, const std::string& deck) {
  try {
    run.membuf = getmem(run, &run.memsize);
    doluhdr(run, deck.c_str());
    donodes(run);
    dogroups(run);
    doloads(run);
  } catch (const RunEnd&) {
  }
}

}  // namespace

std::optional<int> run_deck_mode(Host& host) {
  const std::vector<std::string>& argv = host.argv;
  if (argv.size() != 3) return std::nullopt;
  DeckMode mode;
  if (argv[1] == "--check")
    mode = DeckMode::kCheck;
  else if (argv[1] == "--echo" || argv[1] == "--echo=all")
    mode = DeckMode::kEcho;
  else
    return std::nullopt;
  const std::string& deck = argv[2];

  Run run(host);
  run.diag.mode = mode;
  run.diag.echo_all = argv[1] == "--echo=all";
  run.con.mute();
  if (!run.fpin.open(deck)) {
    write_diagnostic_text(run,
                          deck + ": error: cannot open the deck: " + platform::last_error() + "\n");
    return 1;
  }
  read_deck(run, deck);
  if (mode == DeckMode::kEcho) echo_end(run);
  write_diagnostic_text(run, deck + ": " + count_of(run.diag.errors, "error") + ", " +
                                 count_of(run.diag.warnings, "warning") + "\n");
  return run.diag.errors + run.diag.warnings == 0 ? 0 : 1;
}

}  // namespace zemb
