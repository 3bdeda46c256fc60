// The fields of each element card in card order: kLong and kFloat where the record keeps the
// value, kCheckLong and kCheckFloat where the card's field is read and dropped. The cards of one
// line with a store for every kept field are whole descriptions (see card_fields.h), which both
// the fast path and the readers read; for the others, these are the fast path's fields, which
// must match the readers' way of reading the same card in the card functions, field for field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "groups/element_batch.h"
#include "input/card_fields.h"
#include "input/fastcard.h"

namespace zemb::element_fields {

using F = FastField;

// Beam: number, i, j, k, Matid, Areaid, four load case entries, the two end release codes, an
// integer, the offset flag; the offsets on a second line when the flag is 1.
inline constexpr std::array<F, 14> kBeam = {
    F::kCheckLong, F::kLong, F::kLong, F::kLong, F::kLong, F::kLong,      F::kLong,
    F::kLong,      F::kLong, F::kLong, F::kLong, F::kLong, F::kCheckLong, F::kLong};
inline constexpr std::array<F, 6> kBeamOffsets = {F::kFloat, F::kFloat, F::kFloat,
                                                  F::kFloat, F::kFloat, F::kFloat};

// Where a solid's node k (from 0) goes: its 32-bit fields n1, n2, ... follow one another in every
// solid's record (written as bytes: the record is packed).
template <class P, int k>
void node_store(P& p, FastValue v) {
  static_assert(sizeof(p.n1) == 4);
  std::memcpy(reinterpret_cast<unsigned char*>(&p) + offsetof(P, n1) + 4 * k, &v.i, 4);
}
// Where a solid's face load code k goes, narrowed to its 16 bits.
template <class P, int k>
void face_load_store(P& p, FastValue v) {
  p.Sload[k] = static_cast<int16_t>(v.i);
}

// Membrane and two-dimensional solid (the material angle Wang comes from the material).
namespace membrane_card {
using P = LONG_TY3_PROP;
inline constexpr CardDescription<P, 11> kMembraneCard{
    "membrane card",
    {{
        {FastField::kCheckFloat, "number"},
        {FastField::kLong, "i", [](P& p, FastValue v) { p.i = v.i; }},
        {FastField::kLong, "j", [](P& p, FastValue v) { p.j = v.i; }},
        {FastField::kLong, "k", [](P& p, FastValue v) { p.k = v.i; }},
        {FastField::kLong, "l", [](P& p, FastValue v) { p.l = v.i; }},
        {FastField::kLong, "Matid", [](P& p, FastValue v) { p.Matid = static_cast<int16_t>(v.i); }},
        {FastField::kFloat, "Tref", [](P& p, FastValue v) { p.Tref = v.f; }},
        {FastField::kFloat, "Presij", [](P& p, FastValue v) { p.Presij = v.f; }},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kFloat, "Thick", [](P& p, FastValue v) { p.Thick = v.f; }},
    }}};
}  // namespace membrane_card
using membrane_card::kMembraneCard;

// Brick: number, eight nodes, Iorder, Matid, a real, four face load codes, two reals, Tref.
namespace brick_card {
using P = LONG_TY5_PROP;
inline constexpr CardDescription<P, 19> kBrickCard{
    "brick card",
    {{
        {FastField::kCheckFloat, "number"},
        {FastField::kLong, "n1", node_store<P, 0>},
        {FastField::kLong, "n2", node_store<P, 1>},
        {FastField::kLong, "n3", node_store<P, 2>},
        {FastField::kLong, "n4", node_store<P, 3>},
        {FastField::kLong, "n5", node_store<P, 4>},
        {FastField::kLong, "n6", node_store<P, 5>},
        {FastField::kLong, "n7", node_store<P, 6>},
        {FastField::kLong, "n8", node_store<P, 7>},
        {FastField::kLong, "Iorder",
         [](P& p, FastValue v) { p.Iorder = static_cast<int16_t>(v.i); }},
        {FastField::kLong, "Matid", [](P& p, FastValue v) { p.Matid = static_cast<int16_t>(v.i); }},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kLong, "Sload[0]", face_load_store<P, 0>},
        {FastField::kLong, "Sload[1]", face_load_store<P, 1>},
        {FastField::kLong, "Sload[2]", face_load_store<P, 2>},
        {FastField::kLong, "Sload[3]", face_load_store<P, 3>},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kFloat, "Tref", [](P& p, FastValue v) { p.Tref = v.f; }},
    }}};
}  // namespace brick_card
using brick_card::kBrickCard;

