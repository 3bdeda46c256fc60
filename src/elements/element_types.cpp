// Looking up the rows of the element type table (elements/element_table.h).
#include "elements/element_types.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "elements/element_table.h"

namespace zemb {

namespace {

using element_table::kElementTypes;

// Guards the binary search in element_type() at compile time; equal codes fail too, since a
// duplicate row could never be found.
constexpr bool ascending() {
  for (size_t k = 1; k < std::size(kElementTypes); ++k)
    if (kElementTypes[k - 1].code >= kElementTypes[k].code) return false;
  return true;
}
static_assert(ascending(), "element_type() relies on the rows being sorted by code");

}  // namespace

const char* ElementType::name(int32_t variant) const {
  if (!names[1]) return names[0];
  // A type with two names passes this test for variant 2 and returns the null in its third slot.
  if (variant < 0 || variant >= static_cast<int32_t>(names.size())) return nullptr;
  return names[static_cast<size_t>(variant)];
}

const ElementType* element_type(int64_t code) {
  const auto* row = std::lower_bound(std::begin(kElementTypes), std::end(kElementTypes), code,
                                     [](const ElementType& t, int64_t c) { return t.code < c; });
  // Code 11 lands on the row of 12 and fails the comparison; 51 lands on the end, which must be
  // tested before the row is read.
  return row != std::end(kElementTypes) && row->code == code ? row : nullptr;
}

std::span<const ElementType> element_types() {
  return kElementTypes;
}

}  // namespace zemb
