// The element card reader: one group's element cards to element property records.
#pragma once

#include <cstdint>

namespace zemb {

struct Run;

// Reads the group's nele element cards (the pool from byte n1 on is free for the batch) and
// writes their property records.
void doprop(Run& run, int32_t nele, int16_t n1);

// The 7-bit release mask of a beam end-release code.
int8_t endrel(int32_t ier);

}  // namespace zemb