// Tetrahedron: number, ten nodes, Iorder, Matid, a real, four face load codes, Tref.
namespace tetra_card {
using P = LONG_TY9_PROP;
inline constexpr CardDescription<P, 19> kTetraCard{
    "tetra card",
    {{
        {FastField::kCheckFloat, "number"},
        {FastField::kLong, "n1", node_store<P, 0>},
        {FastField::kLong, "n2", node_store<P, 1>},
        {FastField::kLong, "n3", node_store<P, 2>},
        {FastField::kLong, "n4", node_store<P, 3>},
        {FastField::kLong, "n5", node_store<P, 4>},
        {FastField::kLong, "n6", node_store<P, 5>},
        {FastField::kLong, "n7", node_store<P, 6>},
        {FastField::kLong, "n8", node_store<P, 7>},
        {FastField::kLong, "n9", node_store<P, 8>},
        {FastField::kLong, "n10", node_store<P, 9>},
        {FastField::kLong, "Iorder",
         [](P& p, FastValue v) { p.Iorder = static_cast<int16_t>(v.i); }},
        {FastField::kLong, "Matid", [](P& p, FastValue v) { p.Matid = static_cast<int16_t>(v.i); }},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kLong, "Sload[0]", face_load_store<P, 0>},
        {FastField::kLong, "Sload[1]", face_load_store<P, 1>},
        {FastField::kLong, "Sload[2]", face_load_store<P, 2>},
        {FastField::kLong, "Sload[3]", face_load_store<P, 3>},
        {FastField::kFloat, "Tref", [](P& p, FastValue v) { p.Tref = v.f; }},
    }}};
}  // namespace tetra_card
using tetra_card::kTetraCard;

// Plate and shell: number, i, j, k, l, o, Matid, a real, Thick, Press, TM, TG.
namespace plate_card {
using P = LONG_TY6_PROP;
inline constexpr CardDescription<P, 12> kPlateCard{
    "plate card",
    {{
        {FastField::kCheckFloat, "number"},
        {FastField::kLong, "i", [](P& p, FastValue v) { p.i = v.i; }},
        {FastField::kLong, "j", [](P& p, FastValue v) { p.j = v.i; }},
        {FastField::kLong, "k", [](P& p, FastValue v) { p.k = v.i; }},
        {FastField::kLong, "l", [](P& p, FastValue v) { p.l = v.i; }},
        {FastField::kLong, "o", [](P& p, FastValue v) { p.o = v.i; }},
        {FastField::kLong, "Matid", [](P& p, FastValue v) { p.Matid = static_cast<int16_t>(v.i); }},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kFloat, "Thick", [](P& p, FastValue v) { p.Thick = v.f; }},
        {FastField::kFloat, "Press", [](P& p, FastValue v) { p.Press = v.f; }},
        {FastField::kFloat, "TM", [](P& p, FastValue v) { p.TM = v.f; }},
        {FastField::kFloat, "TG", [](P& p, FastValue v) { p.TG = v.f; }},
    }}};
}  // namespace plate_card
using plate_card::kPlateCard;

