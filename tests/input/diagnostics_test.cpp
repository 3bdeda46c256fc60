// What standard error says about slips in a deck: one compiler-style line a problem, for the
// problems that the console passes over in silence as well as for its own messages, and
// nothing at all for a clean deck or for what is ordinary in one.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include "support/child.h"
#endif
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

// The number counts lines of kTruss, not lines of the deck that comes out. A replacement holding a
// line feed pushes all later lines down by one, so the line in an expected message can differ from
// the one given here.
struct Change {
  int line;  // 1-based
  std::string text;
};

// Edits a copy of kTruss, so no case sees the changes of another. Changes apply in order, and for
// a line given twice the last one stands. The last line gets its line end too, so the deck never
// stops in the middle of a line.
std::string deck_text(const std::vector<Change>& changes, const std::string& eol = "\n") {
  std::vector<std::string> lines = kTruss;
  // The line must be from 1 to 17, the length of kTruss: the index is not checked, and 0 would
  // wrap to a huge value in the cast.
  for (const Change& c : changes) lines[static_cast<size_t>(c.line - 1)] = c.text;
  std::string text;
  // The chosen line end goes after whole entries. A line feed written inside a change stays a bare
  // "\n" even in a deck with "\r\n" ends.
  for (const std::string& l : lines) text += l + eol;
  return text;
}

// The lines of standard error that name a place in the deck, without the deck's name.
std::vector<std::string> diagnostic_lines(const std::string& err, const std::string& deck) {
  return lines_naming(err, deck);
}

struct DiagnosticCase {
  const char* name;
  std::vector<Change> changes;
  std::vector<std::string> expected;  // after the deck's name
  // Left at 0 where the deck draws warnings alone, because the translation then runs to its end.
  // The cases that expect an error message give 1.
  int status = 0;
};

class Diagnostics : public ::testing::TestWithParam<DiagnosticCase> {};

// Runs the changed truss with long records and keeps the lines of standard error that name the
// deck. The card text and caret printed under a message are therefore not part of the comparison.
TEST_P(Diagnostics, OneLineAProblem) {
  const DiagnosticCase& c = GetParam();
  TempDir dir;
  const std::string deck = dir.write("truss.dat", deck_text(c.changes));
  Outcome r = run_zemb({"/l", deck});
  EXPECT_EQ(r.status, c.status) << r.out;
  // A mismatch prints the full standard error, which shows the cards and carets that the compared
  // lines leave out.
  EXPECT_EQ(diagnostic_lines(r.err, deck), c.expected) << r.err;
}

const std::string kMaterial = "    1     3.0E7    6.5E-6       0.0       2.0     0.283";

// The argument must be exactly ten characters, for it fills columns 6 to 15 and a shorter or
// longer one would shift the fields behind it. With "     3.0F7" the 3 lands in column 11 and the
// F in column 14, where the warning for that case points.
std::string material_with_e(const std::string& e) {
  return "    1" + e + "    6.5E-6       0.0       2.0     0.283";
}

