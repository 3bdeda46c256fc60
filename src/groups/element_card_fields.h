// The fields of each element card in card order, each card (or each line of a card of several)
// one description (see card_fields.h): kLong and kFloat where the value is kept, kCheckLong and
// kCheckFloat where the card's field is read and dropped. Both the fast path and the readers
// read the cards by them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "groups/element_batch.h"
#include "input/card_fields.h"
#include "input/fastcard.h"

namespace zemb {
int8_t endrel(int32_t ier);  // the release mask of a beam end's code (doprop.h)
}

namespace zemb::element_fields {

using F = FastField;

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

// Beam: number, i, j, k, Matid, Areaid, four load case entries, the two end release codes, an
// integer, the offset flag; the end offsets on a second line when the flag is 1.
namespace beam_card {
using P = LONG_TY2_PROP;
template <int k>
void load_case_store(P& p, FastValue v) {
  p.ilc[k] = static_cast<int16_t>(v.i);
}
inline constexpr CardDescription<P, 14> kBeamCard{
    "beam card",
    {{
        {FastField::kCheckLong, "number"},
        {FastField::kLong, "i", [](P& p, FastValue v) { p.i = v.i; }},
        {FastField::kLong, "j", [](P& p, FastValue v) { p.j = v.i; }},
        {FastField::kLong, "k", [](P& p, FastValue v) { p.k = v.i; }},
        {FastField::kLong, "Matid", [](P& p, FastValue v) { p.Matid = static_cast<int16_t>(v.i); }},
        {FastField::kLong, "Areaid",
         [](P& p, FastValue v) { p.Areaid = static_cast<int16_t>(v.i); }},
        {FastField::kLong, "ilc[0]", load_case_store<0>},
        {FastField::kLong, "ilc[1]", load_case_store<1>},
        {FastField::kLong, "ilc[2]", load_case_store<2>},
        {FastField::kLong, "ilc[3]", load_case_store<3>},
        {FastField::kLong, "irel", [](P& p, FastValue v) { p.irel = endrel(v.i); }},
        {FastField::kLong, "jrel", [](P& p, FastValue v) { p.jrel = endrel(v.i); }},
        {FastField::kCheckLong, "(integer)"},
        // Kept for the card itself: it says whether the offsets line follows.
        {FastField::kLong, "offset flag"},
    }}};
inline constexpr CardDescription<P, 6> kBeamOffsetsCard{
    "beam offsets card",
    {{
        {FastField::kFloat, "idptt.x", [](P& p, FastValue v) { p.idptt.x = v.f; }},
        {FastField::kFloat, "idptt.y", [](P& p, FastValue v) { p.idptt.y = v.f; }},
        {FastField::kFloat, "idptt.z", [](P& p, FastValue v) { p.idptt.z = v.f; }},
        {FastField::kFloat, "jdptt.x", [](P& p, FastValue v) { p.jdptt.x = v.f; }},
        {FastField::kFloat, "jdptt.y", [](P& p, FastValue v) { p.jdptt.y = v.f; }},
        {FastField::kFloat, "jdptt.z", [](P& p, FastValue v) { p.jdptt.z = v.f; }},
    }}};
// Only the offset flag 1, the first line's last field, announces the line of end offsets; any
// other flag leaves them zero.
inline bool has_offsets(const FastValue* first_line) {
  return first_line[kBeamCard.fields.size() - 1].i == 1;
}
}  // namespace beam_card
using beam_card::kBeamCard;
using beam_card::kBeamOffsetsCard;

// The thermal tetrahedron and brick, three lines each. The first, alike in both: three reals,
// Matid, Maxis, a real, RSint, Tint.
template <class P>
inline constexpr CardDescription<P, 8> kThermalSolidHeaderLine{
    "thermal solid card",
    {{
        {FastField::kCheckFloat, "(real)"},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kLong, "Matid", [](P& p, FastValue v) { p.Matid = static_cast<int16_t>(v.i); }},
        {FastField::kLong, "Maxis", [](P& p, FastValue v) { p.Maxis = static_cast<int16_t>(v.i); }},
        {FastField::kCheckFloat, "(real)"},
        {FastField::kLong, "RSint", [](P& p, FastValue v) { p.RSint = static_cast<int16_t>(v.i); }},
        {FastField::kLong, "Tint", [](P& p, FastValue v) { p.Tint = static_cast<int16_t>(v.i); }},
    }}};
