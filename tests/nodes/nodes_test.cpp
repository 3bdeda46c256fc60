// The node section of whole runs: node records, special-node records, the degrees of freedom,
// coordinate systems, and the single-pass and multi-pass schemes that fit the nodes into the
// working pool.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/expect.h"
#include "support/harness.h"
#include "support/model_records.h"

namespace zemb::test {
namespace {

// ---- decks ----------------------------------------------------------------------------------

struct TestNode {
  int32_t node = 1;
  std::array<int32_t, 6> code{};
  // Card values; the tests use values that the cards write exactly.
  float x = 0, y = 0, z = 0, temp = 0;
};

// One nodal card; tail holds whatever follows the temperature (IIT and IIP on the first card).
std::string card(const TestNode& n, const std::string& tail = "") {
  char text[200];
  std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %.4f %.4f %.4f 0 %.4f%s", n.node,
                n.code[0], n.code[1], n.code[2], n.code[3], n.code[4], n.code[5], n.x, n.y, n.z,
                n.temp, tail.c_str());
  return text;
}

const char kTitle[] = "NODE TEST";

// Title, a fixed-format master card (NUMNP, no groups, one load case), the cards as given,
// and a load section without loads: the end card, the factor card and the reference point.
std::string deck_text(int32_t numnp, const std::vector<std::string>& cards,
                      bool with_loads = true) {
  char master[32];
  std::snprintf(master, sizeof master, "%5d%5d%5d", numnp, 0, 1);
  std::string deck = std::string(kTitle) + "\n" + master + "\n";
  for (const std::string& c : cards) deck += c + "\n";
  return with_loads ? deck + "    0\n\n\n" : deck;
}

// A deck of the nodes with IIT (and IIP 0) on the first card.
std::string deck_of(const std::vector<TestNode>& nodes, int iit = 0) {
  const std::string iit_text = std::to_string(iit);
  std::vector<std::string> cards;
  for (size_t k = 0; k < nodes.size(); ++k)
    cards.push_back(card(nodes[k], k == 0 ? " " + iit_text + " 0" : ""));
  return deck_text(static_cast<int32_t>(nodes.size()), cards);
}

// Nodes whose boundary codes cycle through a pattern of 0 to 3 special-node records per node
// (1.2 on average), with node numbers that pass 65535 in the larger decks.
std::vector<TestNode> patterned_nodes(int count) {
  static const std::array<int32_t, 6> kCodes[5] = {
      {2, 2, 2, 0, 0, 0},      // three identical records
      {0, 0, 0, 0, 0, 70000},  // one record; 70000 narrows to 4464
      {1, 1, 1, 1, 1, 1},      // none
      {-3, 0, 0, 1, 0, 0},     // none: negative codes only set bc bits
      {5, 0, 0, 0, 0, 7},      // two records
  };
  std::vector<TestNode> nodes(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    TestNode& n = nodes[static_cast<size_t>(k)];
    n.node = 60001 + k;
    n.code = kCodes[k % 5];
    n.x = static_cast<float>(k) * 0.25f;
    n.y = -static_cast<float>(k % 100) * 0.5f;
    n.z = 1.5f;
    n.temp = static_cast<float>(k % 13) * 0.125f;
  }
  return nodes;
}

// ---- expected files -------------------------------------------------------------------------

int special_records(const TestNode& n) {
  int k = 0;
  for (int32_t c : n.code) k += c > 1 ? 1 : 0;
  return k;
}

uint8_t bc_of(const TestNode& n) {
  uint8_t bc = 0;
  for (int j = 0; j < 6; ++j)
    if (n.code[static_cast<size_t>(j)] != 0) bc = static_cast<uint8_t>(bc | (32 >> j));
  return bc;
}

struct Section {
  int32_t nsnodes = 0;
  int16_t idmax = 3;
};

// Main header of a run on a deck_text() deck. dview and bcmask belong to the element group
// phase; they are taken from the file.
void put_header(ExpectedFile& f, bool wide, int32_t nnodes, const Section& s,
                const std::string& actual) {
  const int32_t len = wide ? 84 : 64;
  const int32_t txtlen = static_cast<int32_t>(sizeof kTitle);
  const int32_t lchoff = len + txtlen + nnodes * 18 + s.nsnodes * (wide ? 28 : 14);
  int16_t dview = 0, bcmask = 0;
  if (actual.size() >= 72u) {
    std::memcpy(&dview, actual.data() + (wide ? 34 : 20), 2);
    std::memcpy(&bcmask, actual.data() + (wide ? 68 : 50), 2);
  }
  MainHeader h;
  h.txtlen = txtlen, h.nsnodes = s.nsnodes, h.nnodes = nnodes, h.nlcase = 1;
  h.dview = dview, h.bcmask = bcmask, h.idmax = s.idmax, h.lchoff = lchoff, h.ll = 1;
  put_main_header(f, wide, h);
  f.record("title").text("text", std::string(kTitle) + '\0');
}

void put_special(ExpectedFile& f, bool wide, int index, const TestNode& n) {
  f.record("special node " + std::to_string(index));
  const char* names[7] = {"node", "dx", "dy", "dz", "rx", "ry", "rz"};
  const int32_t values[7] = {n.node,    n.code[0], n.code[1], n.code[2],
                             n.code[3], n.code[4], n.code[5]};
  for (int k = 0; k < 7; ++k) {
    if (wide)
      f.i32(names[k], values[k]);
    else
      f.u16(names[k], static_cast<uint16_t>(values[k] & 0xFFFF));
  }
}

void put_node(ExpectedFile& f, int index, float x, float y, float z, uint8_t bc, float temp) {
  f.record("node " + std::to_string(index));
  f.f32("x", x).f32("y", y).f32("z", z).u8("bc", bc).u8("flags", 0).f32("temp", temp);
}

// The model file of a Cartesian deck, worked out from the nodes alone.
ExpectedFile expected_model(const std::vector<TestNode>& nodes, bool wide,
                            const std::string& actual) {
  Section s;
  for (const TestNode& n : nodes) {
    s.nsnodes += special_records(n);
    for (int j = s.idmax; j < 6; ++j)
      if (n.code[static_cast<size_t>(j)] == 0) s.idmax = static_cast<int16_t>(j + 1);
  }
  ExpectedFile f;
  put_header(f, wide, static_cast<int32_t>(nodes.size()), s, actual);
  int index = 0;
  for (const TestNode& n : nodes)
    for (int k = special_records(n); k > 0; --k) put_special(f, wide, ++index, n);
  index = 0;
  for (const TestNode& n : nodes) put_node(f, ++index, n.x, n.y, n.z, bc_of(n), n.temp);
  put_empty_loads(f, wide);
  return f;
}

// What the nodal phase prints when no warning comes up: the heading, the count, the countdown
// of the nodes still to read (every tenth) and the blanks that erase it.
std::string nodal_console(int numnp) {
  std::string s = "** Nodal data input ...\n";
  if (numnp >= 10) s += "   " + std::to_string(numnp) + " nodes remaining\r";
  for (int left = numnp; left > 0; --left)
    if (left % 10 == 0) s += "   " + std::to_string(left) + " \r";
  return s + std::string(39, ' ') + "\r";
}

// ---- runs -----------------------------------------------------------------------------------

struct NodeRun {
  Outcome outcome;
  std::string model;
  // The console from the opening of the model file to the line that erases the countdown.
  std::string nodal_output;
  long pool = 0;  // the pool size the run reported
};

// A pool allocator that fails above limit bytes, so that the pool comes from the search.
RunOptions pool_limit(size_t limit) {
  RunOptions o;
  o.tweak = [limit](Host& h) {
    h.alloc = [limit](size_t n) { return n > limit ? nullptr : std::malloc(n); };
  };
  return o;
}

NodeRun run_deck(const std::string& deck, bool wide, const RunOptions& options = {}) {
  TempDir dir;
  std::string path = dir.write("nodes.dat", deck);
  std::vector<std::string> args;
  if (wide) args.push_back("/l");
  args.push_back(path);
  NodeRun r;
  r.outcome = run_zemb(args, options);
  r.model = read_file(dir.file("nodes.lst"));
  const std::string& out = r.outcome.out;
  const std::string opened = "** Opening output file [" + dir.file("nodes.lst") + "] ...\n";
  size_t from = out.find(opened);
  const std::string clearing = std::string(39, ' ') + "\r";
  if (from != std::string::npos) {
    from += opened.size();
    size_t to = out.find(clearing, from);
    r.nodal_output = out.substr(from, to == std::string::npos ? to : to + clearing.size() - from);
  }
  std::sscanf(out.c_str() + std::min(out.size(), out.find("Allocated = ")), "Allocated = %ld",
              &r.pool);
  return r;
}

// With allocations above 40000 bytes failing, the search settles on 2500 paragraphs and keeps
// 576 of them free: a 30784-byte pool. Its single pass holds min(15392/28, 15392/18) - 1 = 548
// nodes, a node pass 30784/18 - 1 = 1709, a special-node batch of the separate pass
// 30784/28 - 1 = 1098 records.
constexpr size_t kSmallPoolLimit = 40000;
constexpr long kSmallPool = 30784;

// ---- the two schemes ------------------------------------------------------------------------

struct SchemeCase {
  int nodes;
  bool small_pool;
  const char* scheme;  // for messages only
};

void PrintTo(const SchemeCase& c, std::ostream* os) {
  *os << c.nodes << " nodes, " << c.scheme;
}

class NodeSchemes : public testing::TestWithParam<std::tuple<SchemeCase, bool>> {};

TEST_P(NodeSchemes, GiveTheFileAndConsoleWorkedOutFromTheNodes) {
  const auto& [c, wide] = GetParam();
  const std::vector<TestNode> nodes = patterned_nodes(c.nodes);
  NodeRun r =
      run_deck(deck_of(nodes), wide, c.small_pool ? pool_limit(kSmallPoolLimit) : RunOptions{});
  ASSERT_EQ(r.outcome.status, 0) << r.outcome.out;
  EXPECT_EQ(r.pool, c.small_pool ? kSmallPool : 64000);
  EXPECT_EQ(r.nodal_output, nodal_console(c.nodes)) << c.scheme;
  EXPECT_TRUE(SameModel(expected_model(nodes, wide, r.model), r.model)) << c.scheme;
}

// Full pool: 1141 nodes fit one pass (1371 special-node records in two batches of at most
// 1141); 1142 nodes take the separate special-node pass and one node pass; 10000 nodes take
// node passes of 3554, 3554 and 2892 and 12000 special-node records in batches of 2284.
// Small pool: 500 nodes in one pass with batches of 548; 1141 nodes in one node pass of the
// multi-pass scheme; 10000 nodes in passes of 1709 (five) and 1455.
INSTANTIATE_TEST_SUITE_P(
    Decks, NodeSchemes,
    testing::Combine(testing::Values(SchemeCase{1141, false, "single pass, full pool"},
                                     SchemeCase{1142, false, "multi-pass, one node pass"},
                                     SchemeCase{10000, false, "multi-pass, three node passes"},
                                     SchemeCase{500, true, "single pass, small pool"},
                                     SchemeCase{1141, true, "multi-pass, small pool"},
                                     SchemeCase{10000, true, "multi-pass, six node passes"}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<SchemeCase, bool>>& info) {
      const SchemeCase& c = std::get<0>(info.param);
      return std::to_string(c.nodes) + (c.small_pool ? "_small_pool" : "_full_pool") +
             (std::get<1>(info.param) ? "_long" : "_short");
    });

TEST(NodeSchemes, SinglePassAndMultiPassAgreeOnTheSameNodes) {
  const std::vector<TestNode> nodes = patterned_nodes(1141);
  for (bool wide : {false, true}) {
    NodeRun single = run_deck(deck_of(nodes), wide);
    NodeRun multi = run_deck(deck_of(nodes), wide, pool_limit(kSmallPoolLimit));
    ASSERT_EQ(multi.pool, kSmallPool);
    EXPECT_EQ(single.nodal_output, multi.nodal_output);
    ExpectedFile as_single;
    as_single.record("single-pass file").text("bytes", single.model);
    EXPECT_TRUE(SameModel(as_single, multi.model)) << (wide ? "long" : "short");
  }
}

// A deck whose last card breaks off after its second code and goes on on the next line.
std::string deck_with_broken_last_card(const std::vector<TestNode>& nodes) {
  std::vector<std::string> cards;
  for (size_t k = 0; k + 1 < nodes.size(); ++k) cards.push_back(card(nodes[k], k ? "" : " 0 0"));
  std::string last = card(nodes.back());
  size_t cut = 0;
  for (int spaces = 0; spaces < 3; ++cut)
    if (last[cut] == ' ') ++spaces;
  last[cut - 1] = '\n';
  cards.push_back(last);
  return deck_text(static_cast<int32_t>(nodes.size()), cards);
}

// The separate special-node pass reads the cards before the heading is printed, so a warning
// it raises comes first; the single pass raises it at the last card, after the countdown. So
// the warning shows which scheme ran, right at the edge of the single pass's capacity: 1141
// nodes with the full pool, 548 with the small one. The files are the same either way.
struct EdgeCase {
  int nodes;
  bool small_pool;
  bool separate_pass;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.nodes << (c.small_pool ? " nodes, small pool" : " nodes, full pool");
}

class SchemeEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(SchemeEdges, WarningOfTheSeparatePassComesBeforeTheHeading) {
  const EdgeCase& c = GetParam();
  const std::vector<TestNode> nodes = patterned_nodes(c.nodes);
  NodeRun r = run_deck(deck_with_broken_last_card(nodes), true,
                       c.small_pool ? pool_limit(kSmallPoolLimit) : RunOptions{});
  ASSERT_EQ(r.outcome.status, 0) << r.outcome.out;
  const std::string warning =
      "\a** Warning, input line #" + std::to_string(c.nodes + 2) + ": Premature End Of Line\n";
  const std::string counted = nodal_console(c.nodes);
  const size_t clearing = counted.size() - 40;
  if (c.separate_pass)
    EXPECT_EQ(r.nodal_output, warning + counted);
  else
    EXPECT_EQ(r.nodal_output, counted.substr(0, clearing) + warning + counted.substr(clearing));
  EXPECT_TRUE(SameModel(expected_model(nodes, true, r.model), r.model));
}

INSTANTIATE_TEST_SUITE_P(Capacity, SchemeEdges,
                         testing::Values(EdgeCase{1141, false, false}, EdgeCase{1142, false, true},
                                         EdgeCase{548, true, false}, EdgeCase{549, true, true}),
                         [](const testing::TestParamInfo<EdgeCase>& info) {
                           return std::to_string(info.param.nodes) +
                                  (info.param.small_pool ? "_small_pool" : "_full_pool");
                         });

// A nodal card continued on the next line is one card to both passes over the nodal cards: the
// separate special-node pass reads it whole, as the node pass does, so that its continuation
// line is not taken for the next card. Either scheme then gives the file worked out from the
// nodes alone.
struct ContinuedCase {
  int nodes;
  bool small_pool;
  int first_line_values;  // values of the continued card on its first line (of twelve)
};

void PrintTo(const ContinuedCase& c, std::ostream* os) {
  *os << c.nodes << (c.small_pool ? " nodes, small pool, " : " nodes, full pool, ")
      << c.first_line_values << " values on the first line";
}

// The deck of the nodes with card `index` broken after its first `values` values.
std::string deck_with_continued_card(const std::vector<TestNode>& nodes, size_t index, int values) {
  std::vector<std::string> cards;
  for (size_t k = 0; k < nodes.size(); ++k) cards.push_back(card(nodes[k], k ? "" : " 0 0"));
  std::string& broken = cards[index];
  size_t cut = 0;
  for (int spaces = 0; spaces < values; ++cut)
    if (broken[cut] == ' ') ++spaces;
  broken[cut - 1] = '\n';
  return deck_text(static_cast<int32_t>(nodes.size()), cards);
}

class ContinuedCards : public testing::TestWithParam<ContinuedCase> {};

TEST_P(ContinuedCards, AreOneCardToBothPasses) {
  const ContinuedCase& c = GetParam();
  const std::vector<TestNode> nodes = patterned_nodes(c.nodes);
  // Card 500 has three codes above 1: it makes special-node records in either pass.
  ASSERT_EQ(special_records(nodes[500]), 3);
  NodeRun r = run_deck(deck_with_continued_card(nodes, 500, c.first_line_values), true,
                       c.small_pool ? pool_limit(kSmallPoolLimit) : RunOptions{});
  ASSERT_EQ(r.outcome.status, 0) << r.outcome.out;
  const std::string warning = "\a** Warning, input line #503: Premature End Of Line\n";
  EXPECT_NE(r.nodal_output.find(warning), std::string::npos) << r.nodal_output;
  EXPECT_TRUE(SameModel(expected_model(nodes, true, r.model), r.model));
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, ContinuedCards,
    testing::Values(ContinuedCase{1141, false, 8}, ContinuedCase{1142, false, 2},
                    ContinuedCase{1142, false, 7}, ContinuedCase{1142, false, 8},
                    ContinuedCase{1142, false, 10}, ContinuedCase{1142, false, 11},
                    ContinuedCase{1141, true, 9}, ContinuedCase{3000, true, 11}),
    [](const testing::TestParamInfo<ContinuedCase>& info) {
      return std::to_string(info.param.nodes) +
             (info.param.small_pool ? "_small_pool_" : "_full_pool_") +
             std::to_string(info.param.first_line_values) + "_values";
    });

// A malformed value anywhere in a nodal card ends the run at the first pass that reads the card,
// with the same message and context whichever pass that is: the separate special-node pass
// comes before the heading, the single pass after it.
TEST(NodeSchemes, MalformedCoordinateIsReportedByThePassThatReadsItFirst) {
  for (int count : {1141, 1142}) {
    std::vector<std::string> cards;
    for (const TestNode& n : patterned_nodes(count))
      cards.push_back(card(n, cards.empty() ? " 0 0" : ""));
    std::string& bad = cards[700];
    const size_t z = bad.rfind(" 1.5000 ");
    ASSERT_NE(z, std::string::npos) << bad;
    bad.replace(z + 1, 6, "1.5x00");
    NodeRun r = run_deck(deck_text(count, cards), true);
    EXPECT_EQ(r.outcome.status, 1);
    const std::string& out = r.outcome.out;
    const size_t error = out.find(" ### Input error at line #703: Non-float value\n");
    ASSERT_NE(error, std::string::npos) << out;
    const size_t heading = out.find("** Nodal data input ...\n");
    if (count > 1141)
      EXPECT_GT(heading, error) << "the separate pass reads the card first";
    else
      EXPECT_LT(heading, error);
    const std::string caret = std::string(z + 4, ' ') + "^\n";
    const std::string where = ":703:" + std::to_string(z + 5) + ": error: Non-float value";
    EXPECT_NE(r.outcome.err.find(where), std::string::npos) << r.outcome.err;
    EXPECT_NE(r.outcome.err.find("\n" + bad + "\n" + caret), std::string::npos) << r.outcome.err;
  }
}

TEST(NodeSchemes, PoolTooSmallForOneNodeIsTooBig) {
  // Allocations above 32 bytes fail: the search ends on 2 paragraphs.
  NodeRun r = run_deck(deck_of(patterned_nodes(3)), true, pool_limit(32));
  EXPECT_EQ(r.pool, 32);
  EXPECT_EQ(r.outcome.status, 1);
  EXPECT_NE(r.outcome.out.find("** Problem size is too big to fit in memory\n"), std::string::npos)
      << r.outcome.out;
}

// ---- codes, degrees of freedom, special nodes -------------------------------------------------

struct CodesCase {
  const char* name;
  std::vector<std::array<int32_t, 6>> codes;  // one card per entry
  std::vector<uint8_t> bc;
  int16_t idmax;
  int32_t nsnodes;
};

void PrintTo(const CodesCase& c, std::ostream* os) {
  *os << c.name;
}

class BoundaryCodes : public testing::TestWithParam<CodesCase> {};

TEST_P(BoundaryCodes, SetBitsDegreesOfFreedomAndSpecialNodes) {
  const CodesCase& c = GetParam();
  std::vector<TestNode> nodes;
  for (size_t k = 0; k < c.codes.size(); ++k) {
    TestNode n;
    n.node = static_cast<int32_t>(k + 1);
    n.code = c.codes[k];
    n.x = static_cast<float>(k);
    nodes.push_back(n);
  }
  NodeRun r = run_deck(deck_of(nodes), true);
  ASSERT_EQ(r.outcome.status, 0) << r.outcome.out;

  ExpectedFile f;
  Section s;
  s.idmax = c.idmax;
  s.nsnodes = c.nsnodes;
  put_header(f, true, static_cast<int32_t>(nodes.size()), s, r.model);
  int index = 0;
  for (const TestNode& n : nodes)
    for (int k = special_records(n); k > 0; --k) put_special(f, true, ++index, n);
  for (size_t k = 0; k < nodes.size(); ++k)
    put_node(f, static_cast<int>(k + 1), nodes[k].x, 0, 0, c.bc[k], 0);
  put_empty_loads(f, true);
  EXPECT_TRUE(SameModel(f, r.model));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoundaryCodes,
    testing::Values(
        CodesCase{"all_free_rotations_fixed_none",
                  {{1, 1, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0}},
                  {63, 7, 0},
                  6,
                  0},
        CodesCase{"rotations_never_free", {{0, 0, 0, 1, 1, 1}, {1, 0, 1, 1, 1, 1}}, {7, 47}, 3, 0},
        CodesCase{"rx_free_somewhere", {{1, 1, 1, 0, 1, 1}, {0, 0, 0, 1, 1, 1}}, {59, 7}, 4, 0},
        CodesCase{"ry_free_only", {{1, 1, 1, 1, 0, 1}}, {61}, 5, 0},
        CodesCase{"two_codes_above_one", {{5, 0, 0, 0, 0, 7}}, {33}, 5, 2},
        CodesCase{"three_equal_codes", {{2, 2, 2, 0, 0, 0}}, {56}, 6, 3},
        CodesCase{"negative_code_sets_the_bit_only", {{-3, 1, 1, 1, 1, 1}}, {63}, 3, 0},
        CodesCase{"each_code_its_own_bit",
                  {{1, 0, 0, 0, 0, 0},
                   {0, 1, 0, 0, 0, 0},
                   {0, 0, 1, 0, 0, 0},
                   {0, 0, 0, 1, 0, 0},
                   {0, 0, 0, 0, 1, 0},
                   {0, 0, 0, 0, 0, 1}},
                  {32, 16, 8, 4, 2, 1},
                  6,
                  0},
        CodesCase{"degrees_raised_card_by_card",
                  {{1, 1, 1, 0, 1, 1}, {1, 1, 1, 1, 0, 1}, {1, 1, 1, 1, 1, 0}},
                  {59, 61, 62},
                  6,
                  0},
        CodesCase{"a_free_rotation_below_the_count_keeps_it",
                  {{1, 1, 1, 1, 0, 1}, {1, 1, 1, 0, 1, 1}},
                  {61, 59},
                  5,
                  0}),
    [](const testing::TestParamInfo<CodesCase>& info) { return std::string(info.param.name); });

TEST(SpecialNodes, NarrowedToSixteenBitsInShortFiles) {
  TestNode n;
  n.node = 70000;
  n.code = {2, -1, 0, 0, 0, 65537};
  for (bool wide : {true, false}) {
    NodeRun r = run_deck(deck_of({n}), wide);
    ASSERT_EQ(r.outcome.status, 0) << r.outcome.out;
    ExpectedFile f;
    Section s;
    s.nsnodes = 2;
    s.idmax = 5;
    put_header(f, wide, 1, s, r.model);
    for (int k = 1; k <= 2; ++k) {
      f.record("special node " + std::to_string(k));
      if (wide)
        f.i32("node", 70000)
            .i32("dx", 2)
            .i32("dy", -1)
            .i32("dz", 0)
            .i32("rx", 0)
            .i32("ry", 0)
            .i32("rz", 65537);
      else
        f.u16("node", 4464)
            .u16("dx", 2)
            .u16("dy", 65535)
            .u16("dz", 0)
            .u16("rx", 0)
            .u16("ry", 0)
            .u16("rz", 1);
    }
    put_node(f, 1, 0, 0, 0, 32 | 16 | 1, 0);
    put_empty_loads(f, wide);
    EXPECT_TRUE(SameModel(f, r.model)) << (wide ? "long" : "short");
  }
}

// ---- coordinate systems ---------------------------------------------------------------------

struct Point {
  float x, y, z;
};

// The node records' coordinates of a short-record run without special nodes.
std::vector<Point> coordinates(const NodeRun& r, size_t nodes) {
  std::vector<Point> p(nodes);
  const size_t first = 64 + sizeof kTitle;
  if (r.model.size() < first + nodes * 18) return p;
  for (size_t k = 0; k < nodes; ++k) std::memcpy(&p[k], r.model.data() + first + k * 18, 12);
  return p;
}

// Within a few units of single-precision rounding of values of order 1.
void expect_near(const Point& got, const Point& want, const std::string& what) {
  const float tol = 4e-7f * 8;
  EXPECT_NEAR(got.x, want.x, tol) << what << " x";
  EXPECT_NEAR(got.y, want.y, tol) << what << " y";
  EXPECT_NEAR(got.z, want.z, tol) << what << " z";
}

struct CoordinateCase {
  const char* name;
  int iit;  // on the first card
  std::vector<Point> cards;
  std::vector<Point> cartesian;
};

void PrintTo(const CoordinateCase& c, std::ostream* os) {
  *os << c.name;
}

class CoordinateSystems : public testing::TestWithParam<CoordinateCase> {};

TEST_P(CoordinateSystems, ConvertEveryNode) {
  const CoordinateCase& c = GetParam();
  std::vector<TestNode> nodes;
  for (const Point& p : c.cards) {
    TestNode n;
    n.x = p.x, n.y = p.y, n.z = p.z;
    nodes.push_back(n);
  }
  NodeRun r = run_deck(deck_of(nodes, c.iit), false);
  ASSERT_EQ(r.outcome.status, 0) << r.outcome.out;
  // Header, title, node records, one short load case record and the closing record.
  ASSERT_EQ(r.model.size(), 64 + sizeof kTitle + 18 * nodes.size() + 22 + 8);
  std::vector<Point> got = coordinates(r, nodes.size());
  for (size_t k = 0; k < got.size(); ++k)
    expect_near(got[k], c.cartesian[k], std::string(c.name) + " node " + std::to_string(k + 1));
}

const float kRoot2 = 1.41421356f;

INSTANTIATE_TEST_SUITE_P(
    Table, CoordinateSystems,
    testing::Values(CoordinateCase{"cylindrical",
                                   1,
                                   {{2, 90, 5}, {2, 0, -5}, {2, 45, 0}, {3, 180, 1}},
                                   {{0, 2, 5}, {2, 0, -5}, {kRoot2, kRoot2, 0}, {-3, 0, 1}}},
                    CoordinateCase{"spherical",
                                   2,
                                   {{1, 0, 90}, {1, 0, 0}, {2, 90, 90}, {2, 45, 180}},
                                   {{1, 0, 0}, {0, 0, 1}, {0, 2, 0}, {0, 0, -2}}},
                    CoordinateCase{"other codes are cartesian", 3, {{2, 90, 5}}, {{2, 90, 5}}},
                    CoordinateCase{"negative code is cartesian", -1, {{2, 90, 5}}, {{2, 90, 5}}}),
    [](const testing::TestParamInfo<CoordinateCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(CoordinateSystems, ExactWhereTheFunctionsAreExact) {
  // cos(0) and sin(0) are exact: the radius passes unchanged, and sin(90 degrees) rounds to 1.
  TestNode n;
  n.x = 2, n.y = 0, n.z = 5;
  NodeRun r = run_deck(deck_of({n}, 1), false);
  Point p = coordinates(r, 1)[0];
  EXPECT_EQ(p.x, 2.0f);
  EXPECT_EQ(p.y, 0.0f);
  EXPECT_EQ(p.z, 5.0f);
}

TEST(CoordinateSystems, TakenFromTheFirstCardOnly) {
  // IIT 1 on the second card is never read; IIT 0 of the first card holds for both nodes.
  TestNode a, b;
  a.x = 2, a.y = 90, a.z = 5;
  b.x = 3, b.y = 90, b.z = 6;
  std::string deck = deck_text(2, {card(a, " 0 0"), card(b, " 1 0")});
  NodeRun r = run_deck(deck, false);
  std::vector<Point> p = coordinates(r, 2);
  EXPECT_EQ(p[0].y, 90.0f);
  EXPECT_EQ(p[1].y, 90.0f);

  // IIT 1 on the first card turns the second node too.
  deck = deck_text(2, {card(a, " 1 0"), card(b)});
  p = coordinates(run_deck(deck, false), 2);
  expect_near(p[0], {0, 2, 5}, "first node");
  expect_near(p[1], {0, 3, 6}, "second node");
}

TEST(CoordinateSystems, FirstCardWithoutIitTakesItFromTheNextLine) {
  // The first card ends after the temperature: IIT and IIP are the next card's first two
  // values (node number 1 and its first code), with the end-of-line warning for line 3.
  TestNode a, b;
  a.x = 2, a.y = 90, a.z = 5;
  b.node = 1;
  b.x = 4, b.y = 0, b.z = 7;
  std::string deck = deck_text(2, {card(a), card(b)});
  NodeRun r = run_deck(deck, false);
  ASSERT_EQ(r.outcome.status, 0) << r.outcome.out;
  std::string counted = nodal_console(2);
  EXPECT_EQ(r.nodal_output,
            "** Nodal data input ...\n"
            "\a** Warning, input line #3: Premature End Of Line\n" +
                counted.substr(counted.size() - 40));
  std::vector<Point> p = coordinates(r, 2);
  expect_near(p[0], {0, 2, 5}, "first node");
  expect_near(p[1], {4, 0, 7}, "second node");
}

// ---- node counts ----------------------------------------------------------------------------

TEST(NodeCounts, NoNodesStillReadsTheFirstCardForTheCoordinateSystem) {
  // The line after the master card is read for IIT and then left for the next phase.
  std::string deck = deck_text(0, {"0 0 0 0 0 0 0 0 0 0 0 0 0 0"});
  for (bool wide : {false, true}) {
    NodeRun r = run_deck(deck, wide);
    ASSERT_EQ(r.outcome.status, 0) << r.outcome.out;
    EXPECT_EQ(r.nodal_output, nodal_console(0));
    ExpectedFile f;
    put_header(f, wide, 0, Section{}, r.model);
    put_empty_loads(f, wide);
    EXPECT_TRUE(SameModel(f, r.model));
  }
}

TEST(NodeCounts, NoNodesAndNothingAfterTheMasterCardEndsTheRun) {
  NodeRun r = run_deck(deck_text(0, {}, false), false);
  EXPECT_EQ(r.outcome.status, 1);
  EXPECT_NE(r.outcome.out.find(" ### Input error at line #2: Premature End Of File\n"),
            std::string::npos)
      << r.outcome.out;
}

TEST(NodeCounts, RemainingLineFromTenNodesOn) {
  EXPECT_EQ(run_deck(deck_of(patterned_nodes(9)), false).nodal_output,
            "** Nodal data input ...\n" + std::string(39, ' ') + "\r");
  EXPECT_EQ(
      run_deck(deck_of(patterned_nodes(10)), false).nodal_output,
      "** Nodal data input ...\n   10 nodes remaining\r   10 \r" + std::string(39, ' ') + "\r");
}

TEST(NodeCounts, ErrorInACardQuotesItsLine) {
  std::vector<std::string> cards;
  for (const TestNode& n : patterned_nodes(3))
    cards.push_back(card(n, cards.empty() ? " 0 0" : ""));
  cards[2].replace(cards[2].find("1.5000"), 6, "1.5x");
  NodeRun r = run_deck(deck_text(3, cards), false);
  EXPECT_EQ(r.outcome.status, 1);
  EXPECT_NE(r.outcome.out.find(" ### Input error at line #5: Non-float value\n"), std::string::npos)
      << r.outcome.out;
}

}  // namespace
}  // namespace zemb::test
