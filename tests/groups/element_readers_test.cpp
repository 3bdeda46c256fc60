// The readers the group phase calls for each element type agree with the type's row.
#include "groups/element_readers.h"

#include <gtest/gtest.h>

#include "elements/element_types.h"

namespace zemb::test {
namespace {

// The group phase sizes the block by narray and the material phase writes one header per
// listed array: the two must agree for every type that writes a block.
TEST(ElementReaders, ListOneArrayPerArrayHeaderWhereTheGroupWritesABlock) {
  for (const ElementType& t : element_types()) {
    if (!readers_of(t).materials.read_cards) continue;
    int listed = 0;
    for (const ArrayHeader& a : t.arrays) listed += a.count != Count::kNone;
    EXPECT_EQ(listed, t.narray) << "type " << t.code;
  }
}

}  // namespace
}  // namespace zemb::test