// For a number read in part, the column is that of the first character ignored, not of the field:
// in "     3,0E7" the comma is in column 12. For one beyond single precision it is the start of
// the number: the GRAV case has 25 characters of master card, 45 blanks and 5 more blanks, so
// "-1E39" starts in column 76. The first two cases expect an empty list and guard against messages
// for ordinary decks. The names become part of the test names, so they must be unique and hold
// only letters, digits and underscores.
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
        // Reals are held in single precision: beyond it, an infinity, in every reader.
        DiagnosticCase{"real_beyond_single_precision_in_a_fixed_field",
                       {{7, material_with_e("    1.0E39")}},
                       {":7:10: warning: E: \"1.0E39\" is beyond single precision: read as "
                        "infinity"}},
        DiagnosticCase{"double_field_beyond_single_precision",
                       {{2, "    3    1    1    0  0 0" + std::string(45, ' ') + "     -1E39"}},
                       {":2:76: warning: GRAV: \"-1E39\" is beyond single precision: read as "
                        "-infinity"}},
        DiagnosticCase{"coordinate_beyond_single_precision",
                       {{4, "    2  0 0 1 1 1 1    1E39     0.0     0.0  0     0.0"}},
                       {":4:23: warning: \"1E39\" is beyond single precision: read as infinity"}},
        // A comma between digits among values separated by blanks separates two values.
        DiagnosticCase{"decimal_comma_in_an_element_card",
                       {{13, "    2    2    3    1    70,5"}},
                       {":13:27: warning: a comma here separates values (\"70,5\" is read as two) "
                        "and may have been meant as a decimal point: the card holds 1 value more "
                        "than its fields"}},
        DiagnosticCase{"decimal_comma_in_a_nodal_card",
                       {{4, "    2  0 0 1 1 1 1   100,5     0.0     0.0  0     0.0"}},
                       {":4:41: error: Non-long value \"0.0\": an integer field takes an optional "
                        "sign and digits only; the comma at column 25 separates values (\"100,5\" "
                        "is read as two) and may have been meant as a decimal point"},
                       1},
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
                       {":13:15: warning: group 1, element 2: node 9 is not a node of the deck "
                        "(NUMNP 3)"}},
        DiagnosticCase{"node_beyond_numnp_on_the_next_line",
                       {{12, "    1    1    2    1    70.0"},
                        {13, "    2    2\n    4    1    70.0"},
                        {14, "    2    1     100.0\n"}},
                       {":14:5: warning: Premature End Of Line: the element card of line 13 goes "
                        "on here; value 3 taken from line 14",
                        ":14:5: warning: group 1, element 2: node 4 is not a node of the deck "
                        "(NUMNP 3)"}},
        DiagnosticCase{"node_zero",
                       {{12, "    1    0    2    1    70.0"}},
                       {":12:10: warning: group 1, element 1: node 0 is not a node of the deck "
                        "(NUMNP 3)"}},
        // Cross references: a deck that names one thing by the number of another.
        DiagnosticCase{"nodal_cards_numbered_otherwise",
                       {{4, "    3  0 0 1 1 1 1   100.0     0.0     0.0  0     0.0"},
                        {5, "    2  1 1 1 1 1 1   100.0   100.0     0.0  0     0.0"}},
                       {":4:5: warning: nodal card 2 carries node number 3: elements and loads "
                        "name a node by the position of its card (this is node 2), whatever "
                        "number it carries",
                        ": note: 2 nodal cards in all carry a number other than their position"}},
        DiagnosticCase{"one_nodal_card_numbered_otherwise",
                       {{5, "    7  1 1 1 1 1 1   100.0   100.0     0.0  0     0.0"}},
                       {":5:5: warning: nodal card 3 carries node number 7: elements and loads "
                        "name a node by the position of its card (this is node 3), whatever "
                        "number it carries"}},
        DiagnosticCase{"material_outside_the_group",
                       {{13, "    2    2    3    2    70.0"}},
                       {":13:20: warning: group 1, element 2: material 2 is not a material of "
                        "the group (1 to 1): what the element's material is then is not "
                        "settled"}},
        DiagnosticCase{"material_zero",
                       {{12, "    1    1    2    0    70.0"}},
                       {":12:20: warning: group 1, element 1: material 0 is not a material of "
                        "the group (1 to 1): what the element's material is then is not "
                        "settled"}},
        DiagnosticCase{"material_card_numbered_otherwise",
                       {{7, "    2     3.0E7    6.5E-6       0.0       2.0     0.283"}},
                       {":7:5: warning: group 1: material card 1 carries number 2: elements "
                        "name a material by the position of its card (this is material 1), "
                        "whatever number it carries"}},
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
  // Stricter than the table's check: standard error must be wholly empty, not just free of lines
  // that name the deck.
  EXPECT_EQ(r.err, "");
}

// ---- a Ctrl-Z inside the deck ----------------------------------------------------------------

// A Ctrl-Z ends the deck, as it ends a DOS text file. One that an editor left at the end
// (the last byte, or followed by more Ctrl-Z bytes or by the line end of its own line) is
// ordinary. One with more of the deck behind it is told when the reading gets there, at its
// line and column; nothing else changes: the console, the status and the model are those of
// the deck cut off at the Ctrl-Z.
struct CtrlZCase {
  const char* name;
  std::string text;  // the deck
  // Standard error, "@" standing for the deck's name and "#" for the number of bytes after
  // the first Ctrl-Z.
  std::string err;
  // In this table 1 goes with the cases where the cut takes away a value or card the reader still
  // needs, and 0 with those where it has all it needs before the Ctrl-Z.
  int status = 0;
};

std::string truss_with(const std::vector<Change>& changes, const std::string& tail = "",
                       const std::string& eol = "\n") {
  return deck_text(changes, eol) + tail;
}

std::string truss_up_to(int last_line) {
  std::string text;
  for (int line = 1; line <= last_line; ++line)
    text += kTruss[static_cast<size_t>(line - 1)] + "\n";
  return text;
}

