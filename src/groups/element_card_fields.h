// The fields of each element card as its fast path reads them (see fast_card), one array a
// line, in card order: kLong and kFloat where the record keeps the value, kCheckLong and
// kCheckFloat where the card's field is read and dropped. Each must match the readers' way of
// reading the same card in the card functions, field for field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "input/fastcard.h"

namespace zemb::element_fields {

using F = FastField;

// Truss: number, i, j, Matid, Tref.
inline constexpr std::array<F, 5> kTruss = {F::kCheckFloat, F::kLong, F::kLong, F::kLong,
                                            F::kFloat};

// Beam: number, i, j, k, Matid, Areaid, four load case entries, the two end release codes, an
// integer, the offset flag; the offsets on a second line when the flag is 1.
inline constexpr std::array<F, 14> kBeam = {
    F::kCheckLong, F::kLong, F::kLong, F::kLong, F::kLong, F::kLong,      F::kLong,
    F::kLong,      F::kLong, F::kLong, F::kLong, F::kLong, F::kCheckLong, F::kLong};
inline constexpr std::array<F, 6> kBeamOffsets = {F::kFloat, F::kFloat, F::kFloat,
                                                  F::kFloat, F::kFloat, F::kFloat};

// Membrane and two-dimensional solid: number, i, j, k, l, Matid, Tref, Presij, two reals,
// Thick.
inline constexpr std::array<F, 11> kMembrane = {
    F::kCheckFloat, F::kLong,  F::kLong,       F::kLong,       F::kLong, F::kLong,
    F::kFloat,      F::kFloat, F::kCheckFloat, F::kCheckFloat, F::kFloat};

// Brick: number, eight nodes, Iorder, Matid, a real, four face load codes, two reals, Tref.
inline constexpr std::array<F, 19> kBrick = {
    F::kCheckFloat, F::kLong, F::kLong,       F::kLong,       F::kLong,       F::kLong, F::kLong,
    F::kLong,       F::kLong, F::kLong,       F::kLong,       F::kCheckFloat, F::kLong, F::kLong,
    F::kLong,       F::kLong, F::kCheckFloat, F::kCheckFloat, F::kFloat};

// Tetrahedron: number, ten nodes, Iorder, Matid, a real, four face load codes, Tref.
inline constexpr std::array<F, 19> kTetra = {
    F::kCheckFloat, F::kLong, F::kLong, F::kLong, F::kLong, F::kLong, F::kLong,
    F::kLong,       F::kLong, F::kLong, F::kLong, F::kLong, F::kLong, F::kCheckFloat,
    F::kLong,       F::kLong, F::kLong, F::kLong, F::kFloat};

// Plate and shell: number, i, j, k, l, o, Matid, a real, Thick, Press, TM, TG.
inline constexpr std::array<F, 12> kPlate = {F::kCheckFloat, F::kLong,  F::kLong,  F::kLong,
                                             F::kLong,       F::kLong,  F::kLong,  F::kCheckFloat,
                                             F::kFloat,      F::kFloat, F::kFloat, F::kFloat};

// Composite: number, i, j, k, l, Lamno, Angle, Dtcur, Press, Tref, Ncode.
inline constexpr std::array<F, 11> kComposite = {F::kCheckFloat, F::kLong,  F::kLong,  F::kLong,
                                                 F::kLong,       F::kLong,  F::kFloat, F::kFloat,
                                                 F::kFloat,      F::kFloat, F::kLong};

// Boundary element: np (an integer), i, j, k, l, Tcode, Rcode, a real, SD, SR, Trace.
inline constexpr std::array<F, 11> kBoundary = {F::kLong,  F::kLong,  F::kLong, F::kLong,
                                                F::kLong,  F::kLong,  F::kLong, F::kCheckFloat,
                                                F::kFloat, F::kFloat, F::kFloat};

// Gap: number, i, j, Matid, a real, Icode.
inline constexpr std::array<F, 6> kGap = {F::kCheckFloat, F::kLong,       F::kLong,
                                          F::kLong,       F::kCheckFloat, F::kLong};

// Thermal boundary: np (an integer), two reals, Temp, Trace.
inline constexpr std::array<F, 5> kThermalBoundary = {F::kLong, F::kCheckFloat, F::kCheckFloat,
                                                      F::kFloat, F::kFloat};

// The first line of a thermal tetrahedron or brick: three reals, Matid, Maxis, a real, RSint,
// Tint.
inline constexpr std::array<F, 8> kThermalSolidHeader = {
    F::kCheckFloat, F::kCheckFloat, F::kCheckFloat, F::kLong,
    F::kLong,       F::kCheckFloat, F::kLong,       F::kLong};
// The thermal tetrahedron's second line: the five faces' columns; its third: ten nodes.
inline constexpr std::array<F, 5> kThermalTetraFaces = {F::kLong, F::kLong, F::kLong, F::kLong,
                                                        F::kLong};
inline constexpr std::array<F, 10> kTenNodes = {F::kLong, F::kLong, F::kLong, F::kLong, F::kLong,
                                                F::kLong, F::kLong, F::kLong, F::kLong, F::kLong};
// The thermal brick's second line: Tconv, Cconv, Trad, Crad, HTgen, BCface; its third: eight
// nodes.
inline constexpr std::array<F, 6> kThermalBrickLoads = {F::kFloat, F::kFloat, F::kFloat,
                                                        F::kFloat, F::kFloat, F::kLong};
inline constexpr std::array<F, 8> kEightNodes = {F::kLong, F::kLong, F::kLong, F::kLong,
                                                 F::kLong, F::kLong, F::kLong, F::kLong};

// Thermal planar: number, i, j, k, l, Matid, Tconv, Cconv, Trad, Crad, HTgen, BCface, a real,
// Thick.
inline constexpr std::array<F, 14> kThermalPlanar = {
    F::kCheckFloat, F::kLong,  F::kLong,  F::kLong,  F::kLong, F::kLong,       F::kFloat,
    F::kFloat,      F::kFloat, F::kFloat, F::kFloat, F::kLong, F::kCheckFloat, F::kFloat};

// N node numbers from v into the element's 32-bit fields n1, n2, ..., which follow one another
// in every solid's record (written as bytes: the record is packed).
template <int N, class P>
void take_node_numbers(P& p, const FastValue* v) {
  static_assert(sizeof(p.n1) == 4 && N >= 1);
  auto* first = reinterpret_cast<unsigned char*>(&p) + offsetof(P, n1);
  for (int k = 0; k < N; ++k) std::memcpy(first + 4 * k, &v[k].i, 4);
}

// An integer field narrowed to the width of its record field, as get_short and get_char do.
inline int16_t short_of(const FastValue& v) {
  return static_cast<int16_t>(v.i);
}
inline int8_t char_of(const FastValue& v) {
  return static_cast<int8_t>(v.i);
}

}  // namespace zemb::element_fields
