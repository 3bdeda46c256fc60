#include "input/deck.h"

#include <cstring>

#include "platform/platform.h"

namespace zemb {

namespace {
constexpr size_t kBlock = 1 << 17;
constexpr char kCtrlZ = 26;
}  // namespace

Deck::~Deck() {
  close();
}

bool Deck::open(const std::string& path) {
  close();
  file_ = platform::open_read(path);
  if (!file_.valid()) return false;
  buf_.resize(2 * kBlock);
  next_ = end_ = 0;
  buf_pos_ = 0;
  at_end_ = false;
  next_nul_ = -1;
  nul_scanned_to_ = 0;
  return true;
}

void Deck::close() {
  platform::close(file_);
  next_ = end_ = 0;
  buf_pos_ = 0;
  at_end_ = true;
}

bool Deck::fill() {
  if (at_end_ || !file_.valid()) return false;
  if (next_ > 0) {
    std::memmove(buf_.data(), buf_.data() + next_, end_ - next_);
    buf_pos_ += static_cast<int64_t>(next_);
    end_ -= next_;
    next_ = 0;
  }
  if (buf_.size() - end_ < kBlock) buf_.resize(end_ + kBlock);
  int64_t got = platform::read(file_, buf_.data() + end_, buf_.size() - end_);
  if (got <= 0) {
    at_end_ = true;
    return false;
  }
  // A Ctrl-Z is the end of a DOS text file: nothing behind it is ever read.
  if (void* z = std::memchr(buf_.data() + end_, kCtrlZ, static_cast<size_t>(got))) {
    got = static_cast<char*>(z) - (buf_.data() + end_);
    at_end_ = true;
  }
  end_ += static_cast<size_t>(got);
  return true;
}

void Deck::find_next_nul() {
  const int64_t at = tell();
  const int64_t loaded = buf_pos_ + static_cast<int64_t>(end_);
  if (next_nul_ >= at && (next_nul_ != kNoNul || nul_scanned_to_ >= loaded)) return;
  const int64_t from = next_nul_ == kNoNul && nul_scanned_to_ > at ? nul_scanned_to_ : at;
  const char* base = buf_.data() - buf_pos_;  // so that base + offset is that byte
  const void* nul = std::memchr(base + from, '\0', static_cast<size_t>(loaded - from));
  next_nul_ = nul ? static_cast<const char*>(nul) - base : kNoNul;
  nul_scanned_to_ = loaded;
}

size_t Deck::read_line(char* out, bool* hit_eof) {
  const int64_t start = tell();
  size_t n = read_piece(out, hit_eof);
  last_had_nul_ = next_nul_ >= start && next_nul_ < tell();
  return n;
}

const char* Deck::peek_after_fill(size_t* avail, size_t* nul) {
  while (end_ - next_ < kMaxRead + 2 && !at_end_) fill();
  find_next_nul();
  *avail = end_ - next_;
  *nul = next_nul_ == kNoNul ? SIZE_MAX : static_cast<size_t>(next_nul_ - tell());
  return buf_.data() + next_;
}

size_t Deck::read_piece(char* out, bool* hit_eof) {
  *hit_eof = false;
  // A whole piece and the CR-LF behind it must be in view.
  while (end_ - next_ < kMaxRead + 2 && !at_end_) fill();
  find_next_nul();
  const char* p = buf_.data() + next_;
  size_t avail = end_ - next_;
  if (avail == 0) {
    *hit_eof = true;
    return 0;
  }
  size_t window = avail < kMaxRead + 1 ? avail : kMaxRead + 1;
  if (const void* found = std::memchr(p, '\n', window)) {
    size_t at = static_cast<size_t>(static_cast<const char*>(found) - p);
    size_t text = (at > 0 && p[at - 1] == '\r') ? at - 1 : at;
    if (text + 1 <= kMaxRead) {
      std::memcpy(out, p, text);
      out[text] = '\n';
      next_ += at + 1;
      return text + 1;
    }
  }
  if (avail >= kMaxRead) {
    std::memcpy(out, p, kMaxRead);
    next_ += kMaxRead;
    return kMaxRead;
  }
  // The last line of the file, without a line feed.
  std::memcpy(out, p, avail);
  next_ += avail;
  *hit_eof = true;
  return avail;
}

void Deck::seek(int64_t offset) {
  if (!file_.valid()) return;
  if (offset >= buf_pos_ && offset <= buf_pos_ + static_cast<int64_t>(end_)) {
    next_ = static_cast<size_t>(offset - buf_pos_);
    return;
  }
  int64_t at = platform::seek(file_, offset);
  buf_pos_ = at < 0 ? 0 : at;
  next_ = end_ = 0;
  at_end_ = false;
  next_nul_ = -1;
  nul_scanned_to_ = buf_pos_;
}

bool Deck::same_file(const std::string& path) const {
  if (!file_.valid()) return false;
  std::optional<platform::FileId> a = platform::file_id(file_), b = platform::file_id(path);
  return a && b && *a == *b;
}

}  // namespace zemb
