// Appending to a file from a second thread, so that the thread that makes the bytes does not
// wait while the system copies them into its cache: the bytes are handed over a piece at a
// time and reach the file in the order handed over.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace zemb::platform {

class WriteBehind {
 public:
  // Pieces of piece_bytes each: the one being filled, the rest waiting or being written. The
  // thread is woken once batch pieces wait (waking it costs more than a write of a few pieces),
  // and at drain() and stop().
  WriteBehind(size_t piece_bytes, size_t pieces, size_t batch);
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Takes pieces for file from its current position on; the file stays the caller's, to be
  // closed once stop() has returned. The thread starts with the first piece handed over: a
  // file that never fills one is written by the caller's own thread.
  void start(File file);

  // The piece being filled: filled() bytes of piece_bytes().
  size_t piece_bytes() const { return piece_bytes_; }
  size_t filled() const { return filled_; }
  // Appends size bytes, at most piece_bytes() - filled().
  void append(const void* data, size_t size) {
    std::memcpy(fill_ + filled_, data, size);
    filled_ += size;
  }
  // Where the piece's next bytes go, for a caller that stores them in place, and counts them
  // with grow(): at most piece_bytes() - filled() of them.
  char* tail() { return fill_ + filled_; }
  void grow(size_t size) { filled_ += size; }
  // Drops all but the first size bytes of the piece.
  void truncate(size_t size) { filled_ = size < filled_ ? size : filled_; }

  // Hands the piece over to be written; false when a write has failed (this piece is then
  // dropped). Waits only while every other piece is still waiting. Where the system has no
  // thread to give, writes it at once.
  bool hand_over();
  // Waits until every piece handed over is on the file: false when a write failed.
  bool drain();
  // Whether a write has failed so far. Once one has, nothing more is written.
  bool failed();
  // Drops the pieces not yet begun, waits for the one being written and ends the thread: from
  // its return nothing writes to the file. The piece being filled is dropped too, and the
  // pieces' memory given back.
  void stop();

 private:
  bool start_thread();
  void run();
  bool write_now();
  void fill_piece(size_t index);
  void wake_if_due();  // with mutex_ held

  size_t piece_bytes_;
  size_t batch_;
  std::vector<std::vector<char>> pieces_;
  std::vector<size_t> lengths_;  // of the pieces waiting
  // The piece being filled: only the caller's thread touches these.
  size_t fill_index_ = 0;
  char* fill_ = nullptr;
  size_t filled_ = 0;
  File file_;
  bool no_thread_ = false;  // the system refused one: the caller writes

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable work_, room_;
  // Guarded by mutex_: the oldest piece waiting or being written, how many are, whether the
  // caller waits for all of them, whether the thread is to end, whether it sleeps, and
  // whether a write failed.
  size_t head_ = 0, count_ = 0;
  bool draining_ = false;
  bool stopping_ = false;
  bool idle_ = false;
  bool failed_ = false;
};

}  // namespace zemb::platform
