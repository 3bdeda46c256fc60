#include "nodes/node_spool.h"

#include <algorithm>
#include <cstring>

namespace zemb {

namespace {
constexpr size_t kBufferRecords = 4096;
}

NodeSpool::~NodeSpool() {
  platform::close(file_);
}

bool NodeSpool::open(int64_t readable) {
  readable_ = readable;
  file_ = platform::open_scratch();
  if (!file_.valid()) return false;
  buffer_.resize(kBufferRecords * sizeof(FNODE));
  keeping_ = true;
  return true;
}

void NodeSpool::keep_after_flush(const FNODE& node) {
  if (!flush()) {
    keeping_ = false;
    kept_ = 0;
    return;
  }
  keep(node);
}

bool NodeSpool::flush() {
  if (used_ == 0) return true;
  if (!platform::write(file_, buffer_.data(), used_)) return false;
  used_ = 0;
  return true;
}

void NodeSpool::stop(const Run& run) {
  if (!keeping_) return;
  place_ = fast_place(run);
  kept_ = records_;
  keeping_ = false;
  if (!flush()) kept_ = 0;
}

void NodeSpool::finish(const Run& run) {
  stop(run);
  // Read back from the start; the buffer is not needed for that.
  std::vector<char>().swap(buffer_);
  used_ = 0;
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
