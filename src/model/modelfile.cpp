#include "model/modelfile.h"

#include <algorithm>

#include "platform/platform.h"

namespace zemb {

namespace {
constexpr size_t kBuffer = 1 << 16;
// The buffer being filled and those waiting for the file or being written; the thread is woken
// for twelve at a time. Waking it costs the run a system call and the other processor's
// interrupt, more than the writes of a few buffers: a large model is written in 768 KiB between
// wakings.
constexpr size_t kBuffers = 16;
constexpr size_t kBatch = 12;
}  // namespace

ModelFile::ModelFile() : behind_(kBuffer, kBuffers, kBatch) {}

ModelFile::~ModelFile() {
  discard();
}

bool ModelFile::open(const std::string& path) {
  discard();
  std::optional<platform::OutputPlace> place = platform::output_place(path);
  if (!place) return false;
  std::string temp;
  platform::File file = platform::create_beside(place->name, place->mode, &temp);
  if (!file.valid()) return false;
  path_ = place->name;
  temp_ = temp;
  file_ = file;
  behind_.start(file_);
  written_ = flushed_ = 0;
  return true;
}

size_t ModelFile::allowed(size_t size) const {
  if (fail_after_ < 0) return size;
  return static_cast<size_t>(
      std::min<int64_t>(std::max<int64_t>(0, fail_after_ - flushed_), static_cast<int64_t>(size)));
}

bool ModelFile::flush() {
  const size_t size = behind_.filled();
  if (size == 0) return true;
  const size_t let_through = allowed(size);
  behind_.truncate(let_through);
  if (!behind_.hand_over() || let_through < size) return false;
  flushed_ += static_cast<int64_t>(size);
  return true;
}

// A write of a buffer's size or more, in buffers of its own.
bool ModelFile::write_through(const char* p, size_t size) {
  const size_t let_through = allowed(size);
  for (size_t at = 0; at < let_through;) {
    const size_t n = std::min(behind_.piece_bytes(), let_through - at);
    behind_.append(p + at, n);
    if (!behind_.hand_over()) return false;
    at += n;
  }
  if (let_through < size) return false;
  flushed_ += static_cast<int64_t>(size);
  return true;
}

bool ModelFile::write(const void* data, size_t size) {
  if (!file_.valid()) return false;
  const char* p = static_cast<const char*>(data);
  written_ += static_cast<int64_t>(size);
  if (behind_.filled() + size > kBuffer) {
    if (!flush()) return false;
    if (size >= kBuffer) return write_through(p, size);
  }
  behind_.append(p, size);
  return true;
}

bool ModelFile::rewrite(int64_t offset, const void* data, size_t size) {
  // What was handed over is on the file before its first bytes are written over.
  if (!file_.valid() || !flush() || !behind_.drain()) return false;
  return platform::write_at(file_, offset, data, size);
}

bool ModelFile::commit() {
  if (!file_.valid()) return false;
  bool ok = flush() && behind_.drain();
  behind_.stop();
  ok = platform::close(file_) && ok;
  if (ok) ok = platform::replace(temp_, path_);
  if (!ok) platform::remove(temp_);
  platform::remove_on_interrupt("");
  temp_.clear();
  return ok;
}

void ModelFile::discard() {
  // The thread ends before the file it writes is closed and removed.
  behind_.stop();
  platform::close(file_);
  if (!temp_.empty()) {
    platform::remove(temp_);
    platform::remove_on_interrupt("");
  }
  temp_.clear();
}

}  // namespace zemb
