// The free-format cards (master, group control and nodal load cards of a deck whose master card
// holds a comma): every field that their scan does not take whole is a warning at its column,
// naming the field and what it got, while the console and the model are those of the card written
// with the values that the scan stores.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace zemb::test {
namespace {

// The free-format example, one line of it replaced (by one or more): line 2 is the master card,
// line 8 the first group card, line 24 the first card of the load section.
std::string frame_with(int line, const std::string& text) {
  std::istringstream in(read_file(std::string(ZEMB_SOURCE_DIR) + "/examples/frame_free.dat"));
  std::string deck;
  int n = 0;
  for (std::string l; std::getline(in, l);) deck += (++n == line ? text : l) + "\n";
  return deck;
}

struct Translation {
  int status = -1;
  std::string console, model;
  // The lines of standard error that name a place in the deck, without the deck's name.
  std::vector<std::string> diagnostics;
};

Translation translate(const std::string& deck_text) {
  TempDir dir;
  const std::string deck = dir.write("deck.dat", deck_text);
  const Outcome o = run_zemb({deck});
  Translation t;
  t.status = o.status;
  t.console = o.out;
  for (const char* ext : {".lst", ".let", ".ltt"})
    if (file_exists(dir.file(std::string("deck") + ext)))
      t.model = read_file(dir.file(std::string("deck") + ext));
  std::istringstream err(o.err);
  for (std::string l; std::getline(err, l);)
    if (l.rfind(deck, 0) == 0) t.diagnostics.push_back(l.substr(deck.size()));
  // The console names the deck (in a fresh directory each run).
  for (size_t at; (at = t.console.find(dir.path().string())) != std::string::npos;)
    t.console.replace(at, dir.path().string().size(), "DIR");
  return t;
}

struct SlipCase {
  const char* name;
  int line;
  std::string slipped;                // the card with the slip
  std::string as_read;                // the same card written with the values that the scan stores
  std::vector<std::string> warnings;  // what the slip adds to standard error
};

void PrintTo(const SlipCase& c, std::ostream* os) {
  *os << c.name;
}

class FreeFormatSlips : public testing::TestWithParam<SlipCase> {};

TEST_P(FreeFormatSlips, AreWarnedAboutAndReadAsBefore) {
  const SlipCase& c = GetParam();
  const Translation slipped = translate(frame_with(c.line, c.slipped));
  const Translation as_read = translate(frame_with(c.line, c.as_read));
  EXPECT_EQ(slipped.status, 0);
  EXPECT_EQ(slipped.status, as_read.status);
  EXPECT_EQ(slipped.console, as_read.console);
  EXPECT_FALSE(slipped.model.empty());
  EXPECT_TRUE(slipped.model == as_read.model) << "the models differ";
  // The slip's warnings come first; what follows from the values read is the same for both.
  std::vector<std::string> expected = c.warnings;
  expected.insert(expected.end(), as_read.diagnostics.begin(), as_read.diagnostics.end());
  EXPECT_EQ(slipped.diagnostics, expected);
}

const char* const kIntegerHint = " (an integer field takes an optional sign and digits only)";
// The example's load card: the first of its load section.
const char* const kFirstLoad = "2,1,1000.,0.,0.,0.,0.,0.";

INSTANTIATE_TEST_SUITE_P(
    Table, FreeFormatSlips,
    testing::Values(
        // Master card.
        SlipCase{"point_in_an_integer",
                 2,
                 "5,2,1.0,0,0,40",
                 "5,2,1",
                 {std::string(":2:6: warning: LL: \"1.0\" read as 1; the scan of the card stops at "
                              "\".0\", so NF and every field after it are 0") +
                  kIntegerHint}},
        SlipCase{"letter_o_in_an_integer",
                 2,
                 "5,2,1,0O,0,40",
                 "5,2,1,0",
                 {":2:8: warning: NF: \"0O\" read as 0; the scan of the card stops at \"O\", so "
                  "igeo and every field after it are 0 (the letter O is not a zero)"}},
        SlipCase{"word_for_a_number",
                 2,
                 "5,2,1,none,0,40",
                 "5,2,1",
                 {":2:7: warning: NF: \"none\" is not a number; the scan of the card stops there, "
                  "so NF and every field after it are 0" +
                  std::string(kIntegerHint)}},
        SlipCase{"integer_beyond_32_bits",
                 2,
                 "5,2,1,0,0,4294967336",
                 "5,2,1,0,0,40",
                 {":2:11: warning: NDYN: \"4294967336\" is beyond 32 bits: read as 40"}},
        SlipCase{"first_field_beyond_32_bits",
                 2,
                 "4294967301,2,1,0,0,0",
                 "5,2,1,0,0,0",
                 {":2:1: warning: NUMNP: \"4294967301\" is beyond 32 bits: read as 5"}},
        SlipCase{"negative_beyond_32_bits",
                 2,
                 "5,2,1,0,0,-4294967256",
                 "5,2,1,0,0,40",
                 {":2:11: warning: NDYN: \"-4294967256\" is beyond 32 bits: read as 40"}},
        SlipCase{"edge_of_32_bits",
                 2,
                 "5,2,1,0,0,0,0,0,0,0,0,0,0,0,2147483648",
                 "5,2,1,0,0,0,0,0,0,0,0,0,0,0,-2147483648",
                 {":2:29: warning: minb: \"2147483648\" is beyond 32 bits: read as -2147483648"}},
        SlipCase{"grav_cut_by_a_letter",
                 2,
                 "5,2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,32.2x",
                 "5,2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,32.2",
                 {":2:39: warning: GRAV: \"32.2x\" read as 32.2; \"x\" ignored"}},
        // Group control card.
        SlipCase{"point_in_a_group_card",
                 8,
                 "2,3,1.0,0,1,0",
                 "2,3,1",
                 {std::string(":8:6: warning: npar[2]: \"1.0\" read as 1; the scan of the card "
                              "stops at \".0\", so npar[3] and every field after it are 0") +
                  kIntegerHint}},
        SlipCase{"group_field_beyond_32_bits",
                 8,
                 "2,3,4294967297,0,1,0",
                 "2,3,1,0,1,0",
                 {":8:5: warning: npar[2]: \"4294967297\" is beyond 32 bits: read as 1"}},
        // Load cards: the first of the section (its key text is a word: a node number or an
        // axis) and a later one, on a line added after it.
        SlipCase{"letter_after_the_load_case",
                 24,
                 "2,1x,1000.,0.",
                 "2,1",
                 {std::string(":24:4: warning: lc: \"1x\" read as 1; the scan of the card stops "
                              "at \"x\", so fvec.x and every field after it are 0") +
                  kIntegerHint}},
        SlipCase{"point_in_the_first_key",
                 24,
                 "2.5,1,1000.,0.,0.,0.,0.,0.",
                 "2,1,1000.,0.,0.,0.,0.,0.",
                 {":24:2: warning: key: \"2.5\" read as node 2; \".5\" ignored (the first load "
                  "card's key is a node number, or X, Y or Z for a centrifugal card)"}},
        SlipCase{"word_for_the_first_key",
                 24,
                 "N2,1,1000.,0.,0.,0.,0.,0.",
                 "0,1,1000.,0.,0.,0.,0.,0.",
                 {":24:1: warning: key: \"N2\" read as node 0 (the first load card's key is a node "
                  "number, or X, Y or Z for a centrifugal card); node 0 ends the load cards"}},
        SlipCase{"first_key_beyond_32_bits",
                 24,
                 "4294967298,1,1000.,0.,0.,0.,0.,0.",
                 "2,1,1000.,0.,0.,0.,0.,0.",
                 {":24:1: warning: key: \"4294967298\" is beyond 32 bits: read as node 2"}},
        SlipCase{"point_in_a_later_node_number",
                 24,
                 std::string(kFirstLoad) + "\n3.,1,1000.,0.,0.,0.,0.,0.",
                 std::string(kFirstLoad) + "\n3",
                 {std::string(":25:2: warning: node: \"3.\" read as 3; the scan of the card stops "
                              "at \".\", so lc and every field after it are 0") +
                  kIntegerHint}},
        SlipCase{"later_node_number_beyond_32_bits",
                 24,
                 std::string(kFirstLoad) + "\n4294967299,1,5.,0.,0.,0.,0.,0.",
                 std::string(kFirstLoad) + "\n3,1,5.,0.,0.,0.,0.,0.",
                 {":25:1: warning: node: \"4294967299\" is beyond 32 bits: read as 3"}},
        SlipCase{"load_case_beyond_16_bits",
                 24,
                 "2,65537,1000.,0.,0.,0.,0.,0.",
                 "2,1,1000.,0.,0.,0.,0.,0.",
                 {":24:3: warning: lc: \"65537\" is beyond 16 bits: read as 1"}},
        SlipCase{"second_point_in_a_real",
                 24,
                 "2,1,1.2.3,0.,0.,0.,0.,0.",
                 "2,1,1.2,.3,0.,0.,0.,0.",
                 {":24:8: warning: fvec.x: \"1.2.3\" read as 1.2; the rest, \".3\", is read as "
                  "fvec.y"}},
        SlipCase{"letter_in_a_real",
                 24,
                 "2,1,1000.,5.0x,0.,0.,0.,0.",
                 "2,1,1000.,5.0",
                 {":24:14: warning: fvec.y: \"5.0x\" read as 5.0; the scan of the card stops at "
                  "\"x\", so fvec.z and every field after it are 0"}},
        SlipCase{"word_for_a_real",
                 24,
                 "2,1,1000.,zero,0.,0.,0.,0.",
                 "2,1,1000.",
                 {":24:11: warning: fvec.y: \"zero\" is not a number; the scan of the card stops "
                  "there, so fvec.y and every field after it are 0"}},
        SlipCase{"exponent_letter_then_a_blank",
                 24,
                 "2,1,1000.,-5.7E 3,0.,0.,0.,0.",
                 "2,1,1000.,-5.7,3,0.,0.,0.",
                 {":24:15: warning: fvec.y: \"-5.7E\" read as -5.7: its exponent letter has no "
                  "digits; \"3\" is read as fvec.z (a blank ends a number)"}},
        SlipCase{"exponent_letter_and_sign_then_a_letter",
                 24,
                 "2,1,1000.,0.,0.,0.,0.,5e-x",
                 "2,1,1000.,0.,0.,0.,0.,5",
                 {":24:26: warning: mvec.z: \"5e-x\" read as 5.0; \"x\" ignored"}},
        SlipCase{"value_across_column_80",
                 24,
                 "2,1,1000.,0.,0.,0.,0.," + std::string(58, '0') + "12345.5",
                 "2,1,1000.,0.,0.,0.,0.,0.",
                 {":24:81: warning: the card is read up to column 80; \"12345.5\" after it is not "
                  "read: mvec.z is read as 0.0 from the part before it"}},
        SlipCase{"values_beyond_column_80",
                 24,
                 "2,1" + std::string(77, ' ') + "1000.,0.,0.",
                 "2,1",
                 {":24:81: warning: the card is read up to column 80; \"1000.,0.,0.\" after it is "
                  "not read, so fvec.x and every field after it are 0"}}),
    [](const testing::TestParamInfo<SlipCase>& info) { return std::string(info.param.name); });

// What the scan takes whole gives no word: signs, blanks and commas mixed, empty fields between
// commas, tabs, fewer values than fields, text beyond column 80 once every field has its value.
TEST(FreeFormatCards, OrdinaryFormsAreQuiet) {
  for (const auto& [line, text] : std::vector<std::pair<int, std::string>>{
           {2, "+5, 2 ,1,,0\t0"},
           {2, "5,2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,386.4" + std::string(41, ' ') + "comment"},
           {8, " 2 , 3 , 1 , 0 , 1 , 0 "},
           {24, "2,1,1.0E3,-0.0,+.5,5.,1e-3,0"},
           {24, "2\t1\t1000."}}) {
    const Translation t = translate(frame_with(line, text));
    EXPECT_EQ(t.status, 0) << text;
    EXPECT_TRUE(t.diagnostics.empty()) << text << ": " << t.diagnostics.front();
  }
}

// A value beyond single precision becomes an infinity in the model, as it always did, now with a
// word. The model is that of the same card with a finite value in the field, the value's bits
// replaced by the infinity's.
std::string with_bits_replaced(std::string model, float from, float to) {
  char a[4], b[4];
  std::memcpy(a, &from, 4);
  std::memcpy(b, &to, 4);
  const size_t at = model.find(std::string(a, 4));
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(model.find(std::string(a, 4), at + 1), std::string::npos) << "marker found twice";
  if (at != std::string::npos) model.replace(at, 4, std::string(b, 4));
  return model;
}

TEST(FreeFormatCards, RealsBeyondSinglePrecisionAreInfinities) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    int line;
    std::string slipped, marked;
    float infinity;
    std::string warning;
  };
  for (const Case& c : std::vector<Case>{
           {24, "2,1,1e39,0.,0.,0.,0.,0.", "2,1,1234.5,0.,0.,0.,0.,0.", kInf,
            ":24:5: warning: fvec.x: \"1e39\" is beyond single precision: read as infinity"},
           {24, "2,1,1000.,0.,-3.5E38,0.,0.,0.", "2,1,1000.,0.,-1234.5,0.,0.,0.", -kInf,
            ":24:14: warning: fvec.z: \"-3.5E38\" is beyond single precision: read as -infinity"},
           {2, "5,2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1e400",
            "5,2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1234.5", kInf,
            ":2:35: warning: GRAV: \"1e400\" is beyond single precision: read as infinity"}}) {
    const Translation slipped = translate(frame_with(c.line, c.slipped));
    const Translation marked = translate(frame_with(c.line, c.marked));
    EXPECT_EQ(slipped.status, 0);
    EXPECT_EQ(slipped.diagnostics, std::vector<std::string>{c.warning});
    EXPECT_TRUE(slipped.model ==
                with_bits_replaced(marked.model, std::copysign(1234.5f, c.infinity), c.infinity))
        << c.slipped;
  }
}

// A check of the deck counts them, and its status says so.
TEST(FreeFormatCards, ACheckCountsTheSlips) {
  TempDir dir;
  const std::string deck = dir.write("deck.dat", frame_with(2, "5,2,1.0,0,0,40"));
  const Outcome o = run_zemb({"--check", deck});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.out.find(deck + ": 0 errors, 1 warning\n"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace zemb::test
