// The element cards of each family of element types, read by doprop's dispatcher.
#pragma once

#include <cstdint>

namespace zemb {

struct Run;

// Line elements.
void truss_cards(Run& run, int32_t nele);
void beam_cards(Run& run, int32_t nele);
void pipe_cards(Run& run, int32_t nele);
void rigid_records(Run& run, int32_t nele, int16_t n1);
void gap_cards(Run& run, int32_t nele, int16_t n1);

// Planar, shell, solid and boundary elements.
void membrane_cards(Run& run, int32_t nele, int16_t n1);  // membranes and 2-D solids
void brick_cards(Run& run, int32_t nele);
void tetra_cards(Run& run, int32_t nele);
void plate_cards(Run& run, int32_t nele);
void composite_cards(Run& run, int32_t nele);
void boundary_cards(Run& run, int32_t nele);

// Thermal and electrostatic elements (each thermal type shares its cards with its twin).
void thermal_boundary_cards(Run& run, int32_t nele);
void thermal_tetra_cards(Run& run, int32_t nele);
void thermal_brick_cards(Run& run, int32_t nele);
void thermal_planar_cards(Run& run, int32_t nele);

}  // namespace zemb
