// The pieces of the load phase shared by its two sources: the nodal load cards (doloads.cpp)
// and the records that close the model file (auxrec.cpp).
#pragma once

#include <cstdint>

#include "zemb.h"

namespace zemb {

// The axis code of a centrifugal card's key character (1 X, 2 Y, 3 Z, either case), or 0 when
// the key makes the card an ordinary load card.
int32_t centrifugal_axis(char key);

// The centrifugal record of a card about axis: its load case as read, the rotational speed
// and the point on the axis from its first four reals.
LONG_AUX_CENTRIF centrifugal_record(int32_t axis, int16_t lc, const float reals[6]);

// Writes the centrifugal record and notes it in the header's flaux.
void write_centrifugal(Run& run, const LONG_AUX_CENTRIF& rec);

// Reads the modal card (always fixed columns) and writes the modal record.
void write_modal(Run& run);

// Reads the reference point card into the header, or clears the point for NDYN 11, whose
// deck has no such card.
void read_reference_point(Run& run);

// The record of two 32-bit zeros that ends every model file.
void write_closing(Run& run);

}  // namespace zemb
