// Runs the element card reader on its own: a Run set up as the group phase leaves it (group
// type, record width, pool contents of the material phase), a deck of element cards only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "elements/element_types.h"
#include "groups/doprop.h"
#include "groups/element_readers.h"
#include "support/expect.h"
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
    const ElementType* type = element_type(g.type);
    doprop(r, type ? readers_of(*type).read_elements : nullptr, g.nele, g.n1);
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

inline std::string node_field(int k) {
  std::string name = "n";
  name += std::to_string(k);
  return name;
}

// The node fields n1, n2, ... of one record: 4 bytes each in a long run, 2 in a short one.
inline ExpectedFile long_nodes(ExpectedFile f, std::initializer_list<int32_t> nodes) {
  int k = 0;
  for (int32_t n : nodes) f.i32(node_field(++k).c_str(), n);
  return f;
}
inline ExpectedFile short_nodes(ExpectedFile f, std::initializer_list<uint16_t> nodes) {
  int k = 0;
  for (uint16_t n : nodes) f.u16(node_field(++k).c_str(), n);
  return f;
}

// Element index's record, started.
inline ExpectedFile element(int index) {
  ExpectedFile f;
  f.record("element", index);
  return f;
}

// The fields of a brick or tetrahedron behind its nodes.
inline ExpectedFile solid_tail(ExpectedFile f, int16_t matid, std::initializer_list<int16_t> sload,
                               int16_t iorder, float tref) {
  f.i16("Matid", matid);
  int k = 0;
  for (int16_t s : sload) f.i16(("Sload[" + std::to_string(k++) + "]").c_str(), s);
  return f.i16("Iorder", iorder).f32("Tref", tref);
}

// The fields behind the nodes of a thermal brick whose first two lines are
// "1 0 0 2 1 0 3 4" and "1.5 2.5 3.5 4.5 5.5 6".
inline ExpectedFile thermal_brick_tail(ExpectedFile f) {
  return f.i16("Matid", 2)
      .i16("Maxis", 1)
      .i16("RSint", 3)
      .i16("Tint", 4)
      .i16("BCface", 6)
      .f32("Tconv", 1.5f)
      .f32("Cconv", 2.5f)
      .f32("Trad", 3.5f)
      .f32("Crad", 4.5f)
      .f32("HTgen", 5.5f);
}

// 39 blanks and a carriage return: the line that clears the countdown when a group is done.
inline const std::string kClearLine = std::string(39, ' ') + "\r";

}  // namespace zemb::test
