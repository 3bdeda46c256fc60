// The nodal phase: one node record per nodal card, preceded by the special-node records.
//
// The pool either holds the special-node records and the node records of all nodes at once
// (one pass over the cards), or it does not: then a separate pass over all cards writes the
// special-node records first, the deck goes back to the first nodal card, and the node records
// are read and written in consecutive passes of as many cards as the whole pool holds.
#include <algorithm>
#include <bit>
#include <optional>

#include "check/check.h"
#include "check/model_check.h"
#include "input/forstuff.h"
#include "nodes/nodal_card.h"
#include "nodes/node_spool.h"
#include "nodes/nodes.h"

namespace zemb {

namespace {

enum CoordinateSystem : int32_t { kCylindrical = 1, kSpherical = 2 };

// How the nodes are fitted into the pool.
struct NodeScheme {
  bool separate_special_pass = false;
  uint64_t node_offset = 0;      // byte offset of the node buffer in the pool
  int64_t node_capacity = 0;     // node records the buffer holds
  int64_t special_capacity = 0;  // special-node records held before a batch goes out
  int64_t cards_per_pass = 0;
  int64_t passes = 1;
};

// Both buffers share the pool: special-node records in the first half, node records in the
// second half from a multiple of 4 bytes.
NodeScheme single_pass_scheme(const Run& run) {
  const int64_t half = run.memsize / 2;
  NodeScheme s;
  s.special_capacity = half / kSpecialNodeSize - 1;
  s.node_capacity = std::min(s.special_capacity, half / kNodeSize - 1);
  s.node_offset = static_cast<uint64_t>(half - half % 4);
  s.cards_per_pass = run.mhdr.nnodes;
  return s;
}

// The node records alone take the whole pool; the special-node records are already written.
NodeScheme multi_pass_scheme(Run& run) {
  const int64_t nnodes = run.mhdr.nnodes;
  NodeScheme s;
  s.separate_special_pass = true;
  s.node_capacity = run.memsize / kNodeSize - 1;
  s.cards_per_pass = nnodes;
  if (s.node_capacity < nnodes) {
    // A pass must take at least one card, or the passes would never end.
    if (s.node_capacity < 1) too_big(run);
    s.cards_per_pass = s.node_capacity;
    s.passes = nnodes / s.cards_per_pass + (nnodes % s.cards_per_pass != 0 ? 1 : 0);
  }
  return s;
}

// Back to the first nodal card; the title and the master control card are lines 1 and 2.
void back_to_first_card(Run& run, int64_t fpos) {
  run.fpin.seek(fpos);
  run.inpln = 2;
}

// The coordinate system of every node comes from the first card's 13th field; the whole card
// is read through its 14th.
int32_t read_coordinate_system(Run& run) {
  read_nodal_card(run);
  const int32_t iit = for_getlong(run);
  for_getlong(run);  // IIP: read, not used
  return iit;
}

// Highest degree of freedom in use: one past the last code position, from 3 on, that is 0 (its
// boundary bit clear).
// Position j is bit 5 - j: the lowest clear bit among those of the positions from idmax on is the
// last such position.
void raise_idmax(Run& run, uint8_t bc) {
  const int from = run.mhdr.idmax;
  if (from >= 6) return;
  const unsigned open = ~static_cast<unsigned>(bc) & ((1u << (6 - from)) - 1u);
  if (open != 0) run.mhdr.idmax = static_cast<int16_t>(6 - std::countr_zero(open));
}

// Counts the node's codes in and makes its coordinates Cartesian.
void place_node(Run& run, int32_t iit, FNODE* n) {
  raise_idmax(run, n->bc);
  if (iit == kCylindrical)
    cylin(&n->ptt);
  else if (iit == kSpherical)
    sphere(&n->ptt);
}

// Reads one whole nodal card (the fields after the temperature are left unread).
FNODE read_node(Run& run, int32_t iit, NodeCodes* card) {
  const NodalCard read = read_nodal_card(run);
  *card = read.codes;
  FNODE n = node_as_read(read);
  place_node(run, iit, &n);
  return n;
}

// Reads the first count nodal cards again, only to leave the readers as the node pass would.
void read_cards_again(Run& run, int64_t fpos, int64_t count) {
  back_to_first_card(run, fpos);
  for (int64_t k = 0; k < count; ++k) read_nodal_card(run);
}

uint32_t wrap(int64_t v) {
  return static_cast<uint32_t>(static_cast<uint64_t>(v));
}

}  // namespace

void donodes(Run& run) {
  run.diag.record = &kNodalRecord;
  if (run.diag.checks_model() && !run.checks.model) start_model_check(run);
  int64_t nnodes = run.mhdr.nnodes;
  const int64_t fpos = run.fpin.tell();
  run.inpln = 2;

  NodeScheme scheme = single_pass_scheme(run);
  NodeSpool spool;
  if (scheme.node_capacity < nnodes) {
    // A check writes no file at all, not even a scratch file.
    const bool keep = run.diag.writes_files() && !run.config.reread_nodal_cards &&
                      spool.open(run.config.kept_nodes_readable);
    doslaves(run, keep ? &spool : nullptr);
    scheme = multi_pass_scheme(run);
    back_to_first_card(run, fpos);
  }

  run.con.put("** Nodal data input ...\n");
  if (nnodes >= 10) run.con.printf("   %ld nodes remaining\r", static_cast<long>(nnodes));

  const int32_t iit = read_coordinate_system(run);
  back_to_first_card(run, fpos);
  run.mhdr.idmax = 3;

  PoolTable<FNODE> nodes = pool_table<FNODE>(
      run, scheme.node_offset, static_cast<uint64_t>(std::max<int64_t>(scheme.node_capacity, 0)));
  // Only the single pass gathers special nodes here; the separate pass has written them all.
  std::optional<SpecialNodeBuffer> specials;
  if (!scheme.separate_special_pass) specials.emplace(run, scheme.special_capacity);

  // The leading cards whose records the separate pass kept are not read again: the readers are
  // set to where reading them would have left them, before the first card that is read.
  int64_t from_spool = spool.kept();
  int64_t done = 0;
  int64_t cards = scheme.cards_per_pass;
  for (int64_t pass = 0; pass < scheme.passes; ++pass) {
    size_t held = 0;
    if (done < from_spool) {
      // The records the spool gives back go straight into the pass's table.
      const auto want = static_cast<size_t>(std::min(cards, from_spool - done));
      held = spool.take(nodes.slots(0, want), want);
      for (size_t k = 0; k < held; ++k) {
        cntdwn(run, static_cast<int32_t>(nnodes));
        FNODE n = nodes.get(k);
        place_node(run, iit, &n);
        nodes.set(k, n);
        --nnodes;
      }
      done += static_cast<int64_t>(held);
      if (held < want) {
        // What the spool cannot give back is read from the deck.
        read_cards_again(run, fpos, done);
        from_spool = 0;
      }
    }
    for (auto k = static_cast<int64_t>(held); k < cards; ++k, ++done) {
      cntdwn(run, static_cast<int32_t>(nnodes));
      if (done == from_spool && from_spool > 0) return_to(run, spool.place_after());
      FNODE n;
      NodeCodes card;
      const int64_t at = run.checks.model ? run.fpin.tell() : 0;
      n = read_node(run, iit, &card);
      nodes.set(held++, n);
      if (run.checks.model) model_node(run, done, n, at);
      // The separate pass has seen every card's number.
      if (specials) {
        specials->add_card(card);
        check_node_number(run, done + 1, card.node);
      }
      --nnodes;
    }
    if (specials) specials->flush();
    wout(run, nodes.bytes(0, held), held * sizeof(FNODE));
    cards = std::min(cards, nnodes);
  }
  if (from_spool > 0 && done == from_spool) return_to(run, spool.place_after());
  run.con.put("                                       \r");
  nodal_cards_read(run);

  const int64_t special_size =
      run.out_long ? sizeof(LONG_SPECIAL_NODE) : sizeof(SHORT_SPECIAL_NODE);
  const uint32_t section = wrap(run.mhdr.nnodes) * uint32_t{kNodeSize} +
                           wrap(run.mhdr.nsnodes) * static_cast<uint32_t>(special_size);
  run.mhdr.lchoff = static_cast<int32_t>(wrap(run.mhdr.lchoff) + section);
}

}  // namespace zemb
