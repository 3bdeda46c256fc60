// The load cards: grouping by load case, factor cards, range checks, the pool's capacity.
#include <functional>

#include "loads/load_run.h"

namespace zemb::test {
namespace {

// Feeds decks of load cards to the load phase and checks which cards are stored, how they are
// grouped by load case, and when the pool is full. Two tables drive the first tests: one lists
// whole decks with their expected records, the other single cards with the verdict on them. The
// remaining tests work at the limits of the pool and of the load case count. A deck must supply
// the factor, modal and point cards that its NDYN and load case count call for, since the phase
// reads them by position after the end card.
const std::string kEnd = "\n";  // a blank card: node 0

// IFPR 1, IFSS 0, NITER 20, RTOL 0.000001, COFQ 100.0, NFO 5, NSF 2, SHIFT -1.5, NORTH 1.
const std::string kModalCard = "    1    0   20  0.000001     100.0    5    2      -1.5    1\n";
constexpr uint32_t kRtolBits = 0x358637BD;  // 0.000001 in single precision
// The record holds the integers ahead of the reals, so NFO, NSF and NORTH (5, 2, 1) follow NITER
// directly, although RTOL and COFQ stand between them on the card.
void modal_record(ExpectedFile& e, bool l) {
  mode(e, l, {1, 0, 20, 5, 2, 1}, {kRtolBits, bits_of(100.0f), bits_of(-1.5f)});
}

struct RecordCase {
  const char* name;
  Section section;
  std::string deck;
  std::function<void(ExpectedFile&, bool long_form)> records;
  // Load cards stored; centrifugal and end cards are not counted.
  int32_t nfmlc;
  // 1 for a centrifugal record plus 2 for a modal run.
  int16_t flaux;
  int32_t cards;  // cards the phase reads
};

const RecordCase kRecordCases[] = {
    {"first card is the end card",
     {.nnodes = 4, .nlcase = 2},
     kEnd + reals10({"1.0"}) + reals10({"0.5", "2.0"}) + reals10({"0", "0", "0"}),
     [](ExpectedFile& e, bool l) {
       // Load cases without cards still get a record, with number 0 and their own factors.
       flcase(e, l, 0, 0, 0, {1.0f});
       flcase(e, l, 1, 0, 0, {0.5f, 2.0f});
       closing(e);
     },
     0,
     0,
     4},
    {"load cases 2, 1, 2 are written by load case, in input order",
     {.nnodes = 5, .nlcase = 2},
     load("3", "2", {"1.5"}) + load("1", "1", {"0", "2.5"}) +
         load("5", "2", {"0", "0", "0", "0", "0", "-4.0"}) + kEnd + reals10({"1.0"}) +
         reals10({"2.0"}) + reals10({"1", "2", "3"}),
     [](ExpectedFile& e, bool l) {
       flcase(e, l, 0, 0, 1, {1.0f});
       // The offset is the count of cards stored for earlier load cases: one card for load case 1,
       // so load case 2 starts at 1 and holds 2. Nodes 3 and 5 keep their deck order behind node
       // 1.
       flcase(e, l, 1, 1, 2, {2.0f});
       lcfm(e, l, 1, {0, 2.5f});
       lcfm(e, l, 3, {1.5f});
       lcfm(e, l, 5, {0, 0, 0, 0, 0, -4.0f});
       closing(e);
     },
     3,
     0,
     7},
    {"NDYN 1: blank load case is load case 2, one factor card, modal record",
     {.nnodes = 3, .nlcase = 2, .ndyn = 1},
     load("2", "", {"0", "0", "7.5"}) + load("3", "1", {"1.0"}) + kEnd +
         reals10({"1.0", "0", "0", "0.25"}) + kModalCard + reals10({"0", "0", "0"}),
     [](ExpectedFile& e, bool l) {
       flcase(e, l, 0, 0, 1, {1.0f, 0, 0, 0.25f});
       // The one factor card goes to load case 1; the factors of load case 2 stay zero.
       flcase(e, l, 1, 1, 1);
       lcfm(e, l, 3, {1.0f});
       lcfm(e, l, 2, {0, 0, 7.5f});
       modal_record(e, l);
       closing(e);
     },
     2,
     2,
     6},
    {"NDYN 0 with three load cases reads three factor cards",
     {.nnodes = 2, .nlcase = 3},
     load("1", "3", {"1"}) + kEnd + reals10({"1"}) + reals10({"2"}) +
         reals10({"3", "4", "5", "6"}) + reals10({"0", "0", "0"}),
     [](ExpectedFile& e, bool l) {
       flcase(e, l, 0, 0, 0, {1.0f});
       flcase(e, l, 1, 0, 0, {2.0f});
       // The offset is still 0, because load cases 1 and 2 hold no cards.
       flcase(e, l, 2, 0, 1, {3.0f, 4.0f, 5.0f, 6.0f});
       lcfm(e, l, 1, {1.0f});
       closing(e);
     },
     1,
     0,
     6},
    {"X in column 5 of the first card: centrifugal",
     {.nnodes = 2, .nlcase = 1},
     "    X    1     100.0       1.0       2.0       3.0       9.0       9.0\n" +
         load("2", "1", {"5.0"}) + kEnd + reals10({"1"}) + reals10({"0", "0", "0"}),
     [](ExpectedFile& e, bool l) {
       flcase(e, l, 0, 0, 1, {1.0f});
       lcfm(e, l, 2, {5.0f});
       // The two 9.0 values at the end of the card do not reach the record.
       centrif(e, l, 1, 1, 100.0f, 1.0f, 2.0f, 3.0f);
       closing(e);
     },
     1,
     1,
     5},
    {"X in column 1 of the first card: node 0, the end card",
     {.nnodes = 2, .nlcase = 1},
     "X        1     100.0\n" + reals10({"2.0"}) + reals10({"1", "2", "3"}),
     [](ExpectedFile& e, bool l) {
       // The key counts only in column 5. Here the card ends the list, so the next card is already
       // the factor card and no centrifugal record appears.
       flcase(e, l, 0, 0, 0, {2.0f});
       closing(e);
     },
     0,
     0,
     3},
    {"NDYN 1, centrifugal about y: its blank load case stays 0; flaux 3",
     {.nnodes = 1, .nlcase = 2, .ndyn = 1},
     "    y          50.0       0.5\n" + kEnd + reals10({"1"}) + kModalCard +
         reals10({"0", "0", "0"}),
     [](ExpectedFile& e, bool l) {
       flcase(e, l, 0, 0, 0, {1.0f});
       flcase(e, l, 1, 0, 0);
       // The blank load case is written as 0, whereas a blank one on an ordinary load card of a
       // modal run becomes 2.
       centrif(e, l, 0, 2, 50.0f, 0.5f, 0, 0);
       modal_record(e, l);
       closing(e);
     },
     0,
     3,
     5},
    {"centrifugal about Z before the loads of a transient thermal run",
     {.nnodes = 2, .nlcase = 1, .ndyn = 11},
     "    Z    1      10.0\n" + load("2", "1", {"1.0"}) + kEnd + reals10({"3.0"}),
     [](ExpectedFile& e, bool l) {
       flcase(e, l, 0, 0, 1, {3.0f});
       lcfm(e, l, 2, {1.0f});
       centrif(e, l, 1, 3, 10.0f, 0, 0, 0);
       // NDYN 11 reads no point card, so the four cards are the centrifugal, load, end and factor
       // cards.
       closing(e);
     },
     1,
     1,
     4},
};

// The same deck runs once per record width. Only the file layout may differ: the counters, the
// flags and the number of cards read are the same for both.
TEST(LoadRecords, WrittenByLoadCaseInBothWidths) {
  for (const RecordCase& c : kRecordCases) {
    for (bool long_form : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (long_form ? " (long)" : " (short)"));
      Section s = c.section;
      s.long_records = long_form;
      LoadOutcome o = run_doloads(c.deck, s);
      ASSERT_FALSE(o.ended) << o.console;
      EXPECT_EQ(o.console, start_message());
      ExpectedFile expected;
      c.records(expected, long_form);
      EXPECT_TRUE(SameModel(expected, o.file));
      EXPECT_EQ(o.mhdr.nfmlc, c.nfmlc);
      EXPECT_EQ(o.mhdr.flaux, c.flaux);
      // inpln starts at 20, one before the section's first card, so reading 7 cards must leave it
      // at 27. A card too many or too few shows up here even if the records agree.
      EXPECT_EQ(o.inpln, kFirstLine - 1 + c.cards);
      EXPECT_FALSE(o.deck_open);
    }
  }
}

// One card checked against NUMNP 4 and two load cases, first as the section's first card and
// then after an accepted card.
struct RangeCase {
  const char* name;
  std::string card;
  int16_t ndyn;
  bool stored;
  const char* message;  // "node", "lc" or nothing
  bool ends_list;       // an end card that passes the checks
};

// The limits are inclusive: node 4 of 4 and load case 2 of 2 are stored, 5 and 3 are refused. A
// card that fails both checks reports only the node.
const RangeCase kRangeCases[] = {
    {"node equal to NUMNP", load("4", "1", {"1.0"}), 0, true, nullptr, false},
    {"node above NUMNP", load("5", "1", {"1.0"}), 0, false, "node", false},
    {"negative node", load("-1", "1", {"1.0"}), 0, false, "node", false},
    {"node check comes first", load("5", "3"), 0, false, "node", false},
    {"last load case", load("4", "2", {"1.0"}), 0, true, nullptr, false},
    {"load case above the count", load("4", "3", {"1.0"}), 0, false, "lc", false},
    {"negative load case", load("4", "-1", {"1.0"}), 0, false, "lc", false},
    {"load case 0 outside a modal run", load("4", "", {"1.0"}), 0, false, "lc", false},
    {"load case 0 of a modal run goes to 2", load("4", "", {"1.0"}), 1, true, nullptr, false},
    {"end card with a bad load case does not end", load("0", "3"), 0, false, "lc", false},
    {"end card with a load case", load("0", "2"), 0, false, nullptr, true},
};

TEST(LoadCards, RangeChecks) {
  for (const RangeCase& c : kRangeCases) {
    for (bool first : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (first ? " (first card)" : " (later card)"));
      // The first card may also be a centrifugal one, so the checks are repeated for a card in a
      // later position.
      const std::string before = first ? "" : load("1", "1", {"2.0"});
      std::string deck = before + c.card;
      // A refused or stored card leaves the list open and needs an end card behind it. After a
      // card that ends the list, an extra blank card would be taken as a factor card.
      if (!c.ends_list) deck += kEnd;
      deck += reals10({"1"});
      // Two load cases take two factor cards with NDYN 0, but one factor card and a modal card
      // with NDYN 1.
      if (c.ndyn == 1)
        deck += kModalCard;
      else
        deck += reals10({"1"});
      deck += reals10({"0", "0", "0"});
      LoadOutcome o = run_doloads(deck, {.nnodes = 4, .nlcase = 2, .ndyn = c.ndyn});
      ASSERT_FALSE(o.ended) << o.console;
      const int32_t line = kFirstLine + (first ? 0 : 1);
      std::string console = start_message();
      if (c.message)
        console += std::string(c.message) == "node" ? node_error(line) : lc_error(line);
      EXPECT_EQ(o.console, console);
      // The card put in front is always stored and adds 1; an end card adds nothing.
      EXPECT_EQ(o.mhdr.nfmlc, (first ? 0 : 1) + (c.stored ? 1 : 0));
    }
  }
}

