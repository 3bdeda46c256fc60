// Element cards of the planar, shell, solid and boundary elements.
#include <array>
#include <cstring>

#include "groups/element_batch.h"
#include "groups/element_card_fields.h"
#include "groups/element_cards.h"
#include "input/fastcard.h"
#include "input/forstuff.h"
#include "materials/pool_layout.h"
#include "zemb.h"

namespace zemb {

namespace ef = element_fields;

// Membranes and two-dimensional solids: the material phase left two floats per material at the
// pool start (n1 bytes), the second of which is the material angle each element carries.
void membrane_cards(Run& run, int32_t nele, uint16_t n1) {
  const MaterialValues materials(run, n1, 2);
  const auto fast = [&](LONG_TY3_PROP& p) {
    FastValue v[ef::kMembrane.size()];
    if (!fast_card<ef::kMembrane>(run, v)) return false;
    p.i = v[1].i;
    p.j = v[2].i;
    p.k = v[3].i;
    p.l = v[4].i;
    p.Matid = ef::short_of(v[5]);
    p.Tref = v[6].f;
    p.Presij = v[7].f;
    p.Thick = v[10].f;
    p.Wang = materials.value(p.Matid, 1);
    return true;
  };
  read_in_batches(
      run, nele, n1, ty3prop_long2short,
      [&](LONG_TY3_PROP& p) {
        skip_float(run);
        p.i = for_getlong(run);
        p.j = for_getlong(run);
        p.k = for_getlong(run);
        p.l = for_getlong(run);
        p.Matid = get_short(run);
        p.Tref = get_float(run);
        p.Presij = get_float(run);
        skip_float(run);
        skip_float(run);
        p.Thick = get_float(run);
        p.Wang = materials.value(p.Matid, 1);
      },
      fast);
}

void brick_cards(Run& run, int32_t nele) {
  const auto fast = [&](LONG_TY5_PROP& p) {
    FastValue v[ef::kBrick.size()];
    if (!fast_card<ef::kBrick>(run, v)) return false;
    ef::take_node_numbers<8>(p, v + 1);
    p.Iorder = ef::short_of(v[9]);
    p.Matid = ef::short_of(v[10]);
    for (int k = 0; k < 4; ++k) p.Sload[k] = ef::short_of(v[12 + k]);
    p.Tref = v[18].f;
    return true;
  };
  read_in_batches(
      run, nele, 0, ty5prop_long2short,
      [&](LONG_TY5_PROP& p) {
        skip_float(run);
        read_node_numbers<8>(run, p);
        p.Iorder = get_short(run);
        p.Matid = get_short(run);
        skip_float(run);
        for (int k = 0; k < 4; ++k) p.Sload[k] = get_short(run);
        skip_float(run);
        skip_float(run);
        p.Tref = get_float(run);
      },
      fast);
}

void tetra_cards(Run& run, int32_t nele) {
  const auto fast = [&](LONG_TY9_PROP& p) {
    FastValue v[ef::kTetra.size()];
    if (!fast_card<ef::kTetra>(run, v)) return false;
    ef::take_node_numbers<10>(p, v + 1);
    p.Iorder = ef::short_of(v[11]);
    p.Matid = ef::short_of(v[12]);
    for (int k = 0; k < 4; ++k) p.Sload[k] = ef::short_of(v[14 + k]);
    p.Tref = v[18].f;
    return true;
  };
  read_in_batches(
      run, nele, 0, ty9prop_long2short,
      [&](LONG_TY9_PROP& p) {
        skip_float(run);
        read_node_numbers<10>(run, p);
        p.Iorder = get_short(run);
        p.Matid = get_short(run);
        skip_float(run);
        for (int k = 0; k < 4; ++k) p.Sload[k] = get_short(run);
        p.Tref = get_float(run);
      },
      fast);
}

void plate_cards(Run& run, int32_t nele) {
  const auto fast = [&](LONG_TY6_PROP& p) {
    FastValue v[ef::kPlate.size()];
    if (!fast_card<ef::kPlate>(run, v)) return false;
    p.i = v[1].i;
    p.j = v[2].i;
    p.k = v[3].i;
    p.l = v[4].i;
    p.o = v[5].i;
    p.Matid = ef::short_of(v[6]);
    p.Thick = v[8].f;
    p.Press = v[9].f;
    p.TM = v[10].f;
    p.TG = v[11].f;
    return true;
  };
  read_in_batches(
      run, nele, 0, ty6prop_long2short,
      [&](LONG_TY6_PROP& p) {
        skip_float(run);
        p.i = for_getlong(run);
        p.j = for_getlong(run);
        p.k = for_getlong(run);
        p.l = for_getlong(run);
        p.o = for_getlong(run);
        p.Matid = get_short(run);
        skip_float(run);
        p.Thick = get_float(run);
        p.Press = get_float(run);
        p.TM = get_float(run);
        p.TG = get_float(run);
      },
      fast);
}

// Thin and thick sandwich composites share one card and one record.
void composite_cards(Run& run, int32_t nele) {
  const auto fast = [&](LONG_TY15_PROP& p) {
    FastValue v[ef::kComposite.size()];
    if (!fast_card<ef::kComposite>(run, v)) return false;
    p.i = v[1].i;
    p.j = v[2].i;
    p.k = v[3].i;
    p.l = v[4].i;
    p.Lamno = v[5].i;
    p.Angle = v[6].f;
    p.Dtcur = v[7].f;
    p.Press = v[8].f;
    p.Tref = v[9].f;
    p.Ncode = v[10].i;
    return true;
  };
  read_in_batches(
      run, nele, 0, ty15prop_long2short,
      [&](LONG_TY15_PROP& p) {
        skip_float(run);
        p.i = for_getlong(run);
        p.j = for_getlong(run);
        p.k = for_getlong(run);
        p.l = for_getlong(run);
        p.Lamno = for_getlong(run);
        p.Angle = get_float(run);
        p.Dtcur = get_float(run);
        p.Press = get_float(run);
        p.Tref = get_float(run);
        p.Ncode = for_getlong(run);
      },
      fast);
}

// The boundary card starts with its node, read as an integer: unlike the other cards, its
// first field may not hold a decimal point.
void boundary_cards(Run& run, int32_t nele) {
  const auto fast = [&](LONG_TY7_PROP& p) {
    FastValue v[ef::kBoundary.size()];
    if (!fast_card<ef::kBoundary>(run, v)) return false;
    p.np = v[0].i;
    p.i = v[1].i;
    p.j = v[2].i;
    p.k = v[3].i;
    p.l = v[4].i;
    p.Tcode = ef::char_of(v[5]);
    p.Rcode = ef::char_of(v[6]);
    p.SD = v[8].f;
    p.SR = v[9].f;
    p.Trace = v[10].f;
    return true;
  };
  read_in_batches(
      run, nele, 0, ty7prop_long2short,
      [&](LONG_TY7_PROP& p) {
        p.np = for_getlong(run);
        p.i = for_getlong(run);
        p.j = for_getlong(run);
        p.k = for_getlong(run);
        p.l = for_getlong(run);
        p.Tcode = get_char(run);
        p.Rcode = get_char(run);
        skip_float(run);
        p.SD = get_float(run);
        p.SR = get_float(run);
        p.Trace = get_float(run);
      },
      fast);
}

}  // namespace zemb
