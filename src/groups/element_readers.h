// What the group phase calls for each element type: the reader of its element cards, and the
// material phase's reader of the cards before them and writer of the group's arrays. A type's
// row of the element type table (elements/element_table.h) names its readers; the functions
// themselves are the phases' own, so only this room knows both.
#pragma once

#include <cstdint>

#include "elements/element_types.h"
#include "materials/domaters.h"

namespace zemb {

struct Run;

// Element cards to property records (the pool from byte n1 on is free).
using ElementCardReader = void (*)(Run& run, int32_t nele, uint16_t n1);

struct ElementReaders {
  Readers readers = Readers::kNone;
  ElementCardReader read_elements = nullptr;  // nullptr: the type has no element cards
  MaterialReaders materials = {};
};

// The readers of a type's cards.
const ElementReaders& readers_of(const ElementType& type);

}  // namespace zemb
