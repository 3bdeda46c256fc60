// The element type table's rows agree with themselves where the phases rely on it.
#include <gtest/gtest.h>

#include "elements/element_types.h"

namespace zemb::test {
namespace {

// Only the variant types choose their name by npar[4]; every other type has one name for
// every value of it.
TEST(ElementTable, NamesAVariantOnlyWhereTheTypeHasVariants) {
  for (const ElementType& t : element_types()) {
    ASSERT_NE(t.name(0), nullptr) << "type " << t.code;
    if (t.family) {
      EXPECT_EQ(t.name(3), nullptr) << "type " << t.code;
      EXPECT_EQ(t.name(-1), nullptr) << "type " << t.code;
    } else {
      EXPECT_STREQ(t.name(7), t.name(0)) << "type " << t.code;
    }
  }
}

TEST(ElementTable, KnowsNoCodeOutsideIt) {
  for (int64_t code : {-1, 0, 11, 17, 34, 36, 37, 41, 44, 46, 47, 51, 65536 + 1})
    EXPECT_EQ(element_type(code), nullptr) << code;
  EXPECT_EQ(element_type(49)->code, 49);
}

}  // namespace
}  // namespace zemb::test
