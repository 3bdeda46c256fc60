// What the material phase leaves at the start of the working pool for the element card reader:
// the values kept per material, and for rigid elements the link table and the node list. Both
// phases lay these tables out from here, so that they agree on where each one lies.
#pragma once

#include <cstdint>

#include "pool/pool.h"
#include "zemb.h"

namespace zemb {

// The values kept per material (awt), from the pool start.
inline PoolTable<float> kept_values_table(Run& run, uint64_t floats) {
  return pool_table<float>(run, 0, floats);
}

// One or more floats per material card at the pool start (`per` of them, in card order); the
// table is n1 bytes long, so the group has n1 / (4 * per) material cards.
class MaterialValues {
 public:
  MaterialValues(Run& run, uint16_t n1, int per) : per_(per) {
    const int64_t floats = n1 / 4;
    nmat_ = floats / per;
    table_ = kept_values_table(run, static_cast<uint64_t>(floats));
  }

  // Value `which` (0-based) of material matid (1-based, as on the element card); 0.0 for a
  // material number that names no card, rather than whatever lies beside the table.
  float value(int64_t matid, int which) const {
    if (matid < 1 || matid > nmat_) return 0.0f;
    return table_.get(static_cast<size_t>((matid - 1) * per_ + which));
  }

 private:
  int per_;
  int64_t nmat_ = 0;
  PoolTable<float> table_;
};

// Rigid elements: at the pool start two 16-bit entries per element, its link count and its node
// count (irig); their node numbers follow one another from byte n1 (ia2).
inline PoolTable<int16_t> rigid_link_table(Run& run, uint64_t nele) {
  return pool_table<int16_t>(run, 0, 2 * nele);
}

}  // namespace zemb
