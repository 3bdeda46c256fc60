/*
 * Reports a failed table bounds check on stderr and aborts the process.
 */
#include "pool/pool.h"

#include <cstdio>
#include <cstdlib>

namespace zemb {

void pool_overrun(const char* what) {
  std::fprintf(stderr, "zemb: internal error: %s outside its bounds\n", what);
  std::abort();
}

}  // namespace zemb
