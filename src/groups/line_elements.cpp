// Element cards of the line elements: truss, beam, pipe, rigid element and gap.
#include "groups/doprop.h"
#include "groups/element_batch.h"
#include "groups/element_card_fields.h"
#include "groups/element_cards.h"
#include "input/fastcard.h"
#include "input/forstuff.h"
#include "materials/pool_layout.h"
#include "pool/pool.h"
#include "zemb.h"

namespace zemb {

namespace ef = element_fields;

void truss_cards(Run& run, int32_t nele) {
  ef::described_cards<ef::kTrussCard>(run, nele, ty1prop_long2short);
}

void beam_cards(Run& run, int32_t nele) {
  ef::described_cards_maybe_longer<ef::kBeamCard, ef::kBeamOffsetsCard>(
      run, nele, ty2prop_long2short, ef::beam_card::has_offsets);
}

// Pipes reach the model file through their materials only; their cards are read past. A "B"
// in column 5 marks an element that takes a second line.
void pipe_cards(Run& run, int32_t nele) {
  // Like the batched types, a negative count reads on until the deck ends.
  for (int64_t left = nele; left != 0; --left) {
    cntdwn(run, static_cast<int32_t>(left));
    char tc = '\0';
    for_fscanf(run, "X4 a1", &tc);
    if (tc == 'B' || tc == 'b') for_newline(run);
  }
}

// Rigid elements were read by the material phase into two tables: irig at the pool start (link
// count, node count per element) and ia2 at n1 (each element's nodes, primary first). Each link
// from the primary node to a secondary node becomes one record.
void rigid_records(Run& run, int32_t nele, uint16_t n1) {
  if (nele <= 0) return;
  PoolTable<int16_t> irig = rigid_link_table(run, static_cast<uint64_t>(nele));
  const int64_t ia2_room = (static_cast<int64_t>(run.memsize) - n1) / 2;
  PoolTable<int16_t> ia2 =
      pool_table<int16_t>(run, static_cast<uint64_t>(n1), ia2_room > 0 ? ia2_room : 0);
  size_t next = 0;
  auto take_node = [&]() -> int32_t {
    if (next >= ia2.size()) too_big(run);
    return ia2.get(next++);
  };

  for (int32_t i = 1; i <= nele; ++i) {
    cntdwn(run, nele - i);
    LONG_TY13_PROP rec{};
    rec.nn = irig.get(2 * static_cast<size_t>(i - 1));
    const int32_t nodes = irig.get(2 * static_cast<size_t>(i - 1) + 1);
    // An element without nodes had its card read and its numbers dropped: nothing of it is
    // in ia2.
    if (nodes < 1) continue;
    rec.pri = take_node();
    rec.nb = i;
    for (int32_t k = 1; k < nodes; ++k) {
      rec.sec = take_node();
      write_record(run, rec, ty13prop_long2short);
    }
  }
}

void gap_cards(Run& run, int32_t nele, uint16_t n1) {
  const MaterialValues stiffness(run, n1, 1);
  ef::described_cards<ef::kGapCard>(run, nele, n1, ty14prop_long2short, [&](LONG_TY14_PROP& p) {
    p.Stiff = stiffness.value(p.Matid, 0);
  });
}

}  // namespace zemb
