// Element cards of the thermal and electrostatic elements; each thermal type and its
// electrostatic twin share one card and one record.
#include "groups/element_batch.h"
#include "groups/element_card_fields.h"
#include "groups/element_cards.h"
#include "input/fastcard.h"
#include "input/forstuff.h"
#include "zemb.h"

namespace zemb {

namespace ef = element_fields;

// The card starts with the node itself, read as an integer.
void thermal_boundary_cards(Run& run, int32_t nele) {
  ef::described_cards<ef::kThermalBoundaryCard>(run, nele, ty35prop_long2short);
}

namespace {

// The first line of a tetrahedron or brick: material and integration data. Fields behind them
// are dropped, since the next line is fetched afresh.
template <class L>
void read_solid_header_line(Run& run, L& p) {
  skip_float(run);
  skip_float(run);
  skip_float(run);
  p.Matid = get_short(run);
  p.Maxis = get_short(run);
  skip_float(run);
  p.RSint = get_short(run);
  p.Tint = get_short(run);
}

// The same line as the fast path read it.
template <class L>
void take_solid_header_line(L& p, const FastValue* v) {
  p.Matid = ef::short_of(v[3]);
  p.Maxis = ef::short_of(v[4]);
  p.RSint = ef::short_of(v[6]);
  p.Tint = ef::short_of(v[7]);
}

constexpr size_t kHeader = ef::kThermalSolidHeader.size();

}  // namespace

// Three lines per element: header, boundary faces, nodes.
void thermal_tetra_cards(Run& run, int32_t nele) {
  const auto fast = [&](LONG_TY38_PROP& p) {
    constexpr size_t kFaces = ef::kThermalTetraFaces.size();
    FastValue v[kHeader + kFaces + ef::kTenNodes.size()];
    if (!fast_card<ef::kThermalSolidHeader, ef::kThermalTetraFaces, ef::kTenNodes>(run, v))
      return false;
    take_solid_header_line(p, v);
    for (size_t k = 0; k < kFaces; ++k) p.BCface[k] = ef::short_of(v[kHeader + k]);
    ef::take_node_numbers<10>(p, v + kHeader + kFaces);
    return true;
  };
  read_in_batches(
      run, nele, 0, ty38prop_long2short,
      [&](LONG_TY38_PROP& p) {
        read_solid_header_line(run, p);
        for_newline(run);
        for (int k = 0; k < 5; ++k) p.BCface[k] = get_short(run);
        for_newline(run);
        read_node_numbers<10>(run, p);
      },
      fast);
}

// Three lines per element: header, surface loads, nodes.
void thermal_brick_cards(Run& run, int32_t nele) {
  const auto fast = [&](LONG_TY39_PROP& p) {
    FastValue v[kHeader + ef::kThermalBrickLoads.size() + ef::kEightNodes.size()];
    if (!fast_card<ef::kThermalSolidHeader, ef::kThermalBrickLoads, ef::kEightNodes>(run, v))
      return false;
    take_solid_header_line(p, v);
    const FastValue* loads = v + kHeader;
    p.Tconv = loads[0].f;
    p.Cconv = loads[1].f;
    p.Trad = loads[2].f;
    p.Crad = loads[3].f;
    p.HTgen = loads[4].f;
    p.BCface = ef::short_of(loads[5]);
    ef::take_node_numbers<8>(p, v + kHeader + ef::kThermalBrickLoads.size());
    return true;
  };
  read_in_batches(
      run, nele, 0, ty39prop_long2short,
      [&](LONG_TY39_PROP& p) {
        read_solid_header_line(run, p);
        for_newline(run);
        p.Tconv = get_float(run);
        p.Cconv = get_float(run);
        p.Trad = get_float(run);
        p.Crad = get_float(run);
        p.HTgen = get_float(run);
        p.BCface = get_short(run);
        for_newline(run);
        read_node_numbers<8>(run, p);
      },
      fast);
}

void thermal_planar_cards(Run& run, int32_t nele) {
  ef::described_cards<ef::kThermalPlanarCard>(run, nele, ty40prop_long2short);
}

}  // namespace zemb