// A line of N node numbers n1, n2, ...
inline constexpr const char* kNodeNames[] = {"n1", "n2", "n3", "n4", "n5",
                                             "n6", "n7", "n8", "n9", "n10"};
template <class P, size_t N>
inline constexpr CardDescription<P, N> kNodesLine = [] {
  static_assert(N <= std::size(kNodeNames));
  CardDescription<P, N> d{"nodes card", {}};
  [&]<size_t... k>(std::index_sequence<k...>) {
    ((d.fields[k] = {FastField::kLong, kNodeNames[k], node_store<P, static_cast<int>(k)>}), ...);
  }
  (std::make_index_sequence<N>{});
  return d;
}();

// The thermal tetrahedron's second line: the five faces' columns; its third: ten nodes.
namespace thermal_tetra_card {
using P = LONG_TY38_PROP;
template <int k>
void face_store(P& p, FastValue v) {
  p.BCface[k] = static_cast<int16_t>(v.i);
}
inline constexpr CardDescription<P, 5> kFacesLine{
    "thermal tetra faces card",
    {{
        {FastField::kLong, "BCface[0]", face_store<0>},
        {FastField::kLong, "BCface[1]", face_store<1>},
        {FastField::kLong, "BCface[2]", face_store<2>},
        {FastField::kLong, "BCface[3]", face_store<3>},
        {FastField::kLong, "BCface[4]", face_store<4>},
    }}};
}  // namespace thermal_tetra_card
// The thermal brick's second line: Tconv, Cconv, Trad, Crad, HTgen, BCface; its third: eight
// nodes.
namespace thermal_brick_card {
using P = LONG_TY39_PROP;
inline constexpr CardDescription<P, 6> kLoadsLine{
    "thermal brick loads card",
    {{
        {FastField::kFloat, "Tconv", [](P& p, FastValue v) { p.Tconv = v.f; }},
        {FastField::kFloat, "Cconv", [](P& p, FastValue v) { p.Cconv = v.f; }},
        {FastField::kFloat, "Trad", [](P& p, FastValue v) { p.Trad = v.f; }},
        {FastField::kFloat, "Crad", [](P& p, FastValue v) { p.Crad = v.f; }},
        {FastField::kFloat, "HTgen", [](P& p, FastValue v) { p.HTgen = v.f; }},
        {FastField::kLong, "BCface",
         [](P& p, FastValue v) { p.BCface = static_cast<int16_t>(v.i); }},
    }}};
}  // namespace thermal_brick_card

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
inline constexpr auto kBeam = card::fast_fields(kBeamCard);
inline constexpr auto kBeamOffsets = card::fast_fields(kBeamOffsetsCard);
inline constexpr auto kThermalSolidHeader =
    card::fast_fields(kThermalSolidHeaderLine<LONG_TY38_PROP>);
inline constexpr auto kThermalTetraFaces = card::fast_fields(thermal_tetra_card::kFacesLine);
inline constexpr auto kTenNodes = card::fast_fields(kNodesLine<LONG_TY38_PROP, 10>);
inline constexpr auto kThermalBrickLoads = card::fast_fields(thermal_brick_card::kLoadsLine);
inline constexpr auto kEightNodes = card::fast_fields(kNodesLine<LONG_TY39_PROP, 8>);
static_assert(card::fast_fields(kThermalSolidHeaderLine<LONG_TY39_PROP>) == kThermalSolidHeader);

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

// The same for a card of several lines, each its own description.
template <const auto& kFirst, const auto&... kMore, class L, class S>
void described_card_lines(Run& run, int32_t nele, void (*conv)(const L*, S*)) {
  read_in_batches(
      run, nele, 0, conv, [&](L& p) { card::read_lines<kFirst, kMore...>(run, p); },
      [&](L& p) { return card::read_fast_lines<kFirst, kMore...>(run, p); });
}

// The same for a card whose second line follows only where more_wanted(the first line's values)
// says so; each record starts zeroed, which the second line's places stay without it.
template <const auto& kFirst, const auto& kSecond, class L, class S, class MoreWanted>
void described_cards_maybe_longer(Run& run, int32_t nele, void (*conv)(const L*, S*),
                                  MoreWanted more_wanted) {
  read_in_batches(
      run, nele, 0, conv,
      [&](L& p) { card::read_maybe_longer<kFirst, kSecond>(run, p, more_wanted); },
      [&](L& p) { return card::read_fast_maybe_longer<kFirst, kSecond>(run, p, more_wanted); });
}

}  // namespace zemb::element_fields
