// The node records that the special-node pass can already make, kept in a scratch file for the
// node pass: where every card of a run of nodal cards took the fast path, reading those cards
// again would give the same records and leave the readers as they were after the first pass.
// The file is written from a second thread while the pass goes on, and read back once every
// record is on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "input/fastcard.h"
#include "platform/platform.h"
#include "platform/write_behind.h"
#include "zemb.h"

namespace zemb {

class NodeSpool {
 public:
  NodeSpool();
  ~NodeSpool();
  NodeSpool(const NodeSpool&) = delete;
  NodeSpool& operator=(const NodeSpool&) = delete;

  // Starts keeping records; false (and nothing is ever kept) without a scratch file. Reading
  // back fails after readable records (a test hook; negative: no limit).
  bool open(int64_t readable = -1);
  bool keeping() const { return keeping_; }
  // Keeps the record of the card just read. A failed write, found as a piece is handed over or
  // once the last one is written, stops the keeping for good: the node pass then reads every
  // card.
  void keep(const FNODE& node) {
    // Once a nodal card: the piece's room is the only test on the way.
    if (used_ == room_) [[unlikely]] {
      keep_after_flush(node);
      return;
    }
    // Field by field: a record just made is in registers, and a copy of it whole would first
    // store it and then wait for those stores to load it again.
    char* to = piece_ + used_;
    std::memcpy(to + offsetof(FNODE, ptt), &node.ptt, sizeof node.ptt);
    std::memcpy(to + offsetof(FNODE, bc), &node.bc, sizeof node.bc);
    std::memcpy(to + offsetof(FNODE, flags), &node.flags, sizeof node.flags);
    std::memcpy(to + offsetof(FNODE, temp), &node.temp, sizeof node.temp);
    used_ += sizeof node;
    ++records_;
  }
  // The first card that is not kept: the run as it stood before it, and how many cards were.
  void stop(const Run& run);
  // After the last card: flushes what is kept; the place is the run after the last card kept.
  void finish(const Run& run);

  // How many records the node pass can take from here, and the run as reading their cards
  // would leave it.
  int64_t kept() const { return kept_; }
  const FastPlace& place_after() const { return place_; }
  // Up to count of the next kept records into `to`, count * sizeof(FNODE) bytes, in the order
  // kept: how many, fewer once one cannot be read back (the node pass then reads the cards again
  // from there).
  size_t take(uint8_t* to, size_t count);

 private:
  bool flush();
  void take_piece();
  void keep_after_flush(const FNODE& node);
  platform::File file_;
  platform::WriteBehind writer_;
  // The writer's piece being filled: its start, its room and the bytes filled, counted here and
  // told to the writer as it is handed over.
  char* piece_ = nullptr;
  size_t room_ = 0;
  size_t used_ = 0;
  int64_t records_ = 0;  // records handed to the writer or in the piece
  int64_t read_ = 0;     // records handed out
  int64_t kept_ = 0;
  int64_t readable_ = -1;
  bool keeping_ = false;
  FastPlace place_{};
};

}  // namespace zemb
