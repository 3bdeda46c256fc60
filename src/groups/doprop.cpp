#include "groups/doprop.h"

#include "zemb.h"

namespace zemb {

void doprop(Run&, int32_t, int16_t) {}

int8_t endrel(int32_t) {
  return 0;
}

}  // namespace zemb
