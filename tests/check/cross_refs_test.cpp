// Cross references of every run: whichever way the nodal cards are read (one pass, or the
// separate pass of special nodes and the node passes after it), a nodal card whose number is
// not its position is told once, at its card, with a note of how many there are; a check of
// the deck tells the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/harness.h"

namespace zemb::test {
namespace {

// ":LINE" and the rest of a report line (a line of -1: ": note: " and the rest), put together
// piece by piece: g++ 12 at -O3 misreads a literal put in front of a temporary.
std::string at_line(int line, const std::string& rest) {
  std::string s = line < 0 ? ": note: " : ":";
  if (line >= 0) s += std::to_string(line);
  s += rest;
  return s;
}

// A truss chain of `nodes` nodes; the cards from `renumbered_from` (from 1) on carry their
// position plus one.
std::string chain(int nodes, int renumbered_from) {
  char line[128];
  std::snprintf(line, sizeof line, "%5d%5d    1    0  0 0\n", nodes, 1);
  std::string text = std::string("CHAIN\n") + line;
  for (int k = 1; k <= nodes; ++k) {
    const int number = k >= renumbered_from ? k + 1 : k;
    std::snprintf(line, sizeof line, "%5d  %s %9.1f     0.0     0.0  0     0.0%s\n", number,
                  k == 1 ? "1 1 1 1 1 1" : "0 1 1 1 1 1", 10.0 * (k - 1), k == 1 ? "  0  0" : "");
    text += line;
  }
  std::snprintf(line, sizeof line, "%5d%5d%5d\n", 1, nodes - 1, 1);
  text += line;
  text += "    1     3.0E7    6.5E-6       0.0       2.0     0.283\n\n\n\n\n";
  for (int e = 1; e < nodes; ++e) {
    std::snprintf(line, sizeof line, "%5d%5d%5d    1    70.0\n", e, e, e + 1);
    text += line;
  }
  return text + "\n       1.0\n\n";
}

struct RenumberedCase {
  const char* name;
  int nodes;  // 1141 fit the pool's single pass, more take the separate pass
  std::vector<std::string> args;
};

class RenumberedNodes : public ::testing::TestWithParam<RenumberedCase> {};

TEST_P(RenumberedNodes, ToldOnceAtTheFirstCard) {
  const RenumberedCase& c = GetParam();
  TempDir dir;
  const std::string deck = dir.write("chain.dat", chain(c.nodes, 5));
  std::vector<std::string> args = c.args;
  args.push_back(deck);
  Outcome r = run_zemb(args);
  const bool check = c.args[0] == "--check";
  EXPECT_EQ(r.status, check ? 1 : 0) << r.out;
  std::vector<std::string> expected = {
      ":7:5: warning: nodal card 5 carries node number 6: elements and loads name a node by the "
      "position of its card (this is node 5), whatever number it carries",
      at_line(-1, std::to_string(c.nodes - 4) +
                      " nodal cards in all carry a number other than their position")};
  if (check) expected.push_back(": 0 errors, 1 warning");
  EXPECT_EQ(lines_naming(check ? r.out : r.err, deck), expected) << r.out << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RenumberedNodes,
    ::testing::Values(RenumberedCase{"one_pass", 1141, {"/l"}},
                      RenumberedCase{"separate_pass", 1300, {"/l"}},
                      RenumberedCase{"separate_pass_short", 1300, {"/s"}},
                      RenumberedCase{"check_one_pass", 1141, {"--check"}},
                      RenumberedCase{"check_separate_pass", 1300, {"--check"}}),
    [](const ::testing::TestParamInfo<RenumberedCase>& info) { return info.param.name; });

// The same deck numbered by position says nothing, in a translation or a check.
TEST(RenumberedNodes, CardsNumberedByPositionSayNothing) {
  TempDir dir;
  const std::string deck = dir.write("chain.dat", chain(1300, 1 << 30));
  Outcome t = run_zemb({"/l", deck});
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.err, "");
  Outcome c = run_zemb({"--check", deck});
  EXPECT_EQ(c.out, deck + ": 0 errors, 0 warnings\n");
}

// Elements with a material that is not one of the group's: the first three of a group at their
// material field, then a note with how many more; each counts as a warning in a check.
TEST(MaterialsOutside, FirstThreeOfAGroupThenANote) {
  TempDir dir;
  std::string text = chain(7, 1 << 30);
  for (size_t at; (at = text.find("    1    70.0")) != std::string::npos;)
    text.replace(at, 13, "    2    70.0");
  const std::string deck = dir.write("chain.dat", text);
  std::vector<std::string> expected;
  for (int e = 1; e <= 3; ++e)
    expected.push_back(at_line(15 + e, ":20: warning: group 1, element ") + std::to_string(e) +
                       ": material 2 is not a material of the group (1 to 1): what the "
                       "element's material is then is not settled");
  expected.push_back(
      ": note: group 1: 3 more elements with a material that is not one of the "
      "group's");
  Outcome t = run_zemb({"/l", deck});
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(lines_naming(t.err, deck), expected) << t.err;
  Outcome c = run_zemb({"--check", deck});
  expected.push_back(": 0 errors, 6 warnings");
  EXPECT_EQ(lines_naming(c.out, deck), expected) << c.out;
}

}  // namespace
}  // namespace zemb::test
