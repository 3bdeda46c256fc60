// Runs the element card reader on its own: a Run set up as the group phase leaves it (group
// type, record width, pool contents of the material phase), a deck of element cards only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "groups/doprop.h"
#include "support/harness.h"
#include "zemb.h"

namespace zemb::test {

struct PropGroup {
  int32_t type = 0;
  int32_t nele = 0;
  int16_t n1 = 0;
  std::string cards;  // the element cards, then whatever follows the group
  std::string pool;   // bytes the material phase left at the pool start (awt, irig, ia2)
  int32_t memsize = 64000;
};

struct PropResult {
  int status = -1;  // -1: doprop returned; else the exit status of the ended run
  std::string out;  // console
  std::string file;
  int32_t inpln = 0;
  std::string next_line;  // the deck line after the last one doprop read, without its LF
};

inline PropResult run_doprop(const PropGroup& g, bool out_long) {
  PropResult result;
  // The pool is exactly memsize bytes, so the sanitizers see any access beyond it.
  RunFixture fx(g.cards, g.memsize);
  fx.open_model();
  Run& run = fx.run();
  run.ghdr.type = g.type;
  run.ghdr.nele = g.nele;
  run.out_long = out_long ? 1 : 0;
  result.status = fx.call([&](Run& r) {
    if (!g.pool.empty()) std::memcpy(r.membuf, g.pool.data(), g.pool.size());
    doprop(r, g.nele, g.n1);
  });
  result.inpln = run.inpln;
  char line[256];
  bool eof = false;
  size_t n = run.fpin.read_line(line, &eof);
  if (n > 0 && line[n - 1] == '\n') --n;
  result.next_line.assign(line, n);
  result.out = fx.out();
  result.file = fx.model();
  return result;
}

// 39 blanks and a carriage return: the line that clears the countdown when a group is done.
inline const std::string kClearLine = std::string(39, ' ') + "\r";

}  // namespace zemb::test
