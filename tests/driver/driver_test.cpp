#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/harness.h"

namespace zemb::test {
namespace {

TEST(Keycmp, PrefixMatchesIgnoringCase) {
  EXPECT_EQ(keycmp("/L", "/l"), 1);
  EXPECT_EQ(keycmp("/long", "/l"), 1);
  EXPECT_EQ(keycmp("/", "/l"), 0);
  EXPECT_EQ(keycmp("-sxyz", "-s"), 1);
}

}  // namespace
}  // namespace zemb::test

namespace zemb::test {
namespace {

// An allocator that has at most limit bytes in one block.
RunOptions pool_limited_to(size_t limit) {
  RunOptions o;
  o.console_lines = {""};
  o.tweak = [limit](Host& h) {
    h.alloc = [limit](size_t n) -> void* { return n <= limit ? std::malloc(n) : nullptr; };
  };
  return o;
}

TEST(Getmem, BisectsForTheLargestBlockAndLeavesRoomBesideIt) {
  // The search ends at 1860 paragraphs (29760 bytes), and 576 paragraphs are given back.
  Outcome r = run_zemb({}, pool_limited_to(30000));
  EXPECT_NE(r.out.find("** Memory Dynamically Allocated = 20544 bytes\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.status, 0);
}

TEST(Getmem, SmallBlockIsKeptWhole) {
  // 1000 bytes: 80 paragraphs fail, 40 succeed, and 40 apart is close enough to stop there.
  Outcome r = run_zemb({}, pool_limited_to(1000));
  EXPECT_NE(r.out.find("** Memory Dynamically Allocated = 640 bytes\n"), std::string::npos)
      << r.out;
}

TEST(Getmem, NoMemoryAtAllEndsTheRun) {
  Outcome r = run_zemb({}, pool_limited_to(0));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.find("** Memory Dynamically Allocated"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Program aborted due to error\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace zemb::test

namespace zemb::test {
namespace {

TEST(Cntdwn, EveryTenthCountOverwritesItsLine) {
  RunFixture fx("");
  fx.call([](zemb::Run& run) {
    for (int32_t i : {25, 20, 0, 9, -10, 2147483640, -2147483640}) cntdwn(run, i);
  });
  EXPECT_EQ(fx.out(), "   20 \r   0 \r   -10 \r   2147483640 \r   -2147483640 \r");
}

// A countdown line is made from the one before where the count is ten below it: every step
// down across a power of ten, from a number with nines, to zero and below, and a jump or a
// repeat in between.
TEST(Cntdwn, EachLineIsItsCountWhereTheLineBeforeWasTenMore) {
  std::vector<int32_t> counts;
  for (int32_t from : {1030, 120, 40, 100'020, 2'000'000'010}) {
    for (int32_t i = from; i >= from - 60 && i >= -30; i -= 10) counts.push_back(i);
  }
  for (int32_t i : {90, 90, 80, 1000, 990, 10, 0, -10, -20, 2147483640, 2147483630, -2147483640})
    counts.push_back(i);
  RunFixture fx("");
  std::string expected;
  fx.call([&](zemb::Run& run) {
    for (int32_t i : counts) {
      cntdwn(run, i);
      expected += "   " + std::to_string(i) + " \r";
    }
  });
  EXPECT_EQ(fx.out(), expected);
}

}  // namespace
}  // namespace zemb::test