// Fills in the two marks while copying the pattern once. What is put in is not scanned again, so a
// deck path that itself holds "@" or "#" comes through unchanged.
std::string expected_err(const std::string& pattern, const std::string& deck, size_t rest) {
  std::string err;
  for (char c : pattern) {
    if (c == '@')
      err += deck;
    else if (c == '#')
      err += std::to_string(rest);
    else
      err += c;
  }
  return err;
}

// Counts from the first Ctrl-Z, leaving that byte out but counting line ends and further Ctrl-Z
// bytes: "a\x1A" followed by "b\n" has 4 bytes with the Ctrl-Z at index 1, so 4 - 1 - 1 = 2. A
// text without one gives 0.
size_t bytes_after_ctrl_z(const std::string& text) {
  const size_t at = text.find('\x1A');
  return at == std::string::npos ? 0 : text.size() - at - 1;
}

// Starts with the blank that follows the place and ends with a line feed, so a case puts
// "@:line:column:" before it and the card text straight after it.
const char* const kCutWarning =
    " warning: byte 0x1A (Ctrl-Z) ends the deck there; the rest of the deck after it (# bytes) "
    "is ignored\n";

class CtrlZ : public ::testing::TestWithParam<CtrlZCase> {};

// Runs the deck twice under one path, first cut off before the Ctrl-Z and then whole. The path has
// to be the same because the console prints the model's name, which is formed from it.
TEST_P(CtrlZ, IsToldOnlyWhenItCutsTheDeckAndChangesNothingElse) {
  const CtrlZCase& c = GetParam();
  TempDir dir;
  const std::string deck = dir.file("truss.dat");
  // The Ctrl-Z itself is left out, so this deck simply ends at that byte, in the middle of a line
  // if that is where it stood.
  dir.write("truss.dat", c.text.substr(0, c.text.find('\x1A')));
  const Outcome cut = run_zemb({"/l", deck});
  const std::string cut_model = read_file(dir.file("truss.lst"));
  // Without this, a second run that wrote no model would be compared with the file left by the
  // first and pass.
  std::filesystem::remove(dir.file("truss.lst"));

  dir.write("truss.dat", c.text);
  const Outcome r = run_zemb({"/l", deck});
  EXPECT_EQ(r.status, c.status) << r.out;
  EXPECT_EQ(r.err, expected_err(c.err, deck, bytes_after_ctrl_z(c.text)));
  // Both the table's status and that of the cut deck are checked. The second shows that the
  // warning alone does not turn a run into a failed one.
  EXPECT_EQ(r.status, cut.status);
  EXPECT_EQ(r.out, cut.out);
  // Compared inside EXPECT_TRUE so that a difference is reported without printing two binary
  // files.
  EXPECT_TRUE(read_file(dir.file("truss.lst")) == cut_model);
}

const std::string kFixedCut = "    1     3.0E7\x1A    6.5E-6       0.0       2.0     0.283";
const std::string kFixedCutErr = std::string("@:7:16:") + kCutWarning +
                                 "    1     3.0E7\n"
                                 "               ^\n"
                                 "@:8: error: Premature End Of File: the deck ends where a card "
                                 "is due\n";

// A Ctrl-Z with more behind it draws two messages where the run still needs data: the warning,
// then the error for what is missing. In a free-field card both point at column 27, behind 26
// characters of text. On a line of its own the count includes that line's end: 1 + 21 for the load
// card + 1 + 11 + 1 = 35 bytes. The last two cases differ by one empty line: "\r\n" alone behind
// the Ctrl-Z gives no warning, while "\r\n\r\n" gives one that counts 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, CtrlZ,
    ::testing::Values(
        CtrlZCase{"last_byte", truss_with({}, "\x1A"), ""},
        CtrlZCase{"then_cr_lf", truss_with({}, "\x1A\r\n", "\r\n"), ""},
        CtrlZCase{"padding_to_a_record", truss_with({}, std::string(37, '\x1A')), ""},
        // The translation has read all it needs before it gets there.
        CtrlZCase{"text_behind_it_that_is_never_read", truss_with({}, "\x1A    2    1     100.0\n"),
                  ""},
        CtrlZCase{"inside_a_free_field_card",
                  truss_with({{4, "    2  0 0 1 1 1 1   100.0\x1A     0.0     0.0  0     0.0"}}),
                  std::string("@:4:27:") + kCutWarning +
                      "    2  0 0 1 1 1 1   100.0\n"
                      "                          ^\n"
                      "@:4:27: error: Premature End Of File: the last line has no line feed\n"
                      "    2  0 0 1 1 1 1   100.0\n"
                      "                          ^\n",
                  1},
        CtrlZCase{"on_a_line_of_its_own", truss_with({{14, "\x1A\n    2    1     100.0"}}),
                  std::string("@:14:1:") + kCutWarning +
                      "\n"
                      "^\n"
                      "@:14: error: Premature End Of File: the deck ends where a card is due\n",
                  1},
        CtrlZCase{"inside_a_fixed_card", truss_with({{7, kFixedCut}}), kFixedCutErr, 1},
        // In place of the deck's last card, the blank one: its own line end is ordinary, the
        // empty line after it would have been that card.
        CtrlZCase{"in_place_of_the_last_card", truss_up_to(16) + "\x1A\r\n",
                  "@:17: error: Premature End Of File: the deck ends where a card is due\n", 1},
        CtrlZCase{"before_the_last_card", truss_up_to(16) + "\x1A\r\n\r\n",
                  std::string("@:17:1:") + kCutWarning +
                      "\n"
                      "^\n"
                      "@:17: error: Premature End Of File: the deck ends where a card is due\n",
                  1}),
    [](const ::testing::TestParamInfo<CtrlZCase>& info) { return info.param.name; });

