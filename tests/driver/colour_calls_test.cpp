// A console that takes no colour sequences (an older Windows console) gets its colours by
// calls between writes: the same colours at the same places of the text, and no sequence in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace zemb::test {
namespace {

struct ColourCall {
  size_t at;  // console bytes written before the call
  int fg, bg;
  bool operator==(const ColourCall&) const = default;
};

TEST(Console, ColoursByCallsComeBetweenTheWrites) {
  std::vector<ColourCall> calls;
  std::string written;
  RunOptions o;
  o.console_lines = {""};
  o.tweak = [&](Host& h) {
    h.use_color = true;
    h.write_out = [&](std::string_view s) { written.append(s); };
    h.set_color = [&](int fg, int bg) { calls.push_back({written.size(), fg, bg}); };
  };
  run_zemb({}, o);
  EXPECT_EQ(written.find('\x1b'), std::string::npos) << written;
  // Yellow on green for the banner, yellow on blue from the memory line, grey on black (the
  // console's own) before the end.
  const size_t memory = written.find("** Memory Dynamically Allocated");
  const size_t stop = written.find("\nStop - Program terminated.\n");
  ASSERT_NE(memory, std::string::npos) << written;
  ASSERT_NE(stop, std::string::npos) << written;
  EXPECT_EQ(calls, (std::vector<ColourCall>{{0, 14, 2}, {memory, 14, 1}, {stop, 7, 0}}));
}

}  // namespace
}  // namespace zemb::test
