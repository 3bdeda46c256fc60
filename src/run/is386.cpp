#include "zemb.h"

namespace zemb {

// Every processor this builds for is a 32-bit one or later.
int16_t is386() {
  return 1;
}

}  // namespace zemb
