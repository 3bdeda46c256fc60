// Run services: the common end of a run, the start-time stamp, the countdown, the banner.
#include <cstring>

#include "input/forstuff.h"
#include "platform/platform.h"
#include "zemb.h"

namespace zemb {

int closing_lines(Run& run, int errlev) {
  if (errlev >= 2 && errlev <= 255) {
    run.con.put(
        "\n!!!!!!!!!!!!!!!!!!!!!!!!!!!!\nProgram aborted due to error\n"
        "!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n\a\a");
    if (run.fpin.is_open())
      run.con.printf("at position %ld in input file\n", static_cast<long>(run.fpin.tell()));
  }
  if (run.sectimer != 0) {
    double minutes = static_cast<double>(run.host.now() - run.sectimer) / 60.0;
    run.con.printf("** Total elapsed time = %10.4f minutes\n", minutes);
  }
  if (errlev == 512) return errlev;
  textcolor(run, 7, 0);
  if (errlev != 0) {
    run.con.put("\nStop - Program terminated.\n");
    --errlev;
  }
  return errlev;
}

void quit(Run& run, int errlev) {
  const int status = closing_lines(run, errlev);
  if (errlev == 512) return;
  throw RunEnd{status};
}

void fail(Run& run) {
  quit(run, 2);
  __builtin_unreachable();
}

void too_big(Run& run) {
  run.con.put("** Problem size is too big to fit in memory\n");
  diagnose(run, Severity::kError, -1, "Problem size is too big to fit in memory");
  fail(run);
}

void Run::too_big_to_fit() {
  too_big(*this);
}

void note_err(Run& run, const std::string& text) {
  std::string line = "zemb: " + text + "\n";
  run.con.flush();
  if (run.host.write_err) {
    run.host.write_err(line);
  } else {
    platform::write_stderr(line);
  }
}

void Run::write_stdout(std::string_view text) {
  if (host.write_out) {
    host.write_out(text);
  } else {
    platform::write_stdout(text);
  }
}

void Run::write_stderr(std::string_view text) {
  if (host.write_err) {
    host.write_err(text);
  } else {
    platform::write_stderr(text);
  }
}

void Run::quit_on_fault() {
  fail(*this);
}

void savetime(Run& run) {
  run.sectimer = run.host.now();
}

// "   %ld \r", formatted by hand: a large model calls this once every ten nodes and elements.
void show_countdown(Run& run, int32_t i) {
  // Made from its end back, in the first half of a scratch whose second half the console may
  // read with it (it copies a short text whole).
  char text[2 * Console::kShortText];
  char* const end = text + Console::kShortText;
  std::memset(end, 0, Console::kShortText);
  char* p = end;
  *--p = '\r';
  *--p = ' ';
  uint32_t u = i < 0 ? 0u - static_cast<uint32_t>(i) : static_cast<uint32_t>(i);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (i < 0) *--p = '-';
  p -= 3;
  std::memset(p, ' ', 3);
  run.con.put_short(p, static_cast<size_t>(end - p));
}

void copyright(Run& run, const char* vers, const char* date) {
  textcolor(run, 14, 2);
  run.con.printf("\n\nZEMB/ZETHM developers   %s\n", vers);
  run.con.printf("Copyright (c) %s ZEMB/ZETHM developers.  All rights reserved.\n\n\n", date);
}

void showmem(Run& run, int32_t memsize) {
  textcolor(run, 14, 1);
  run.con.printf("** Memory Dynamically Allocated = %ld bytes\n", static_cast<long>(memsize));
}

}  // namespace zemb
