// What the model sink asks of the run when the model file does not take a write: it ends.
#include "zemb.h"

namespace zemb {

void Run::model_not_written() {
  con.put("\a\a   Cannot write output file\n");
  fail(*this);
}

}  // namespace zemb
