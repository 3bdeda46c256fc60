// Element cards of the planar, shell, solid and boundary elements.
#include <array>
#include <cstring>

#include "groups/element_batch.h"
#include "groups/element_cards.h"
#include "input/fastcard.h"
#include "input/forstuff.h"
#include "zemb.h"

namespace zemb {

// Membranes and two-dimensional solids: the material phase left two floats per material at the
// pool start (n1 bytes), the second of which is the material angle each element carries.
void membrane_cards(Run& run, int32_t nele, uint16_t n1) {
  const MaterialValues materials(run, n1, 2);
  read_in_batches(run, nele, n1, ty3prop_long2short, [&](LONG_TY3_PROP& p) {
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
  });
}

void brick_cards(Run& run, int32_t nele) {
  using F = FastField;
  static constexpr std::array<F, 19> kCard = {
      F::kCheckFloat, F::kLong, F::kLong,       F::kLong,       F::kLong,       F::kLong, F::kLong,
      F::kLong,       F::kLong, F::kLong,       F::kLong,       F::kCheckFloat, F::kLong, F::kLong,
      F::kLong,       F::kLong, F::kCheckFloat, F::kCheckFloat, F::kFloat};
  constexpr size_t kFields = kCard.size();
  const auto fast = [&](LONG_TY5_PROP& p) {
    FastValue v[kFields];
    if (!fast_card<kCard>(run, v)) return false;
    for (int k = 0; k < 8; ++k)
      std::memcpy(reinterpret_cast<char*>(&p) + offsetof(LONG_TY5_PROP, n1) + 4 * k, &v[1 + k].i,
                  4);
    p.Iorder = static_cast<int16_t>(v[9].i);
    p.Matid = static_cast<int16_t>(v[10].i);
    for (int k = 0; k < 4; ++k) p.Sload[k] = static_cast<int16_t>(v[12 + k].i);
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
  read_in_batches(run, nele, 0, ty9prop_long2short, [&](LONG_TY9_PROP& p) {
    skip_float(run);
    read_node_numbers<10>(run, p);
    p.Iorder = get_short(run);
    p.Matid = get_short(run);
    skip_float(run);
    for (int k = 0; k < 4; ++k) p.Sload[k] = get_short(run);
    p.Tref = get_float(run);
  });
}

void plate_cards(Run& run, int32_t nele) {
  read_in_batches(run, nele, 0, ty6prop_long2short, [&](LONG_TY6_PROP& p) {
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
  });
}

// Thin and thick sandwich composites share one card and one record.
void composite_cards(Run& run, int32_t nele) {
  read_in_batches(run, nele, 0, ty15prop_long2short, [&](LONG_TY15_PROP& p) {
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
  });
}

// The boundary card starts with its node, read as an integer: unlike the other cards, its
// first field may not hold a decimal point.
void boundary_cards(Run& run, int32_t nele) {
  read_in_batches(run, nele, 0, ty7prop_long2short, [&](LONG_TY7_PROP& p) {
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
  });
}

}  // namespace zemb
