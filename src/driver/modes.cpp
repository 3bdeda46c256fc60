// The two ways of reading a deck without translating it: a check, which reports every problem
// it finds with the translation's own readers, and a listing of every card as read.
#include <string>
#include <utility>

#include "driver/command_line.h"
#include "platform/platform.h"
#include "zemb.h"

namespace zemb {

namespace {

std::string count_of(int32_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The phases up to the load section, as a translation runs them, with the model file left
// unwritten. The run ends early only where the reading cannot go on (the deck ends, a table
// does not fit, a pipe deck cannot be kept): a bad number ends its card, not the check.
void read_deck(Run& run, const std::string& deck) {
  try {
    run.membuf = getmem(run, &run.memsize);
    doluhdr(run, deck.c_str());
    donodes(run);
    dogroups(run);
    doloads(run);
  } catch (const RunEnd&) {
  } catch (const DeckCopyLost& lost) {
    ++run.diag.errors;
    write_diagnostic_text(run, run.deckname + ": error: " + lost.text + "\n");
  }
}

// One deck's check or listing, ended by its summary line; whether anything was found. The
// deck is opened here, once: a FIFO's writer is paired with this one open.
bool report_deck(Host& host, const CommandLine& cl, const std::string& deck) {
  RunConfig config = host_config(host);
  config.long_records = cl.out_long;
  Run run(host, std::move(config));
  run.diag.mode = cl.mode;
  run.diag.echo_all = cl.echo_all;
  run.con.mute();
  if (!open_command_line_deck(run, deck)) {
    write_diagnostic_text(
        run, run.deckname + ": error: cannot open the deck: " + platform::last_error() + "\n");
    return false;
  }
  read_deck(run, deck);
  if (run.diag.lists_cards()) echo_end(run);
  write_diagnostic_text(run, run.deckname + ": " + count_of(run.diag.errors, "error") + ", " +
                                 count_of(run.diag.warnings, "warning") + "\n");
  return run.diag.errors + run.diag.warnings == 0;
}

void note(Host& host, const std::string& text) {
  const std::string line = "zemb: " + text + "\n";
  if (host.write_err)
    host.write_err(line);
  else
    platform::write_stderr(line);
}

}  // namespace

int run_deck_mode(Host& host, const CommandLine& cl) {
  for (const std::string& ignored : cl.ignored) note(host, ignored);
  bool clean = true;
  for (const std::string& deck : cl.names) clean = report_deck(host, cl, deck) && clean;
  return clean ? 0 : 1;
}

}  // namespace zemb
