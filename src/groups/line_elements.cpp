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

namespace {

// A beam end's offset vector, on the beam's second line.
fpoint3st read_offset(Run& run) {
  fpoint3st v;
  v.x = get_float(run);
  v.y = get_float(run);
  v.z = get_float(run);
  return v;
}

fpoint3st offset_of(const FastValue* v) {
  return fpoint3st{v[0].f, v[1].f, v[2].f};
}

// Only flag 1 announces the line of end offsets; any other flag leaves them zero.
constexpr int kOffsetFlag = 13;
bool has_offsets(const FastValue* v) {
  return v[kOffsetFlag].i == 1;
}

}  // namespace

void beam_cards(Run& run, int32_t nele) {
  const auto fast = [&](LONG_TY2_PROP& p) {
    FastValue v[ef::kBeam.size() + ef::kBeamOffsets.size()];
    if (!fast_card_maybe_longer<ef::kBeam, ef::kBeamOffsets>(run, v, has_offsets)) return false;
    p.i = v[1].i;
    p.j = v[2].i;
    p.k = v[3].i;
    p.Matid = ef::short_of(v[4]);
    p.Areaid = ef::short_of(v[5]);
    for (int k = 0; k < 4; ++k) p.ilc[k] = ef::short_of(v[6 + k]);
    p.irel = endrel(v[10].i);
    p.jrel = endrel(v[11].i);
    if (has_offsets(v)) {
      p.idptt = offset_of(v + ef::kBeam.size());
      p.jdptt = offset_of(v + ef::kBeam.size() + 3);
    } else {
      p.idptt = fpoint3st{0.0f, 0.0f, 0.0f};
      p.jdptt = fpoint3st{0.0f, 0.0f, 0.0f};
    }
    return true;
  };
  read_in_batches(
      run, nele, 0, ty2prop_long2short,
      [&](LONG_TY2_PROP& p) {
        skip_long(run);
        p.i = for_getlong(run);
        p.j = for_getlong(run);
        p.k = for_getlong(run);
        p.Matid = get_short(run);
        p.Areaid = get_short(run);
        for (int k = 0; k < 4; ++k) p.ilc[k] = get_short(run);
        p.irel = endrel(for_getlong(run));
        p.jrel = endrel(for_getlong(run));
        skip_long(run);
        // Only flag 1 announces the line of end offsets; any other flag leaves them zero.
        if (for_getlong(run) == 1) {
          for_newline(run);
          p.idptt = read_offset(run);
          p.jdptt = read_offset(run);
        } else {
          p.idptt = fpoint3st{0.0f, 0.0f, 0.0f};
          p.jdptt = fpoint3st{0.0f, 0.0f, 0.0f};
        }
      },
      fast);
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
