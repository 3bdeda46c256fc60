#include "zemb.h"

namespace zemb {

void dogroups(Run&) {}

}  // namespace zemb
