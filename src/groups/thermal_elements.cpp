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

// Three lines per element: header, boundary faces, nodes.
void thermal_tetra_cards(Run& run, int32_t nele) {
  ef::described_card_lines<ef::kThermalSolidHeaderLine<LONG_TY38_PROP>,
                           ef::thermal_tetra_card::kFacesLine, ef::kNodesLine<LONG_TY38_PROP, 10>>(
      run, nele, ty38prop_long2short);
}

// Three lines per element: header, surface loads, nodes.
void thermal_brick_cards(Run& run, int32_t nele) {
  ef::described_card_lines<ef::kThermalSolidHeaderLine<LONG_TY39_PROP>,
                           ef::thermal_brick_card::kLoadsLine, ef::kNodesLine<LONG_TY39_PROP, 8>>(
      run, nele, ty39prop_long2short);
}

void thermal_planar_cards(Run& run, int32_t nele) {
  ef::described_cards<ef::kThermalPlanarCard>(run, nele, ty40prop_long2short);
}

}  // namespace zemb
