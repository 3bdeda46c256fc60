// The element card reader: one group's element cards to element property records.
#pragma once

#include <cstdint>

#include "groups/element_readers.h"

namespace zemb {

struct Run;

// Reads the group's nele element cards with its type's reader, which the group phase hands it
// (nullptr: the type has none), and writes their property records; the pool from byte n1 on is
// free for the batch.
void doprop(Run& run, ElementCardReader read_elements, int32_t nele, int16_t n1);

// The 7-bit release mask of a beam end-release code.
int8_t endrel(int32_t ier);

}  // namespace zemb
