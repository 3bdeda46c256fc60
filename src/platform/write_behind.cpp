/*
 * Keeps a ring of pieces that the caller fills and one thread writes. hand_over() queues the
 * filled piece behind the waiting ones and run() takes from head_, which keeps the order. work_
 * wakes the thread, room_ the caller. start() must come before any append(), since it sets fill_.
 */
#include "platform/write_behind.h"

#include <new>
#include <system_error>

namespace zemb::platform {

WriteBehind::WriteBehind(size_t piece_bytes, size_t pieces, size_t batch)
    : piece_bytes_(piece_bytes), pieces_(pieces < 2 ? 2 : pieces), lengths_(pieces_.size(), 0) {
  // Kept within 1 and pieces - 1, so 4 pieces with a batch of 9 give 3. A batch above the piece
  // count would never be reached, and hand_over() would wait for ever.
  batch_ = batch < 1 ? 1 : batch >= pieces_.size() ? pieces_.size() - 1 : batch;
}

WriteBehind::~WriteBehind() {
  stop();
}

void WriteBehind::start(File file) {
  stop();
  file_ = file;
  no_thread_ = false;
  failed_ = false;
  fill_piece(0);
}

void WriteBehind::fill_piece(size_t index) {
  fill_index_ = index;
  std::vector<char>& piece = pieces_[index];
  if (piece.size() != piece_bytes_) piece.resize(piece_bytes_);
  fill_ = piece.data();
  filled_ = 0;
}

bool WriteBehind::start_thread() {
  try {
    thread_ = platform::start_thread([this] { run(); });
    return true;
  } catch (const std::system_error&) {
    // Without a second thread the bytes are written as they come, as they always could be.
    no_thread_ = true;
    return false;
  } catch (const std::bad_alloc&) {
    no_thread_ = true;
    return false;
  }
}

bool WriteBehind::write_now() {
  if (!failed_ && !platform::write(file_, fill_, filled_)) failed_ = true;
  filled_ = 0;
  return !failed_;
}

void WriteBehind::wake_if_due() {
  // Clearing idle_ under the lock is what ends the wait in run(), and it spares further notifies
  // until the thread sleeps again.
  if (idle_ && (count_ >= batch_ || draining_ || stopping_)) {
    idle_ = false;
    work_.notify_one();
  }
}

bool WriteBehind::hand_over() {
  if (filled_ == 0) return !failed();
  if (no_thread_ || (!thread_.joinable() && !start_thread())) return write_now();
  size_t next;
  {
    std::unique_lock lock(mutex_);
    if (failed_) {
      filled_ = 0;
      return false;
    }
    lengths_[fill_index_] = filled_;
    ++count_;
    wake_if_due();
    // The next piece to fill is the oldest one waiting while all of them are.
    room_.wait(lock, [this] { return count_ < pieces_.size(); });
    // With 4 pieces, head_ 3 and count_ 2, pieces 3 and 0 are queued and (3 + 2) % 4 = 1 is free.
    next = (head_ + count_) % pieces_.size();
  }
  fill_piece(next);
  return true;
}

bool WriteBehind::drain() {
  if (!thread_.joinable()) return !failed_;
  std::unique_lock lock(mutex_);
  draining_ = true;
  wake_if_due();
  room_.wait(lock, [this] { return count_ == 0; });
  draining_ = false;
  return !failed_;
}

bool WriteBehind::failed() {
  if (!thread_.joinable()) return failed_;
  std::lock_guard lock(mutex_);
  return failed_;
}

void WriteBehind::stop() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      wake_if_due();
    }
    thread_.join();
    stopping_ = false;
  }
  head_ = count_ = 0;
  idle_ = false;
  // Swapping with an empty vector releases the capacity, which clear() would keep; fill_piece()
  // allocates again.
  for (std::vector<char>& piece : pieces_) std::vector<char>().swap(piece);
  fill_ = nullptr;
  filled_ = 0;
  file_ = File{};
}

void WriteBehind::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Between wakings the thread writes every piece that waits.
    if (count_ == 0 && !stopping_) {
      idle_ = true;
      work_.wait(lock, [this] { return !idle_ || stopping_; });
    }
    if (stopping_) return;
    if (count_ == 0) continue;
    const char* bytes = pieces_[head_].data();
    const size_t size = lengths_[head_];
    // After a failure the pieces are still counted off unwritten, so that a caller waiting on
    // room_ gets through.
    const bool skip = failed_;
    lock.unlock();
    const bool ok = skip || platform::write(file_, bytes, size);
    lock.lock();
    if (!ok) failed_ = true;
    head_ = (head_ + 1) % pieces_.size();
    // Lowered only after the write, so the caller cannot refill a piece in use and drain() sees
    // zero only when nothing is under way.
    --count_;
    room_.notify_one();
  }
}

}  // namespace zemb::platform
