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
  ef::described_cards<ef::kMembraneCard>(run, nele, n1, ty3prop_long2short, [&](LONG_TY3_PROP& p) {
    p.Wang = materials.value(p.Matid, 1);
  });
}

void brick_cards(Run& run, int32_t nele) {
  ef::described_cards<ef::kBrickCard>(run, nele, ty5prop_long2short);
}

void tetra_cards(Run& run, int32_t nele) {
  ef::described_cards<ef::kTetraCard>(run, nele, ty9prop_long2short);
}

void plate_cards(Run& run, int32_t nele) {
  ef::described_cards<ef::kPlateCard>(run, nele, ty6prop_long2short);
}

// Thin and thick sandwich composites share one card and one record.
void composite_cards(Run& run, int32_t nele) {
  ef::described_cards<ef::kCompositeCard>(run, nele, ty15prop_long2short);
}

void boundary_cards(Run& run, int32_t nele) {
  ef::described_cards<ef::kBoundaryCard>(run, nele, ty7prop_long2short);
}

}  // namespace zemb