TEST(CtrlZ, IsCountedInACheck) {
  TempDir dir;
  const std::string deck = dir.write("truss.dat", truss_with({{7, kFixedCut}}));
  const Outcome r = run_zemb({"--check", deck});
  EXPECT_EQ(r.status, 1);
  const std::string text = truss_with({{7, kFixedCut}});
  // With --check the messages are on standard output, and nothing else is there but the closing
  // tally. The cut counts as the one warning and the missing card as the one error.
  EXPECT_EQ(r.out,
            expected_err(kFixedCutErr + "@: 1 error, 1 warning\n", deck, bytes_after_ctrl_z(text)));
}

// The listing gives it where the card that holds it is read, before the card's fields.
TEST(CtrlZ, IsListedWithItsCard) {
  TempDir dir;
  const std::string text = truss_with({{7, kFixedCut}});
  const std::string deck = dir.write("truss.dat", text);
  const Outcome r = run_zemb({"--echo", deck});
  EXPECT_EQ(r.status, 1);
  const std::string warning = expected_err(std::string("@:7:16:") + kCutWarning +
                                               "    1     3.0E7\n"
                                               "               ^\n"
                                               "    7: fixed card",
                                           deck, bytes_after_ctrl_z(text));
  EXPECT_NE(r.out.find(warning), std::string::npos) << r.out;
  EXPECT_TRUE(r.out.ends_with(deck + ": 1 error, 1 warning\n")) << r.out;
}

#ifndef _WIN32
// Through a pipe the rest is read to its end and counted, as in the file: the same warning,
// also when the rest arrives only after a pause.
TEST(CtrlZ, InAPipedDeckCountsAllThatFollows) {
  const std::string text = truss_with({{7, kFixedCut}});
  TempDir dir;
  const std::string deck = dir.write("truss.dat", text);
  // The run from a plain file is the reference. Its deck is then removed so that the FIFO can take
  // the same path, which keeps the names in both outputs equal, and its model so that it cannot be
  // mistaken for the piped one.
  const Outcome file = run_zemb({"/l", deck});
  const std::string file_model = read_file(dir.file("truss.lst"));
  std::filesystem::remove(deck);
  std::filesystem::remove(dir.file("truss.lst"));

  Outcome piped;
  {
    // The first part ends two bytes behind the Ctrl-Z. The reader can already see that something
    // follows, but 135 of the 137 bytes are still to come, so a count taken from what has arrived
    // would be too small.
    const size_t half = text.find('\x1a') + 3;
    FifoFeed feed(deck, {text.substr(0, half), text.substr(half)}, std::chrono::milliseconds(200));
    // The feed must still exist while the run reads; the outcome is declared outside the block
    // because the checks below need it after the feed is gone.
    piped = run_zemb({"/l", deck});
  }
  // Checked against the written-out text as well as the file run, so an equal mistake in both ways
  // of reading would still show.
  EXPECT_EQ(piped.err, expected_err(kFixedCutErr, deck, bytes_after_ctrl_z(text)));
  EXPECT_EQ(piped.err, file.err);
  EXPECT_EQ(piped.status, file.status);
  EXPECT_EQ(piped.out, file.out);
  EXPECT_TRUE(read_file(dir.file("truss.lst")) == file_model);
}
#endif

}  // namespace
}  // namespace zemb::test