TEST(LoadCards, LoadCaseZeroIsNeverWritten) {
  // Stored, the card would count in nfmlc but belong to no load case record.
  LoadOutcome o =
      run_doloads(load("1", "0", {"1.0"}) + kEnd + reals10({"1"}) + reals10({"0", "0", "0"}),
                  {.nnodes = 1, .nlcase = 1});
  ASSERT_FALSE(o.ended);
  // The refused card does not stop the run: the end card behind it is still found and the file is
  // complete.
  EXPECT_EQ(o.console, start_message() + lc_error(kFirstLine));
  ExpectedFile expected;
  flcase(expected, true, 0, 0, 0, {1.0f});
  closing(expected);
  EXPECT_TRUE(SameModel(expected, o.file));
  EXPECT_EQ(o.mhdr.nfmlc, 0);
}

// Cards for node 1, load case 1, as many as asked.
std::string many_cards(int64_t n) {
  std::string deck;
  for (int64_t k = 0; k < n; ++k) deck += load("1", "1", {"1.0"});
  return deck;
}

// The division drops the remainder: 63944 / 30 gives 2131, less one is 2130. The end card takes no
// place among them, so a deck with 2130 cards and its end card still passes.
TEST(LoadCards, FullPoolHoldsExactlyLmaxCards) {
  // (64000 - 2 x 28) / 30 - 1 = 2130 cards fit in the normal pool with two load cases.
  const int64_t lmax = 2130;
  const std::string tail = kEnd + reals10({"1"}) + reals10({"1"}) + reals10({"0", "0", "0"});
  LoadOutcome full = run_doloads(many_cards(lmax) + tail, {.nnodes = 1, .nlcase = 2});
  ASSERT_FALSE(full.ended) << full.console.substr(0, 200);
  EXPECT_EQ(full.mhdr.nfmlc, lmax);
  ExpectedFile expected;
  flcase(expected, true, 0, 0, lmax, {1.0f});
  // An empty load case behind a full one has the total as its offset, here 2130.
  flcase(expected, true, 1, lmax, 0, {1.0f});
  for (int64_t k = 0; k < lmax; ++k) lcfm(expected, true, 1, {1.0f});
  closing(expected);
  EXPECT_TRUE(SameModel(expected, full.file));

  LoadOutcome over = run_doloads(many_cards(lmax + 1) + tail, {.nnodes = 1, .nlcase = 2});
  EXPECT_TRUE(over.ended);
  EXPECT_EQ(over.status, 1);
  // Only the start of the text is compared, so whatever follows the report does not matter.
  EXPECT_EQ(over.console.substr(0, too_big_report().size()), too_big_report());
  // The run stops on the card that no longer fits, having read it: 20 + 2131 = 2151.
  EXPECT_EQ(over.inpln, kFirstLine - 1 + lmax + 1);
}

