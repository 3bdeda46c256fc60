// Checked, typed tables in the working pool.
//
// Phases lay their tables out from the pool's start and size them from memsize. A table is
// checked against the pool once when it is laid out (a deck whose tables do not fit ends the
// run with the "too big" message), and every access is checked against the table: an index
// outside it is a bug in this program, never a silent access outside the pool.
#pragma once

#include <cstdint>
#include <cstring>

namespace zemb {

[[noreturn]] void pool_overrun(const char* what);

// The working pool as the phases see it, and the way the run ends when a deck's tables do not
// fit in it: the run that owns the pool says how, so that the pool knows nothing of the run.
struct Pool {
  Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  uint8_t* membuf = nullptr;  // driver: the pool
  int32_t memsize = 0;        // driver: the pool's size in bytes

  // Ends the run with "** Problem size is too big to fit in memory", which does not return.
  [[noreturn]] void end_too_big() {
    too_big_to_fit();
    __builtin_unreachable();
  }
  virtual void too_big_to_fit() = 0;

 protected:
  ~Pool() = default;
};

// True when count items of size bytes from offset lie inside the pool.
inline bool pool_fits(const Pool& pool, uint64_t offset, uint64_t count, uint64_t size) {
  uint64_t bytes = pool.memsize > 0 ? static_cast<uint64_t>(pool.memsize) : 0;
  if (offset > bytes) return false;
  return count <= (bytes - offset) / (size ? size : 1);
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
  // The bytes of items [first, first + n), to be filled from a file.
  uint8_t* slots(size_t first, size_t n) {
    if (first > count_ || n > count_ - first) pool_overrun("pool table range");
    return base_ + first * sizeof(T);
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
PoolTable<T> pool_table(Pool& pool, uint64_t offset, uint64_t count) {
  if (!pool_fits(pool, offset, count, sizeof(T))) pool.end_too_big();
  return PoolTable<T>(pool.membuf + offset, static_cast<size_t>(count));
}

}  // namespace zemb
