// The material phase of one element group: its material and factor cards, the group header,
// the element factor record, the array headers and the arrays' contents.
#pragma once

#include <cstdint>

#include "pool/pool.h"

namespace zemb {

struct Run;
struct MatCards;

// A type's own part of the material phase, which the group phase takes from the type's row of
// its readers.
struct MaterialReaders {
  // Every card before the element cards; nullptr: the group writes no block at all.
  void (*read_cards)(MatCards& m) = nullptr;
  // The arrays' contents from what the material cards left; nullptr: the group has none.
  void (*write_arrays)(const MatCards& m) = nullptr;
};

// Reads every card of the group that comes before its element cards with the type's readers
// and writes the group block up to the element property records. nmat is the group's number of
// material sets; n1 and n2 are pool byte offsets (read as 16-bit unsigned: the pool is below 64 KB)
// of the per-material row counts and the value area. Leaves the weights and angles (awt) at the
// pool start and, for rigid elements, the link table (irig) at the pool start and the node numbers
// (ia2) at n1, for the element card reader.
void domat(Run& run, const MaterialReaders& readers, int16_t nmat, int16_t n1, int16_t n2);

// The weight density to store for a material card's weight density wt and mass density ro:
// one given by the card wins (with a warning when the two disagree), otherwise it follows
// from the mass density.
float wtms(Run& run, float wt, float ro, float grav);

// Fills the group's element factor record from the factor cards (five rows of four) and
// writes it.
void doelfac(Run& run, const float elfac[5][4]);

// Writes the group's array headers; ntemp is the count of its variable-length table.
void doarr(Run& run, int16_t nmat, uint16_t ntemp);

// Writes one array header in the run's width.
void do1arr(Run& run, int16_t nitems, int16_t nbytes);

}  // namespace zemb
