// The element card reader: dispatches a group's element cards by type and shows the progress.
#include "groups/doprop.h"

#include "groups/element_cards.h"
#include "zemb.h"

namespace zemb {

void doprop(Run& run, int32_t nele, int16_t n1) {
  if (nele > 10) run.con.printf("   %ld elements remaining\r", static_cast<long>(nele));
  switch (run.ghdr.type) {
    case 1:
      truss_cards(run, nele);
      break;
    case 2:
      beam_cards(run, nele);
      break;
    case 3:
    case 4:
      membrane_cards(run, nele, n1);
      break;
    case 5:
      brick_cards(run, nele);
      break;
    case 6:
      plate_cards(run, nele);
      break;
    case 7:
      boundary_cards(run, nele);
      break;
    case 9:
      tetra_cards(run, nele);
      break;
    case 12:
      pipe_cards(run, nele);
      break;
    case 13:
      rigid_records(run, nele, n1);
      break;
    case 14:
      gap_cards(run, nele, n1);
      break;
    case 15:
    case 16:
      composite_cards(run, nele);
      break;
    case 35:
    case 45:
      thermal_boundary_cards(run, nele);
      break;
    case 38:
    case 48:
      thermal_tetra_cards(run, nele);
      break;
    case 39:
    case 49:
      thermal_brick_cards(run, nele);
      break;
    case 40:
    case 50:
      thermal_planar_cards(run, nele);
      break;
    default:
      break;  // 21-node bricks and stiffness matrices have no element cards here
  }
  // Blanks over the countdown, so the next line starts on a clean console line.
  run.con.put("                                       \r");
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