// Composite: number, i, j, k, l, Lamno, Angle, Dtcur, Press, Tref, Ncode.
namespace composite_card {
using P = LONG_TY15_PROP;
inline constexpr CardDescription<P, 11> kCompositeCard{
    "composite card",
    {{
        {FastField::kCheckFloat, "number"},
        {FastField::kLong, "i", [](P& p, FastValue v) { p.i = v.i; }},
        {FastField::kLong, "j", [](P& p, FastValue v) { p.j = v.i; }},
        {FastField::kLong, "k", [](P& p, FastValue v) { p.k = v.i; }},
        {FastField::kLong, "l", [](P& p, FastValue v) { p.l = v.i; }},
        {FastField::kLong, "Lamno", [](P& p, FastValue v) { p.Lamno = v.i; }},
        {FastField::kFloat, "Angle", [](P& p, FastValue v) { p.Angle = v.f; }},
        {FastField::kFloat, "Dtcur", [](P& p, FastValue v) { p.Dtcur = v.f; }},
        {FastField::kFloat, "Press", [](P& p, FastValue v) { p.Press = v.f; }},
        {FastField::kFloat, "Tref", [](P& p, FastValue v) { p.Tref = v.f; }},
        {FastField::kLong, "Ncode", [](P& p, FastValue v) { p.Ncode = v.i; }},
    }}};
}  // namespace composite_card
using composite_card::kCompositeCard;

// Boundary element: its node np is read as an integer (unlike the other cards, its first field
// may not hold a decimal point), i, j, k, l, Tcode, Rcode, a real, SD, SR, Trace.
namespace boundary_card {
using P = LONG_TY7_PROP;
inline constexpr CardDescription<P, 11> kBoundaryCard{
    "boundary card",
    {{
        {FastField::kLong, "np", [](P& p, FastValue v) { p.np = v.i; }},
        {FastField::kLong, "i", [](P& p, FastValue v) { p.i = v.i; }},
        {FastField::kLong, "j", [](P& p, FastValue v) { p.j = v.i; }},
        {FastField::kLong, "k", [](P& p, FastValue v) { p.k = v.i; }},
        {FastField::kLong, "l", [](P& p, FastValue v) { p.l = v.i; }},
        {FastField::kLong, "Tcode", [](P& p, FastValue v) { p.Tcode = static_cast<int8_t>(v.i); }},
        {FastField::kLong, "Rcode", [](P& p, FastValue v) { p.Rcode = static_cast<int8_t>(v.i); }},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kFloat, "SD", [](P& p, FastValue v) { p.SD = v.f; }},
        {FastField::kFloat, "SR", [](P& p, FastValue v) { p.SR = v.f; }},
        {FastField::kFloat, "Trace", [](P& p, FastValue v) { p.Trace = v.f; }},
    }}};
}  // namespace boundary_card
using boundary_card::kBoundaryCard;

// Truss: number, i, j, Matid, Tref.
namespace truss_card {
using P = LONG_TY1_PROP;
inline constexpr CardDescription<P, 5> kTrussCard{
    "truss card",
    {{
        {FastField::kCheckFloat, "number"},
        {FastField::kLong, "i", [](P& p, FastValue v) { p.i = v.i; }},
        {FastField::kLong, "j", [](P& p, FastValue v) { p.j = v.i; }},
        {FastField::kLong, "Matid", [](P& p, FastValue v) { p.Matid = static_cast<int16_t>(v.i); }},
        {FastField::kFloat, "Tref", [](P& p, FastValue v) { p.Tref = v.f; }},
    }}};
}  // namespace truss_card
using truss_card::kTrussCard;

// Gap: number, i, j, Matid, a real, Icode (the stiffness Stiff comes from the material).
namespace gap_card {
using P = LONG_TY14_PROP;
inline constexpr CardDescription<P, 6> kGapCard{
    "gap card",
    {{
        {FastField::kCheckFloat, "number"},
        {FastField::kLong, "i", [](P& p, FastValue v) { p.i = v.i; }},
        {FastField::kLong, "j", [](P& p, FastValue v) { p.j = v.i; }},
        {FastField::kLong, "Matid", [](P& p, FastValue v) { p.Matid = static_cast<int16_t>(v.i); }},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kLong, "Icode", [](P& p, FastValue v) { p.Icode = static_cast<int16_t>(v.i); }},
    }}};
}  // namespace gap_card
using gap_card::kGapCard;