// By the same formula a fifth card would need the tables to reach 28 + 6 x 30 = 208 bytes, more
// than the 200 of this pool.
TEST(LoadCards, SmallPoolCapacity) {
  // (200 - 28) / 30 - 1 = 4 cards; the tables end at 28 + 5 x 28 + 5 x 2 = 178 bytes.
  const std::string tail = kEnd + reals10({"1"}) + reals10({"0", "0", "0"});
  LoadOutcome fits = run_doloads(many_cards(4) + tail, {.nnodes = 1, .memsize = 200});
  ASSERT_FALSE(fits.ended) << fits.console;
  EXPECT_EQ(fits.mhdr.nfmlc, 4);
  LoadOutcome over = run_doloads(many_cards(5) + tail, {.nnodes = 1, .memsize = 200});
  EXPECT_TRUE(over.ended);
  EXPECT_EQ(over.console.substr(0, too_big_report().size()), too_big_report());
}

TEST(LoadCards, LoadCaseTableMustLeaveRoomForCards) {
  // 28 x 2283 + 60 = 63984 fits the pool, leaving room for (64000 - 63924) / 30 - 1 = 1 card;
  // 28 x 2284 + 60 = 64012 does not, and the run stops before reading a card.
  std::string factors;
  for (int k = 0; k < 2283; ++k) factors += reals10({"1"});
  // The single card goes to the last load case, so the whole table in front of it is filled with
  // empty entries of offset 0.
  LoadOutcome fits = run_doloads(load("1", "2283", {"1.0"}) + kEnd + factors + reals10({"0"}),
                                 {.nnodes = 1, .nlcase = 2283});
  ASSERT_FALSE(fits.ended) << fits.console.substr(0, 200);
  EXPECT_EQ(fits.mhdr.nfmlc, 1);
  ExpectedFile expected;
  for (int k = 0; k < 2282; ++k) flcase(expected, true, k, 0, 0, {1.0f});
  flcase(expected, true, 2282, 0, 1, {1.0f});
  lcfm(expected, true, 1, {1.0f});
  closing(expected);
  EXPECT_TRUE(SameModel(expected, fits.file));

  // With room for one card, the second one ends the run before any factor card is read.
  LoadOutcome two =
      run_doloads(load("1", "1") + load("1", "1") + kEnd + factors, {.nnodes = 1, .nlcase = 2283});
  EXPECT_TRUE(two.ended);
  EXPECT_EQ(two.console.substr(0, too_big_report().size()), too_big_report());

  LoadOutcome refused = run_doloads(kEnd + factors, {.nnodes = 1, .nlcase = 2284});
  EXPECT_TRUE(refused.ended);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.console.substr(0, too_big_report().size()), too_big_report());
  // An unchanged inpln proves that no card was read. That is why the deck can do with 2283 factor
  // cards for 2284 load cases.
  EXPECT_EQ(refused.inpln, kFirstLine - 1);
}

