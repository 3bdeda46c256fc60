// What standard error says about slips in a deck: one compiler-style line a problem, for the
// problems that the console passes over in silence as well as for its own messages, and
// nothing at all for a clean deck or for what is ordinary in one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace zemb::test {
namespace {

// A two-bar truss, typed as the manual shows it; each case changes one or two of its lines.
const std::vector<std::string> kTruss = {
    "TWO-BAR TRUSS",
    "    3    1    1    0  0 0",
    "    1  1 1 1 1 1 1     0.0     0.0     0.0  0     0.0  0  0",
    "    2  0 0 1 1 1 1   100.0     0.0     0.0  0     0.0",
    "    3  1 1 1 1 1 1   100.0   100.0     0.0  0     0.0",
    "    1    2    1",
    "    1     3.0E7    6.5E-6       0.0       2.0     0.283",
    "",
    "",
    "",
    "",
    "    1    1    2    1    70.0",
    "    2    2    3    1    70.0",
    "    2    1     100.0",
    "",
    "       1.0",
    "",
};

struct Change {
  int line;  // 1-based
  std::string text;
};

std::string deck_text(const std::vector<Change>& changes, const std::string& eol = "\n") {
  std::vector<std::string> lines = kTruss;
  for (const Change& c : changes) lines[static_cast<size_t>(c.line - 1)] = c.text;
  std::string text;
  for (const std::string& l : lines) text += l + eol;
  return text;
}

// The lines of standard error that name a place in the deck, without the deck's name.
std::vector<std::string> diagnostic_lines(const std::string& err, const std::string& deck) {
  std::vector<std::string> found;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(deck, 0) == 0) found.push_back(line.substr(deck.size()));
  return found;
}

struct DiagnosticCase {
  const char* name;
  std::vector<Change> changes;
  std::vector<std::string> expected;  // after the deck's name
  int status = 0;
};

class Diagnostics : public ::testing::TestWithParam<DiagnosticCase> {};

TEST_P(Diagnostics, OneLineAProblem) {
  const DiagnosticCase& c = GetParam();
  TempDir dir;
  const std::string deck = dir.write("truss.dat", deck_text(c.changes));
  Outcome r = run_zemb({"/l", deck});
  EXPECT_EQ(r.status, c.status) << r.out;
  EXPECT_EQ(diagnostic_lines(r.err, deck), c.expected) << r.err;
}

const std::string kMaterial = "    1     3.0E7    6.5E-6       0.0       2.0     0.283";

