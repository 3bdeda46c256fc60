// Checked, typed tables in the working pool.
//
// Phases lay their tables out from the pool's start and size them from memsize. A table is
// checked against the pool once when it is laid out (a deck whose tables do not fit ends the
// run with the "too big" message), and every access is checked against the table: an index
// outside it is a bug in this program, never a silent access outside the pool.
#pragma once

#include <cstdint>
#include <cstring>

#include "zemb.h"

namespace zemb {

[[noreturn]] void pool_overrun(const char* what);

// True when count items of size bytes from offset lie inside the pool.
inline bool pool_fits(const Run& run, uint64_t offset, uint64_t count, uint64_t size) {
  uint64_t pool = run.memsize > 0 ? static_cast<uint64_t>(run.memsize) : 0;
  if (offset > pool) return false;
  return count <= (pool - offset) / (size ? size : 1);
}

template <class T>
class PoolTable {
 public:
  PoolTable() = default;
  PoolTable(uint8_t* base, size_t count) : base_(base), count_(count) {}

  T get(size_t i) const {
    check(i);
    T v;
    std::memcpy(&v, base_ + i * sizeof(T), sizeof(T));
    return v;
  }
  void set(size_t i, const T& v) {
    check(i);
    std::memcpy(base_ + i * sizeof(T), &v, sizeof(T));
  }
  // The bytes of items [first, first + n), for batch writes.
  const uint8_t* bytes(size_t first, size_t n) const {
    if (first > count_ || n > count_ - first) pool_overrun("pool table range");
    return base_ + first * sizeof(T);
  }
  size_t size() const { return count_; }

 private:
  void check(size_t i) const {
    if (i >= count_) pool_overrun("pool table index");
  }
  uint8_t* base_ = nullptr;
  size_t count_ = 0;
};

// Lays out count items of T at byte offset of the pool, or ends the run with
// "** Problem size is too big to fit in memory" when they do not fit.
template <class T>
PoolTable<T> pool_table(Run& run, uint64_t offset, uint64_t count) {
  if (!pool_fits(run, offset, count, sizeof(T))) too_big(run);
  return PoolTable<T>(run.membuf + offset, static_cast<size_t>(count));
}

}  // namespace zemb
