#include "zemb.h"

namespace zemb {

void doloads(Run& run) {
  run.fpin.close();
}

}  // namespace zemb
