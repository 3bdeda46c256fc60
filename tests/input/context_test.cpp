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
  // The warning points at the value that came from the next line, the error at the first
  // character of the token that an integer cannot hold.
  EXPECT_EQ(err, deck +
                     ":2:4: warning: Premature End Of Line: the record of line 1 goes on here; "
                     "value 3 taken from line 2\n"
                     "   3  4.5  6\n"
                     "   ^\n" +
                     deck +
                     ":2:8: error: Non-long value \"4.5\": an integer field takes an optional "
                     "sign and digits only\n"
                     "   3  4.5  6\n"
                     "       ^\n");
  EXPECT_NE(out.find("\a** Warning, input line #1: Premature End Of Line\n"), std::string::npos);
  EXPECT_NE(out.find(" ### Input error at line #2: Non-long value\n"), std::string::npos);
}

}  // namespace
}  // namespace zemb::test

namespace zemb::test {
namespace {

TEST(CardContext, FollowsPhaseMessagesToo) {
  struct Case {
    const char* what;
    std::string deck;
    std::string message;     // on standard output
    std::string diagnostic;  // the first line on standard error, after the deck's name
    std::string card;
  };
  // Fourteen values, since the nodal phase reads one nodal card whatever the number of nodes;
  // the last six lie beyond the columns of a load card.
  const std::string ignored =
      "    5    1         0         0         0"
      "         0         0         0 0 0 0 0 0 0";
  const std::string master = "32768    0    1    0  0 0";
  const Case cases[] = {
      {"load card for a node that does not exist",
       "T\n    0    0    1    0  0 0\n" + ignored + "\n    0\n\n\n",
       "!! Error in node number at line #3, data ignored.\n",
       ":3:1: warning: Error in node number, data ignored", ignored},
      {"more nodes than a short file holds", "T\n" + master + "\n",
       "\nNumber of nodes 32768 inconsistent with short file format\n\n",
       ":2:1: error: Number of nodes 32768 inconsistent with short file format; use /l for long "
       "records",
       master},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string deck = dir.write("d.dat", c.deck);
    Outcome r = run_zemb({deck});
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.what << "\n" << r.out;
    EXPECT_EQ(r.err, deck + c.diagnostic + "\n" + c.card + "\n^\n") << c.what;
  }
}

}  // namespace
}  // namespace zemb::test
