// The end of the load section: centrifugal and modal records, the reference point, the
// closing record, and the load cards of free-format decks.
#include <functional>

#include "loads/load_run.h"

namespace zemb::test {
namespace {

// Runs the load phase alone on small decks and compares the header fields, the line counter, the
// console text and the model file with values spelled out here. The decks follow the order in
// which the phase reads: load cards up to the end card, factor cards, a modal card when NDYN is 1,
// then the reference point card unless NDYN is 11. Expected records are appended in file order
// before SameModel compares them. The tests first assert that the run returned, because
// run_doloads fetches the file only then.
const std::string kEnd = "\n";

// The final inpln shows whether the point card was read: 20 + 3 = 23 with it, 20 + 2 = 22 without.
// The deck holds the point card for NDYN 11 too, and xref must still be zero.
TEST(ReferencePoint, ReadUnlessTransientThermal) {
  struct Case {
    int16_t ndyn;
    fpoint3st xref;
    int32_t cards;
  };
  const Case cases[] = {
      {0, {1.5f, -2.0f, 3.25f}, 3},
      {10, {1.5f, -2.0f, 3.25f}, 3},
      // No reference point card: the card after the factor card stays unread.
      {11, {0.0f, 0.0f, 0.0f}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("NDYN " + std::to_string(c.ndyn));
    LoadOutcome o = run_doloads(kEnd + reals10({"1"}) + reals10({"1.5", "-2.0", "3.25"}),
                                {.nnodes = 1, .ndyn = c.ndyn});
    ASSERT_FALSE(o.ended) << o.console;
    EXPECT_EQ(bits_of(o.mhdr.xref.x), bits_of(c.xref.x));
    EXPECT_EQ(bits_of(o.mhdr.xref.y), bits_of(c.xref.y));
    EXPECT_EQ(bits_of(o.mhdr.xref.z), bits_of(c.xref.z));
    EXPECT_EQ(o.inpln, kFirstLine - 1 + c.cards);
    EXPECT_FALSE(o.deck_open);
  }
}

// The card's fields touch: 3, -1 and 70000 take five columns each, RTOL and COFQ ten each, then
// come 4, 7, SHIFT in ten columns and 99. A D exponent is accepted, so 2.5D+2 is 250.
TEST(ModalRecord, RealsCarriedBitForBitInBothWidths) {
  // RTOL 0.000001 in columns 16-25; NITER 70000 keeps its low 16 bits (4464) in a short file.
  const std::string modal = "    3   -170000  0.000001   1.0E-03    4    7    2.5D+2   99\n";
  for (bool long_form : {true, false}) {
    SCOPED_TRACE(long_form ? "long" : "short");
    LoadOutcome o = run_doloads(kEnd + reals10({"1"}) + modal + reals10({"0"}),
                                {.nnodes = 1, .nlcase = 2, .ndyn = 1, .long_records = long_form});
    ASSERT_FALSE(o.ended) << o.console;
    ExpectedFile expected;
    flcase(expected, long_form, 0, 0, 0, {1.0f});
    flcase(expected, long_form, 1, 0, 0);
    mode(expected, long_form, {3, -1, 70000, 4, 7, 99},
         {0x358637BD, bits_of(0.001f), bits_of(250.0f)});
    closing(expected);
    EXPECT_TRUE(SameModel(expected, o.file));
    // run_doloads presets flaux to 2 for NDYN 1, and without a centrifugal card nothing is added.
    EXPECT_EQ(o.mhdr.flaux, 2);
  }
}

// The first card's load case against two load cases, as read: no modal default for it.
TEST(CentrifugalCard, LoadCaseCheckedAsRead) {
  struct Case {
    const char* lc;
    int16_t ndyn;
    bool record;
    int32_t lcase;
  };
  // A blank load case reads as 0 and is accepted here even with NDYN 0, where an ordinary load
  // card would be refused. 3 lies above the two load cases and -1 below 0.
  const Case cases[] = {
      {"2", 0, true, 2},  {"", 0, true, 0},    {"", 1, true, 0},
      {"3", 0, false, 0}, {"-1", 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("lc '") + c.lc + "', NDYN " + std::to_string(c.ndyn));
    // Reading goes on after the centrifugal card either way.
    std::string deck = load("X", c.lc, {"30.0", "1", "2", "3", "4", "5"}) +
                       load("1", "1", {"1.0"}) + kEnd + reals10({"1"});
    // With NDYN 1 a single factor card is read, so the modal card stands where the second factor
    // card would be.
    deck += c.ndyn == 1 ? "    1\n" : reals10({"1"});
    deck += reals10({"0"});
    LoadOutcome o = run_doloads(deck, {.nnodes = 1, .nlcase = 2, .ndyn = c.ndyn});
    ASSERT_FALSE(o.ended) << o.console;
    EXPECT_EQ(o.console, start_message() + (c.record ? "" : lc_error(kFirstLine)));
    ExpectedFile expected;
    flcase(expected, true, 0, 0, 1, {1.0f});
    flcase(expected, true, 1, 1, 0, {c.ndyn == 1 ? 0.0f : 1.0f});
    lcfm(expected, true, 1, {1.0f});
    // The card's last two reals, 4 and 5, have no place in the record.
    if (c.record) centrif(expected, true, c.lcase, 1, 30.0f, 1.0f, 2.0f, 3.0f);
    if (c.ndyn == 1) mode(expected, true, {1, 0, 0, 0, 0, 0}, {0, 0, 0});
    closing(expected);
    EXPECT_TRUE(SameModel(expected, o.file));
    // The centrifugal record contributes 1 and the modal run 2; a refused card must leave the 1
    // out.
    EXPECT_EQ(o.mhdr.flaux, (c.ndyn == 1 ? 2 : 0) + (c.record ? 1 : 0));
    // The ordinary load card counts; the centrifugal one does not.
    EXPECT_EQ(o.mhdr.nfmlc, 1);
  }
}

// Free-format decks: the load cards are scanned as values; the factor, modal and reference
// point cards keep their columns. The record width is always long.
struct FreeCase {
  const char* name;
  Section section;
  std::string deck;
  std::function<void(ExpectedFile&)> records;
  std::string messages;
  fpoint3st xref;
};

const FreeCase kFreeCases[] = {
    {"values by commas and blanks; the point card in columns",
     {.nnodes = 2, .free_format = true},
     "2,1,1.5,2.5\n1 1 0 0 0 1 2 3\n0\n       1.0\n1.0,2.0,3.0\n",
     [](ExpectedFile& e) {
       // The point card is cut by columns: its first ten characters, "1.0,2.0,3.", give 1.0 and
       // the leftover "0" gives y = 0, hence the expected point (1, 0, 0).
       flcase(e, true, 0, 0, 2, {1.0f});
       lcfm(e, true, 2, {1.5f, 2.5f});
       lcfm(e, true, 1, {0, 0, 0, 1.0f, 2.0f, 3.0f});
       closing(e);
     },
     "",
     {1.0f, 0.0f, 0.0f}},
    {"the key is the first character of the first item; the modal card in columns",
     {.nnodes = 5, .nlcase = 2, .ndyn = 1, .free_format = true},
     "z,2,60,1,2,3\n5\n,\n       1.0\n1234512345   10\n,,\n",
     [](ExpectedFile& e) {
       flcase(e, true, 0, 0, 0, {1.0f});
       // The card "5" has no load case, which NDYN 1 turns into load case 2. The lone comma reads
       // as node 0 and ends the list.
       flcase(e, true, 1, 0, 1);
       lcfm(e, true, 5);
       centrif(e, true, 2, 3, 60.0f, 1.0f, 2.0f, 3.0f);
       mode(e, true, {12345, 12345, 10, 0, 0, 0}, {0, 0, 0});
       closing(e);
     },
     "",
     {0.0f, 0.0f, 0.0f}},
    {"a node number wider than five columns; a card without load case",
     {.nnodes = 200000, .free_format = true},
     "123456 1 7.5\n200000\n   0\n\n\n",
     [](ExpectedFile& e) {
       flcase(e, true, 0, 0, 1);
       lcfm(e, true, 123456, {7.5f});
       closing(e);
     },
     lc_error(kFirstLine + 1),
     {0.0f, 0.0f, 0.0f}},
    {"a blank first card ends the list",
     {.nnodes = 2, .free_format = true},
     "\n    2.5\n\n",
     [](ExpectedFile& e) {
       flcase(e, true, 0, 0, 0, {2.5f});
       closing(e);
     },
     "",
     {0.0f, 0.0f, 0.0f}},
};

TEST(FreeFormat, LoadCardsByValueOtherCardsByColumn) {
  for (const FreeCase& c : kFreeCases) {
    SCOPED_TRACE(c.name);
    LoadOutcome o = run_doloads(c.deck, c.section);
    ASSERT_FALSE(o.ended) << o.console;
    EXPECT_EQ(o.console, start_message() + c.messages);
    ExpectedFile expected;
    c.records(expected);
    EXPECT_TRUE(SameModel(expected, o.file));
    EXPECT_EQ(bits_of(o.mhdr.xref.x), bits_of(c.xref.x));
    EXPECT_EQ(bits_of(o.mhdr.xref.y), bits_of(c.xref.y));
    EXPECT_EQ(bits_of(o.mhdr.xref.z), bits_of(c.xref.z));
  }
}

}  // namespace
}  // namespace zemb::test