// With LL 0, load case 1 is already above the count, while the end card's load case 0 still
// passes. The four cards read are the load, end, factor and point cards, and the file holds just
// the closing record.
TEST(LoadCards, WithoutLoadCasesEveryCardIsRefused) {
  // LL 0 outside a modal run: the one factor card is read and kept nowhere.
  LoadOutcome none = run_doloads(load("1", "1") + kEnd + reals10({"1"}) + reals10({"0"}),
                                 {.nnodes = 1, .nlcase = 0, .ndyn = 10});
  ASSERT_FALSE(none.ended) << none.console;
  EXPECT_EQ(none.console, start_message() + lc_error(kFirstLine));
  ExpectedFile expected;
  closing(expected);
  EXPECT_TRUE(SameModel(expected, none.file));
  EXPECT_EQ(none.inpln, kFirstLine - 1 + 4);

  // A negative LL refuses even the end cards; the deck runs out instead of the pool.
  LoadOutcome negative = run_doloads(kEnd + kEnd, {.nnodes = 1, .nlcase = -1});
  EXPECT_TRUE(negative.ended);
  const std::string refused = start_message() + lc_error(kFirstLine) + lc_error(kFirstLine + 1);
  EXPECT_EQ(negative.console.substr(0, refused.size()), refused);
  EXPECT_NE(negative.console.find("Premature End Of File"), std::string::npos);
}

}  // namespace
}  // namespace zemb::test
