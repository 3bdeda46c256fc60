#include "zemb.h"

namespace zemb {

void donodes(Run&) {}

}  // namespace zemb
