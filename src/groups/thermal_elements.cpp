// Element cards of the thermal and electrostatic elements; each thermal type and its
// electrostatic twin share one card and one record.
#include "groups/element_batch.h"
#include "groups/element_cards.h"
#include "input/forstuff.h"
#include "zemb.h"

namespace zemb {

// The card starts with the node itself, read as an integer.
void thermal_boundary_cards(Run& run, int32_t nele) {
  read_in_batches(run, nele, 0, ty35prop_long2short, [&](LONG_TY35_PROP& p) {
    p.np = for_getlong(run);
    skip_float(run);
    skip_float(run);
    p.Temp = get_float(run);
    p.Trace = get_float(run);
  });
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

}  // namespace

// Three lines per element: header, boundary faces, nodes.
void thermal_tetra_cards(Run& run, int32_t nele) {
  read_in_batches(run, nele, 0, ty38prop_long2short, [&](LONG_TY38_PROP& p) {
    read_solid_header_line(run, p);
    for_newline(run);
    for (int k = 0; k < 5; ++k) p.BCface[k] = get_short(run);
    for_newline(run);
    read_node_numbers<10>(run, p);
  });
}

// Three lines per element: header, surface loads, nodes.
void thermal_brick_cards(Run& run, int32_t nele) {
  read_in_batches(run, nele, 0, ty39prop_long2short, [&](LONG_TY39_PROP& p) {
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
  });
}

void thermal_planar_cards(Run& run, int32_t nele) {
  read_in_batches(run, nele, 0, ty40prop_long2short, [&](LONG_TY40_PROP& p) {
    skip_float(run);
    p.i = for_getlong(run);
    p.j = for_getlong(run);
    p.k = for_getlong(run);
    p.l = for_getlong(run);
    p.Matid = get_short(run);
    p.Tconv = get_float(run);
    p.Cconv = get_float(run);
    p.Trad = get_float(run);
    p.Crad = get_float(run);
    p.HTgen = get_float(run);
    p.BCface = get_short(run);
    skip_float(run);
    p.Thick = get_float(run);
  });
}

}  // namespace zemb
