// The element card reader: hands a group's element cards to its type's reader and shows the
// progress.
#include "groups/doprop.h"

#include <string>

#include "check/check.h"
#include "check/deck_lines.h"
#include "elements/element_types.h"
#include "zemb.h"

namespace zemb {

void doprop(Run& run, ElementCardReader read_elements, int32_t nele, int16_t n1_arg) {
  // Pool offsets are 16-bit unsigned: a large rigid group's node table starts above 32767.
  const auto n1 = static_cast<uint16_t>(n1_arg);
  if (nele > 10) run.con.printf("   %ld elements remaining\r", static_cast<long>(nele));
  // 21-node bricks and stiffness matrices have no element cards here.
  if (read_elements) read_elements(run, nele, n1);
  group_done(run);
  // Blanks over the countdown, so the next line starts on a clean console line.
  run.con.put("                                       \r");
}

void report_node_numbers(Run& run, const int32_t* nodes, int count, const ElementPlace& place) {
  const ElementType* type = element_type(run.ghdr.type);
  for (int k = 0; k < count; ++k) {
    if (nodes[k] >= 1 && nodes[k] <= run.mhdr.nnodes) continue;
    report_at_value(run, Severity::kWarning, place.offset, place.line, type->facts.node_line,
                    type->facts.node_value + k,
                    "group " + std::to_string(run.diag.group) + ", element " +
                        std::to_string(place.element) + ": node " + std::to_string(nodes[k]) +
                        " is not a node of the deck (NUMNP " + std::to_string(run.mhdr.nnodes) +
                        ")");
  }
}

int8_t endrel(int32_t ier) {
  if (ier == 0) return 0;
  int mask = 0;
  int32_t k10 = 1000000;
  for (int p = 6; p >= 0; --p, k10 /= 10) {
    // At the millions the quotient takes in every higher digit, so a code of eight digits or
    // more releases nothing there.
    const int32_t ic = ier / k10;
    if (ic == 1) mask |= 1 << p;
    ier -= ic * k10;
  }
  return static_cast<int8_t>(mask);
}

}  // namespace zemb
