// Special nodes: nodes with a boundary code greater than 1 get one record per such code, all
// written before the node records.
#include <array>

#include "check/check.h"
#include "input/fastcard.h"
#include "input/forstuff.h"
#include "nodes/nodal_card.h"
#include "nodes/node_spool.h"
#include "nodes/nodes.h"

namespace zemb {

namespace {

constexpr auto kNodalNames = card::names(kNodalCard, kFirstNodalCardMore);
constexpr auto kNodalCardFast = card::fast_fields(kNodalCard);
// The same card for a pass that keeps only the node number and the codes.
constexpr auto kNodalCodesFast = card::fast_fields(kNodalCard, card::Keep::kIntegers);
constexpr size_t kNodalFields = kNodalCard.fields.size();

// The free-field readers' way, for every card that the fast path leaves to them.
NodalCard read_nodal_card_by_fields(Run& run) {
  NodalCard card{};
  card::read_by_fields<kNodalCard>(run, card);
  return card;
}

}  // namespace

const RecordKind kNodalRecord{kNodalCard.name, kNodalNames.data(), true};

bool read_plain_nodal_card(Run& run, NodalCard* card) {
  FastValue v[kNodalFields];
  if (!fast_card<kNodalCardFast>(run, v)) return false;
  card::store_all<kNodalCard, kNodalCardFast>(*card, v);
  return true;
}

NodalCard read_nodal_card(Run& run) {
  NodalCard card;
  if (!read_plain_nodal_card(run, &card)) return read_nodal_card_by_fields(run);
  return card;
}

NodeCodes read_nodal_card_codes(Run& run) {
  FastValue v[kNodalFields];
  NodalCard card;
  if (!fast_card<kNodalCodesFast>(run, v)) return read_nodal_card_by_fields(run).codes;
  card::store_all<kNodalCard, kNodalCodesFast>(card, v);
  return card.codes;
}

SpecialNodeBuffer::SpecialNodeBuffer(Run& run, int64_t capacity)
    : run_(run), table_(pool_table<LONG_SPECIAL_NODE>(run, 0, capacity > 0 ? capacity : 0)) {}

void SpecialNodeBuffer::add_records(const NodeCodes& card) {
  const LONG_SPECIAL_NODE rec{card.node,    card.code[0], card.code[1], card.code[2],
                              card.code[3], card.code[4], card.code[5]};
  for (int32_t code : card.code) {
    if (code <= 1) continue;
    // A pool too small to hold even one record cannot gather any.
    if (table_.size() == 0) too_big(run_);
    if (held_ == table_.size()) flush();
    table_.set(held_++, rec);
    run_.mhdr.nsnodes = static_cast<int32_t>(static_cast<uint32_t>(run_.mhdr.nsnodes) + 1u);
  }
}

void SpecialNodeBuffer::flush() {
  write_records(run_, table_.bytes(0, held_), held_, specialnode_long2short);
  held_ = 0;
}

void doslaves(Run& run, NodeSpool* spool) {
  SpecialNodeBuffer buffer(run, run.memsize / kSpecialNodeSize - 1);
  run.inpln = 2;  // the title and the master control card
  // Only the node number and the codes matter here, but each card is read whole, so that a card
  // continued on the next line is not taken for the next card.
  for (int64_t k = 0; k < run.mhdr.nnodes; ++k) {
    if (spool && spool->keeping()) {
      NodalCard card;
      if (read_plain_nodal_card(run, &card)) {
        buffer.add_card(card.codes);
        check_node_number(run, k + 1, card.codes.node);
        spool->keep(node_as_read(card));
        continue;
      }
      spool->stop(run);
    }
    const NodeCodes codes = read_nodal_card_codes(run);
    buffer.add_card(codes);
    check_node_number(run, k + 1, codes.node);
  }
  buffer.flush();
  if (spool) spool->finish(run);
}

}  // namespace zemb