// Thermal boundary: its node np read as an integer, two reals, Temp, Trace.
namespace thermal_boundary_card {
using P = LONG_TY35_PROP;
inline constexpr CardDescription<P, 5> kThermalBoundaryCard{
    "thermal boundary card",
    {{
        {FastField::kLong, "np", [](P& p, FastValue v) { p.np = v.i; }},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kFloat, "Temp", [](P& p, FastValue v) { p.Temp = v.f; }},
        {FastField::kFloat, "Trace", [](P& p, FastValue v) { p.Trace = v.f; }},
    }}};
}  // namespace thermal_boundary_card
using thermal_boundary_card::kThermalBoundaryCard;

// Thermal planar: number, i, j, k, l, Matid, Tconv, Cconv, Trad, Crad, HTgen, BCface, a real,
// Thick.
namespace thermal_planar_card {
using P = LONG_TY40_PROP;
inline constexpr CardDescription<P, 14> kThermalPlanarCard{
    "thermal planar card",
    {{
        {FastField::kCheckFloat, "number"},
        {FastField::kLong, "i", [](P& p, FastValue v) { p.i = v.i; }},
        {FastField::kLong, "j", [](P& p, FastValue v) { p.j = v.i; }},
        {FastField::kLong, "k", [](P& p, FastValue v) { p.k = v.i; }},
        {FastField::kLong, "l", [](P& p, FastValue v) { p.l = v.i; }},
        {FastField::kLong, "Matid", [](P& p, FastValue v) { p.Matid = static_cast<int16_t>(v.i); }},
        {FastField::kFloat, "Tconv", [](P& p, FastValue v) { p.Tconv = v.f; }},
        {FastField::kFloat, "Cconv", [](P& p, FastValue v) { p.Cconv = v.f; }},
        {FastField::kFloat, "Trad", [](P& p, FastValue v) { p.Trad = v.f; }},
        {FastField::kFloat, "Crad", [](P& p, FastValue v) { p.Crad = v.f; }},
        {FastField::kFloat, "HTgen", [](P& p, FastValue v) { p.HTgen = v.f; }},
        {FastField::kLong, "BCface",
         [](P& p, FastValue v) { p.BCface = static_cast<int16_t>(v.i); }},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kFloat, "Thick", [](P& p, FastValue v) { p.Thick = v.f; }},
    }}};
}  // namespace thermal_planar_card
using thermal_planar_card::kThermalPlanarCard;

// The fast path's fields of the described cards.
inline constexpr auto kMembrane = card::fast_fields(kMembraneCard);
inline constexpr auto kBrick = card::fast_fields(kBrickCard);
inline constexpr auto kTetra = card::fast_fields(kTetraCard);
inline constexpr auto kPlate = card::fast_fields(kPlateCard);
inline constexpr auto kComposite = card::fast_fields(kCompositeCard);
inline constexpr auto kBoundary = card::fast_fields(kBoundaryCard);
inline constexpr auto kTruss = card::fast_fields(kTrussCard);
inline constexpr auto kGap = card::fast_fields(kGapCard);
inline constexpr auto kThermalBoundary = card::fast_fields(kThermalBoundaryCard);
inline constexpr auto kThermalPlanar = card::fast_fields(kThermalPlanarCard);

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

// Reads the cards of a group whose description is the whole of their reading, both ways; after,
// if given, completes each record from what the material phase left.
template <const auto& kCard, class L, class S, class After>
void described_cards(Run& run, int32_t nele, int64_t offset, void (*conv)(const L*, S*),
                     After after) {
  read_in_batches(
      run, nele, offset, conv,
      [&](L& p) {
        card::read_fields<kCard>(run, p);
        after(p);
      },
      [&](L& p) {
        if (!card::read_fast<kCard>(run, p)) return false;
        after(p);
        return true;
      });
}
template <const auto& kCard, class L, class S>
void described_cards(Run& run, int32_t nele, void (*conv)(const L*, S*)) {
  described_cards<kCard>(run, nele, 0, conv, [](L&) {});
}

}  // namespace zemb::element_fields