std::string material_with_e(const std::string& e) {
  return "    1" + e + "    6.5E-6       0.0       2.0     0.283";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Diagnostics,
    ::testing::Values(
        DiagnosticCase{"clean", {}, {}},
        DiagnosticCase{"ordinary_forms",
                       {{7, "    1     3.0D7   6.5-6       +0.0    2.0E+0 0.283    "},
                        {4, "    2, 0, 0, 1, 1, 1, 1,  100.0,  0.0   0.0 0 0.0   "}},
                       {}},
        DiagnosticCase{"letter_for_exponent",
                       {{7, material_with_e("     3.0F7")}},
                       {":7:14: warning: E: \"3.0F7\" read as 3.0; \"F7\" ignored"}},
        DiagnosticCase{"text_before_the_number",
                       {{7, material_with_e("    x3.0E7")}},
                       {":7:10: warning: E: \"x3.0E7\" read as 0.0; \"x3.0E7\" ignored (the "
                        "field does not start with a number)"}},
        DiagnosticCase{"decimal_comma",
                       {{7, material_with_e("     3,0E7")}},
                       {":7:12: warning: E: \"3,0E7\" read as 3.0; \",0E7\" ignored (a decimal "
                        "point is written \".\")"}},
        DiagnosticCase{"letter_o_for_zero",
                       {{7, material_with_e("  30OOOOOO")}},
                       {":7:10: warning: E: \"30OOOOOO\" read as 30.0; \"OOOOOO\" ignored (the "
                        "letter O is not a zero)"}},
        DiagnosticCase{"blank_inside_a_real",
                       {{7, material_with_e("    3.0 E7")}},
                       {":7:14: warning: E: \"3.0 E7\" read as 3.0; \"E7\" ignored (a blank "
                        "ends a number)"}},
        DiagnosticCase{"letter_after_an_integer",
                       {{6, "    1   2x    1"}},
                       {":6:10: warning: npar[1]: \"2x\" read as 2; \"x\" ignored"}},
        DiagnosticCase{"tab_in_a_fixed_card",
                       {{7, "    1\t3.0E7    6.5E-6       0.0       2.0     0.283"}},
                       {":7:6: warning: tab in a fixed-column card: it counts as one column, so "
                        "the fields after it are shifted; use blanks"}},
        DiagnosticCase{"first_nodal_card_without_iit",
                       {{3, "    1  1 1 1 1 1 1     0.0     0.0     0.0  0     0.0"}},
                       {":4:5: warning: Premature End Of Line: the nodal card of line 3 goes on "
                        "here; IIT taken from line 4"}},
        DiagnosticCase{"element_card_on_two_lines",
                       {{12, "    1    1    2\n    1    70.0"}},
                       {":13:5: warning: Premature End Of Line: the element card of line 12 goes "
                        "on here; value 4 taken from line 13"}},
        DiagnosticCase{"node_beyond_numnp",
                       {{13, "    2    2    9    1    70.0"}},
                       {":13: warning: group 1, element 2: node 9 is not a node of the deck "
                        "(NUMNP 3)"}},
        DiagnosticCase{"node_zero",
                       {{12, "    1    0    2    1    70.0"}},
                       {":12: warning: group 1, element 1: node 0 is not a node of the deck "
                        "(NUMNP 3)"}},
        DiagnosticCase{"nul_in_the_title",
                       {{1, std::string("TWO-BAR\0 TRUSS", 14)}},
                       {":1:8: warning: byte 0x00 cannot be deck text; a NUL ends the card "
                        "there"}},
        DiagnosticCase{"control_bytes_in_a_nodal_card",
                       {{4, "    2  0 0 1 1 1 1   100.0\x01    0.0\x02    0.0  0     0.0"}},
                       {":4:27: warning: byte 0x01 cannot be deck text (1 more on this card)"}},
        DiagnosticCase{"reals_run_together",
                       {
                           {4, "    2  0 0 1 1 1 1   100.0-1.0     0.0  0     0.0"},
                       },
                       {":4:27: warning: Float Run-together"}},
        DiagnosticCase{"data_ignored",
                       {{14, "    7    1     100.0"}},
                       {":14:1: warning: Error in node number, data ignored"}},
        DiagnosticCase{"letter_in_a_real",
                       {{4, "    2  0 0 1 1 1 1   100.0x     0.0  0     0.0"}},
                       {":4:27: error: Non-float value \"100.0x\": a real takes digits, a point "
                        "and an exponent only"},
                       1},
        DiagnosticCase{"point_in_an_integer",
                       {{12, "    1    1.   2    1    70.0"}},
                       {":12:11: error: Non-long value \"1.\": an integer field takes an "
                        "optional sign and digits only"},
                       1}),
    [](const ::testing::TestParamInfo<DiagnosticCase>& info) { return info.param.name; });

TEST(Diagnostics, DeckEndingInsideARecordIsAnError) {
  TempDir dir;
  std::string text = deck_text({});
  text = text.substr(0, text.find("    2    2    3")) + "    2    2";
  const std::string deck = dir.write("truss.dat", text);
  Outcome r = run_zemb({"/l", deck});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(diagnostic_lines(r.err, deck),
            std::vector<std::string>{
                ":13:11: error: Premature End Of File: the last line has no line feed"})
      << r.err;
}

TEST(Diagnostics, CrLfLineEndsAndTrailingBlanksAreOrdinary) {
  TempDir dir;
  std::vector<Change> blanks;
  for (int line = 2; line <= 16; ++line)
    blanks.push_back({line, kTruss[static_cast<size_t>(line - 1)] + "   "});
  const std::string deck = dir.write("truss.dat", deck_text(blanks, "\r\n"));
  Outcome r = run_zemb({"/l", deck});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace zemb::test
