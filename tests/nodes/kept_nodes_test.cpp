// Decks with more nodes than one pass can gather: the node pass takes the records of the leading
// plain cards from the separate special-node pass instead of reading those cards again. Every
// such deck must give exactly what reading every card again gives: console, standard error,
// status and model file, in either record width, wherever the first card that the fast path
// declines stands.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/harness.h"

namespace zemb::test {
namespace {

// 1500 nodes overflow the single pass of the full pool (1141); with the small pool below the
// node pass also takes several batches.
constexpr int kNodes = 1500;

std::string nodal_card(int k) {
  char text[160];
  // Codes 0 to 3 in turn: some nodes make special-node records, some degrees of freedom stay 0.
  std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %.4f %.4f %.4f 0 %.1f", k + 1, k % 4,
                (k / 4) % 4, 1, k % 2, 0, (k / 7) % 3, 0.0125 * (k % 37), 1.5 + 0.25 * (k % 11),
                -0.5 * (k % 5), 20.0 + k % 3);
  return text;
}

struct KeptCase {
  const char* name = "";
  int iit = 0;
  int odd_card = -1;        // the card written oddly, -1 for none
  std::string odd_text{};   // what that card is then
  bool small_pool = false;  // a pool that needs several node batches
  bool crlf = false;
  bool no_iit_fields = false;  // the first card ends at its temperature
  int64_t readable = -1;       // kept records that can be read back
  int trailing_lines = 0;      // lines after the end of the deck, which are never read
};

void PrintTo(const KeptCase& c, std::ostream* os) {
  *os << c.name;
}

std::string deck_of(const KeptCase& c) {
  const std::string eol = c.crlf ? "\r\n" : "\n";
  char master[32];
  std::snprintf(master, sizeof master, "%5d%5d%5d", kNodes, 0, 1);
  std::string deck = "KEPT NODES" + eol + master + eol;
  for (int k = 0; k < kNodes; ++k) {
    std::string line = k == c.odd_card ? c.odd_text : nodal_card(k);
    if (k == 0 && !c.no_iit_fields) line += " " + std::to_string(c.iit) + " 0";
    deck += line + eol;
  }
  deck += "    0" + eol + eol + eol;
  for (int k = 0; k < c.trailing_lines; ++k) deck += "0 0 0 0 0 0 0 0 0 0 0 0" + eol;
  return deck;
}

struct Result {
  Outcome outcome;
  std::string model;
};

Result translate(const TempDir& dir, const KeptCase& c, bool wide, bool reread) {
  const std::string path = dir.write("kept.dat", deck_of(c));
  RunOptions options;
  options.tweak = [&](Host& h) {
    h.reread_nodal_cards = reread;
    h.kept_nodes_readable = c.readable;
    if (c.small_pool) h.alloc = [](size_t n) { return n > 40000 ? nullptr : std::malloc(n); };
  };
  std::vector<std::string> args;
  if (wide) args.push_back("/l");
  args.push_back(path);
  Result r{run_zemb(args, options), ""};
  r.model = read_file(dir.file("kept.lst"));
  return r;
}

// The first byte where two model files differ, for the message.
std::string first_difference(const std::string& a, const std::string& b) {
  size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
         ", first difference at byte " + std::to_string(k);
}

class KeptNodes : public testing::TestWithParam<std::tuple<KeptCase, bool>> {};

TEST_P(KeptNodes, GiveWhatReadingEveryCardAgainGives) {
  const auto& [c, wide] = GetParam();
  TempDir dir;
  const Result kept = translate(dir, c, wide, false);
  const Result reread = translate(dir, c, wide, true);
  EXPECT_EQ(kept.outcome.status, reread.outcome.status);
  EXPECT_EQ(kept.outcome.out, reread.outcome.out);
  EXPECT_EQ(kept.outcome.err, reread.outcome.err);
  EXPECT_TRUE(kept.model == reread.model) << first_difference(kept.model, reread.model);
  EXPECT_FALSE(kept.model.empty());
}

// A card continued on the next line, or with a value only the readers convert, is one that the
// fast path declines: the records kept end before it.
const std::string kContinued = "701 1 0 1 0 1 0 1.0000 2.0000\n3.0000 0 20.0";
const std::string kLongReal = "901 0 0 1 0 0 0 1.0000 2.0000 3.0000 0 20.000000000000000000001";

INSTANTIATE_TEST_SUITE_P(
    Decks, KeptNodes,
    testing::Combine(
        testing::Values(
            KeptCase{.name = "all_plain"}, KeptCase{.name = "cylindrical", .iit = 1},
            KeptCase{.name = "spherical", .iit = 2},
            KeptCase{.name = "continued_card", .odd_card = 700, .odd_text = kContinued},
            KeptCase{.name = "value_for_the_readers", .odd_card = 900, .odd_text = kLongReal},
            KeptCase{.name = "first_card_declined",
                     .odd_card = 0,
                     .odd_text = "1 0 0 1 0 0 0 1.0 2.0 3.0 0 2.0e+00001"},
            KeptCase{.name = "last_card_declined",
                     .odd_card = kNodes - 1,
                     .odd_text = "1500 0 0 1 0 0 0 1.0 2.0 3.0 0 20.000000000000000000001"},
            KeptCase{.name = "small_pool_declined_in_a_later_batch",
                     .odd_card = 1300,
                     .odd_text = kContinued,
                     .small_pool = true},
            KeptCase{.name = "small_pool_all_plain", .iit = 1, .small_pool = true},
            // Far enough from the end of the deck that the last card takes the fast path too.
            KeptCase{.name = "every_card_kept", .trailing_lines = 40},
            KeptCase{.name = "every_card_kept_unreadable_at_the_last",
                     .readable = kNodes - 1,
                     .trailing_lines = 40},
            KeptCase{.name = "cr_lf", .odd_card = 700, .odd_text = kContinued, .crlf = true},
            KeptCase{.name = "first_card_without_iit", .no_iit_fields = true},
            KeptCase{.name = "kept_records_unreadable_halfway", .readable = 800},
            KeptCase{.name = "kept_records_unreadable_at_once",
                     .odd_card = 700,
                     .odd_text = kContinued,
                     .small_pool = true,
                     .readable = 0}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<KeptCase, bool>>& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_long" : "_short");
    });

}  // namespace
}  // namespace zemb::test
