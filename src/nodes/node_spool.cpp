#include "nodes/node_spool.h"

#include <algorithm>
#include <cstring>

namespace zemb {

namespace {
constexpr size_t kBufferRecords = 4096;
// The piece being filled and those waiting or being written; the thread is woken for four.
constexpr size_t kPieces = 8, kWakeAfter = 4;
}  // namespace

NodeSpool::NodeSpool() : writer_(kBufferRecords * sizeof(FNODE), kPieces, kWakeAfter) {}

NodeSpool::~NodeSpool() {
  // Nothing writes to the file once it is closed.
  writer_.stop();
  platform::close(file_);
}

bool NodeSpool::open(int64_t readable) {
  readable_ = readable;
  file_ = platform::open_scratch();
  if (!file_.valid()) return false;
  writer_.start(file_);
  take_piece();
  keeping_ = true;
  return true;
}

void NodeSpool::keep_after_flush(const FNODE& node) {
  if (!flush()) {
    keeping_ = false;
    kept_ = 0;
    writer_.stop();
    return;
  }
  keep(node);
}

bool NodeSpool::flush() {
  writer_.grow(used_);
  const bool written = writer_.hand_over();
  take_piece();
  return written;
}

void NodeSpool::take_piece() {
  piece_ = writer_.tail();
  room_ = writer_.piece_bytes() - writer_.filled();
  used_ = 0;
  // The piece was last read by the writing thread, on another processor. Records stored into it
  // one field at a time would each wait to have their cache line back from there; one fill of
  // whole lines has them all back at once.
  std::memset(piece_, 0, room_);
}

void NodeSpool::stop(const Run& run) {
  if (!keeping_) return;
  place_ = fast_place(run);
  kept_ = records_;
  keeping_ = false;
  // Every record kept is on the file before the first is read back; a write that failed on the
  // way, however far back, leaves the node pass to read every card.
  if (!flush() || !writer_.drain()) kept_ = 0;
  writer_.stop();
}

void NodeSpool::finish(const Run& run) {
  // Read back from the start, straight into the node pass's tables.
  stop(run);
}

size_t NodeSpool::take(uint8_t* to, size_t count) {
  int64_t left = kept_ - read_;
  if (readable_ >= 0) left = std::min(left, readable_ - read_);
  const size_t want =
      static_cast<size_t>(std::clamp<int64_t>(left, 0, static_cast<int64_t>(count)));
  size_t bytes = 0;
  while (bytes < want * sizeof(FNODE)) {
    const int64_t offset =
        read_ * static_cast<int64_t>(sizeof(FNODE)) + static_cast<int64_t>(bytes);
    const int64_t got = platform::read_at(file_, offset, to + bytes, want * sizeof(FNODE) - bytes);
    if (got <= 0) break;
    bytes += static_cast<size_t>(got);
  }
  const size_t whole = bytes / sizeof(FNODE);
  read_ += static_cast<int64_t>(whole);
  return whole;
}

}  // namespace zemb
