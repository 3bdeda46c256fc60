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

namespace {

// "   %ld \r" of value into line.
void format_countdown(Run::CountdownLine& line, int32_t value) {
  char digits[12];
  char* p = digits + sizeof digits;
  uint32_t u = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (value < 0) *--p = '-';
  const size_t n = static_cast<size_t>(digits + sizeof digits - p);
  std::memcpy(line.text, "   ", 3);
  std::memcpy(line.text + 3, p, n);
  std::memcpy(line.text + 3 + n, " \r", 2);
  line.size = static_cast<uint8_t>(n + 5);
  line.value = value;
}

// The line of the number ten below the one shown, from its digits: false where that number
// has fewer digits, or none to count down from (the line is then made anew).
bool count_down_ten(Run::CountdownLine& line) {
  const int first = 3, tens = line.size - 4;  // the digits stand from 3 to size - 3
  if (line.value < 10) return false;
  int k = tens;
  while (line.text[k] == '0') line.text[k--] = '9';
  --line.text[k];
  if (k == first && line.text[k] == '0') return false;
  line.value -= 10;
  return true;
}

}  // namespace

// "   %ld \r": a large model shows one every ten nodes and elements, each most often ten below
// the one before.
void show_countdown(Run& run, int32_t i) {
  Run::CountdownLine& line = run.countdown;
  if (!(i == int64_t{line.value} - 10 && count_down_ten(line))) format_countdown(line, i);
  run.con.put_short(line.text, line.size);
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
