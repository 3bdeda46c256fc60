// Input messages are followed on standard error by where they point in the deck.
#include <gtest/gtest.h>

#include "input/forstuff.h"
#include "support/harness.h"

namespace zemb::test {
namespace {

TEST(CardContext, NamesDeckLineAndField) {
  TempDir dir;
  std::string deck = dir.write("bad.dat", "   1   2\n   3  4.5  6\n");
  Host host;
  std::string out, err;
  host.write_out = [&](std::string_view s) { out.append(s); };
  host.write_err = [&](std::string_view s) {
    EXPECT_FALSE(out.empty()) << "standard output must be flushed first";
    err.append(s);
  };
  host.now = [] { return int64_t{1000}; };
  zemb::Run run(host);
  run.deckname = deck;
  ASSERT_TRUE(run.fpin.open(deck));
  try {
    for_newline(run);
    EXPECT_EQ(for_getlong(run), 1);
    EXPECT_EQ(for_getlong(run), 2);
    EXPECT_EQ(for_getlong(run), 3);  // continued on line 2, with the warning
    for_getlong(run);                // 4.5 is not an integer
    ADD_FAILURE() << "the run should have ended";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status, 1);
  }
  run.con.flush();
  // The warning points at the end of the line that ran out, the error at the bad token.
  EXPECT_EQ(err, deck + ":1:\n   1   2\n        ^\n" + deck + ":2:\n   3  4.5  6\n       ^\n");
  EXPECT_NE(out.find("\a** Warning, input line #1: Premature End Of Line\n"), std::string::npos);
  EXPECT_NE(out.find(" ### Input error at line #2: Non-long value\n"), std::string::npos);
}

}  // namespace
}  // namespace zemb::test
