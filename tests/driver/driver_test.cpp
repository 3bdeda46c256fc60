#include <gtest/gtest.h>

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
