// The test of an element's node numbers against the deck's node count: every count of numbers a
// record checks, a bad number at every position, and the numbers at either edge of the range.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "groups/element_batch.h"

namespace zemb::test {
namespace {

struct RangeCase {
  const char* name;
  uint32_t nnodes;
  int32_t bad;  // a number outside 1 to nnodes
};

class NodeNumbersInRange : public testing::TestWithParam<RangeCase> {};

TEST_P(NodeNumbersInRange, OneBadNumberAnywhereIsFound) {
  const RangeCase& c = GetParam();
  // 1, nnodes and the numbers between are all good; counts of 2 to 20 cover both the vector
  // groups of four and the overlapping last group.
  for (int count : {2, 3, 4, 5, 7, 8, 9, 10, 12, 20}) {
    std::vector<int32_t> nodes(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
      nodes[static_cast<size_t>(k)] = k % 2 == 0 ? 1 : static_cast<int32_t>(c.nnodes);
    EXPECT_TRUE(node_numbers_in_range(nodes.data(), count, c.nnodes)) << count;
    for (int at = 0; at < count; ++at) {
      std::vector<int32_t> one_bad = nodes;
      one_bad[static_cast<size_t>(at)] = c.bad;
      EXPECT_FALSE(node_numbers_in_range(one_bad.data(), count, c.nnodes))
          << count << " numbers, bad at " << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NodeNumbersInRange,
    testing::Values(RangeCase{"zero", 1000, 0}, RangeCase{"negative", 1000, -1},
                    RangeCase{"one_past_the_last", 1000, 1001},
                    RangeCase{"most_negative", 1000, INT32_MIN},
                    RangeCase{"largest", 1000, INT32_MAX}, RangeCase{"one_node_and_two", 1, 2},
                    RangeCase{"past_a_count_above_2_31", 3000000000u, 0}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(NodeNumbersInRange, NoNodesMakesEveryNumberBad) {
  const int32_t nodes[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int count : {2, 4, 8, 10}) EXPECT_FALSE(node_numbers_in_range(nodes, count, 0)) << count;
}

}  // namespace
}  // namespace zemb::test
