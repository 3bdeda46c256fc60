// The node section: nodal cards, coordinate systems and the special-node records.
#pragma once

#include <cstdint>

#include "pool/pool.h"
#include "zemb.h"

namespace zemb {

// Record sizes as the pool arithmetic sees them.
constexpr int64_t kSpecialNodeSize = sizeof(LONG_SPECIAL_NODE);  // 28
constexpr int64_t kNodeSize = sizeof(FNODE);                     // 18

// The first seven fields of a nodal card: the node number and its six boundary codes.
struct NodeCodes {
  int32_t node;
  int32_t code[6];  // dx, dy, dz, rx, ry, rz
};

// The fields of a nodal card that the node section uses, each field through the twelfth read.
struct NodalCard {
  NodeCodes codes;
  fpoint3st ptt;  // X, Y, Z as read
  float temp;
};

// Starts the next nodal card and reads it whole, as both passes over the nodal cards must:
// node number, six codes, X, Y, Z, the unused integer and T. A card continued on further lines
// is then consumed the same way by either pass, and a malformed value is found by the first.
NodalCard read_nodal_card(Run& run);
// The same reading of a whole card, for a pass that keeps only the node number and the codes.
NodeCodes read_nodal_card_codes(Run& run);

// Special-node records gathered at the start of the pool and written in batches, in the order
// they were added.
class SpecialNodeBuffer {
 public:
  // capacity: records held before a batch must go out (may be 0 in a tiny pool).
  SpecialNodeBuffer(Run& run, int64_t capacity);
  // One record for every code greater than 1, each counted in mhdr.nsnodes. When the buffer
  // is full, the held records are written before the next one is added.
  void add_card(const NodeCodes& card) {
    // Most nodes have none: one branch on all six codes, written out (a loop costs more).
    const int32_t* c = card.code;
    if ((c[0] > 1) | (c[1] > 1) | (c[2] > 1) | (c[3] > 1) | (c[4] > 1) | (c[5] > 1))
      add_records(card);
  }
  // Writes the held records and empties the buffer.
  void flush();

 private:
  void add_records(const NodeCodes& card);
  Run& run_;
  PoolTable<LONG_SPECIAL_NODE> table_;
  size_t held_ = 0;
};

// Reads the next nodal card whole when it takes the fast path (see fast_card); false, having
// read nothing, otherwise.
bool read_plain_nodal_card(Run& run, NodalCard* card);

// The node record of a card as read, before its coordinate system is applied.
[[gnu::always_inline]] inline FNODE node_as_read(const NodalCard& card) {
  FNODE n{};
  n.ptt = card.ptt;
  n.temp = card.temp;
  // dx is the highest bit (32), rz the lowest (1); any non-zero code, negative ones too, sets
  // it. Six loads of the codes just stored one by one: a vector load would wait for the stores.
  const int32_t* c = card.codes.code;
  n.bc = static_cast<uint8_t>(
      static_cast<unsigned>(c[0] != 0) << 5 | static_cast<unsigned>(c[1] != 0) << 4 |
      static_cast<unsigned>(c[2] != 0) << 3 | static_cast<unsigned>(c[3] != 0) << 2 |
      static_cast<unsigned>(c[4] != 0) << 1 | static_cast<unsigned>(c[5] != 0));
  n.flags = 0;
  return n;
}

class NodeSpool;

// The separate pass over all nodal cards that writes every special-node record, with the whole
// pool as its buffer. Leaves the deck after the last nodal card. With a spool, the node records of
// the leading cards that take the fast path are kept in it for the node pass.
void doslaves(Run& run, NodeSpool* spool);

// Cylindrical (r, theta, z) and spherical (r, theta, phi) coordinates, angles in degrees, to
// Cartesian ones, in place.
void cylin(fpoint3st* xyz);
void sphere(fpoint3st* xyz);

}  // namespace zemb
