#include "model/modelfile.h"

#include <algorithm>

#include "platform/platform.h"

namespace zemb {

namespace {
constexpr size_t kBuffer = 1 << 16;
constexpr size_t kDirect = 1 << 14;  // written without the buffer from this size on

// Writes n bytes, or as many as *limit_left allows (the test hook; -1: no limit).
bool write_all(platform::File file, const char* p, size_t n, int64_t* limit_left) {
  if (*limit_left < 0) return platform::write(file, p, n);
  size_t allowed = static_cast<size_t>(std::min<int64_t>(*limit_left, static_cast<int64_t>(n)));
  if (allowed > 0 && !platform::write(file, p, allowed)) return false;
  *limit_left -= static_cast<int64_t>(allowed);
  return allowed == n;
}
}  // namespace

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
  buf_.clear();
  buf_.reserve(kBuffer);
  written_ = flushed_ = 0;
  return true;
}

bool ModelFile::flush() {
  if (buf_.empty()) return true;
  int64_t left = fail_after_ < 0 ? -1 : std::max<int64_t>(0, fail_after_ - flushed_);
  bool ok = write_all(file_, buf_.data(), buf_.size(), &left);
  if (ok) flushed_ += static_cast<int64_t>(buf_.size());
  buf_.clear();
  return ok;
}

bool ModelFile::write(const void* data, size_t size) {
  if (!file_.valid()) return false;
  const char* p = static_cast<const char*>(data);
  written_ += static_cast<int64_t>(size);
  // A batch of records (most of the pool) goes out as it is: copying it into the buffer first
  // would only move every byte of the model once more.
  if (size >= kDirect) {
    if (!flush()) return false;
    int64_t left = fail_after_ < 0 ? -1 : std::max<int64_t>(0, fail_after_ - flushed_);
    if (!write_all(file_, p, size, &left)) return false;
    flushed_ += static_cast<int64_t>(size);
    return true;
  }
  if (buf_.size() + size > kBuffer && !flush()) return false;
  buf_.insert(buf_.end(), p, p + size);
  return true;
}

bool ModelFile::rewrite(int64_t offset, const void* data, size_t size) {
  if (!file_.valid() || !flush()) return false;
  return platform::write_at(file_, offset, data, size);
}

bool ModelFile::commit() {
  if (!file_.valid()) return false;
  bool ok = flush();
  ok = platform::close(file_) && ok;
  if (ok) ok = platform::replace(temp_, path_);
  if (!ok) platform::remove(temp_);
  platform::remove_on_interrupt("");
  temp_.clear();
  return ok;
}

void ModelFile::discard() {
  platform::close(file_);
  if (!temp_.empty()) {
    platform::remove(temp_);
    platform::remove_on_interrupt("");
  }
  temp_.clear();
  buf_.clear();
}

}  // namespace zemb
