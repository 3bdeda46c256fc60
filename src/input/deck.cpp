#include "input/deck.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "input/byteclass.h"
#include "platform/platform.h"

namespace zemb {

namespace {
constexpr size_t kBlock = 1 << 17;
constexpr char kCtrlZ = 26;

// The first byte that a text deck does not hold (a NUL or a control character other than tab,
// line feed and carriage return), sixteen bytes a step: every line read is looked at. The step
// tests the bytes that is_deck_control names; the bytes of the last step are looked up in it.
const char* find_control_byte(const char* p, size_t n) {
  using Bytes = unsigned char __attribute__((vector_size(16)));
  const char* end = p + n;
  for (; end - p >= 16; p += 16) {
    Bytes v;
    std::memcpy(&v, p, sizeof v);
    const auto odd = (v < 32) & (v != '\t') & (v != '\n') & (v != '\r');
    uint64_t half[2];
    std::memcpy(half, &odd, sizeof half);
    if ((half[0] | half[1]) != 0) break;
  }
  for (; p < end; ++p)
    if (is_deck_control(*p)) return p;
  return nullptr;
}
}  // namespace

DeckCopy::~DeckCopy() {
  platform::close(scratch_);
}

int64_t DeckCopy::read(platform::File source, int64_t offset, char* out, size_t size) {
  if (offset < size_) {
    size_t n = static_cast<size_t>(std::min<int64_t>(size_ - offset, static_cast<int64_t>(size)));
    if (scratch_.valid()) return platform::read_at(scratch_, offset, out, n);
    std::memcpy(out, memory_.data() + offset, n);
    return static_cast<int64_t>(n);
  }
  if (offset > size_ || source_ended_) return 0;
  int64_t got = platform::read(source, out, size);
  if (got <= 0) {
    source_ended_ = true;
    return got;
  }
  // A byte that could not be kept could not be read again: the run ends here rather than
  // read a wrong deck later.
  keep(out, static_cast<size_t>(got));
  return got;
}

void DeckCopy::keep(const char* data, size_t size) {
  if (!scratch_.valid() && spill_refused_.empty() && memory_.size() + size > memory_bound_) spill();
  if (scratch_.valid() && keep_in_scratch(data, size)) return;
  if (keep_in_memory(data, size)) return;
  // Memory ran out below the bound: the scratch file, unless that has failed already.
  if (spill_refused_.empty() && spill() && keep_in_scratch(data, size)) return;
  lost();
}

bool DeckCopy::keep_in_scratch(const char* data, size_t size) {
  if (!platform::write_at(scratch_, size_, data, size)) {
    spill_failed();
    return false;
  }
  size_ += static_cast<int64_t>(size);
  return true;
}

bool DeckCopy::keep_in_memory(const char* data, size_t size) {
  try {
    memory_.insert(memory_.end(), data, data + size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  size_ += static_cast<int64_t>(size);
  return true;
}

bool DeckCopy::spill() {
  platform::File file = platform::open_scratch();
  if (!file.valid() || !platform::write(file, memory_.data(), memory_.size())) {
    spill_refused_ = platform::last_error();
    platform::close(file);
    return false;
  }
  scratch_ = file;
  std::vector<char>().swap(memory_);
  return true;
}

// The scratch file that held the copy takes no more: what it holds goes back to memory, and
// the copy goes on there.
void DeckCopy::spill_failed() {
  spill_refused_ = platform::last_error();
  try {
    memory_.resize(static_cast<size_t>(size_));
  } catch (const std::bad_alloc&) {
    lost();
  }
  for (int64_t at = 0; at < size_;) {
    int64_t got =
        platform::read_at(scratch_, at, memory_.data() + at, static_cast<size_t>(size_ - at));
    if (got <= 0) lost();
    at += got;
  }
  platform::close(scratch_);
}

void DeckCopy::lost() {
  std::string text =
      "the deck read from a pipe cannot be kept to be read again: " + std::to_string(size_) +
      " bytes held, and ";
  if (spill_refused_.empty())
    text += "memory refuses the next piece";
  else
    text += "neither the scratch file in " + platform::scratch_directory() + " (" + spill_refused_ +
            ") nor memory takes more";
  throw DeckCopyLost{text};
}

Deck::~Deck() {
  close();
}

bool Deck::open(const std::string& path) {
  close();
  return take(platform::open_read(path));
}

bool Deck::open_standard_input() {
  close();
  return take(platform::open_standard_input());
}

bool Deck::take(platform::File file) {
  file_ = file;
  if (!file_.valid()) return false;
  if (!platform::can_seek(file_)) copy_ = std::make_unique<DeckCopy>(copy_in_memory_);
  buf_.resize(2 * kBlock);
  next_ = end_ = 0;
  buf_pos_ = 0;
  at_end_ = false;
  ctrl_z_at_ = -1;
  ctrl_z_told_ = false;
  return true;
}

void Deck::close() {
  platform::close(file_);
  copy_.reset();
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
  char* into = buf_.data() + end_;
  const size_t room = buf_.size() - end_;
  int64_t got = copy_ ? copy_->read(file_, buf_pos_ + static_cast<int64_t>(end_), into, room)
                      : platform::read(file_, into, room);
  if (got <= 0) {
    at_end_ = true;
    return false;
  }
  // A Ctrl-Z is the end of a DOS text file: nothing behind it is ever read.
  if (void* z = std::memchr(buf_.data() + end_, kCtrlZ, static_cast<size_t>(got))) {
    got = static_cast<char*>(z) - (buf_.data() + end_);
    at_end_ = true;
    ctrl_z_at_ = buf_pos_ + static_cast<int64_t>(end_) + got;
  }
  end_ += static_cast<size_t>(got);
  return true;
}

size_t Deck::read_line(char* out, bool* hit_eof) {
  const size_t n = read_piece(out, hit_eof);
  // A dropped CR is text: the piece as stored holds every other byte that was read.
  last_had_control_ = find_control_byte(out, n) != nullptr;
  return n;
}

void Deck::fill_view(size_t bytes) {
  while (end_ - next_ < bytes && !at_end_) fill();
}

size_t Deck::read_piece(char* out, bool* hit_eof) {
  *hit_eof = false;
  // A whole piece and the CR-LF behind it must be in view.
  fill_view(kMaxRead + 2);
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
  int64_t at = copy_ ? offset : platform::seek(file_, offset);
  buf_pos_ = at < 0 ? 0 : at;
  next_ = end_ = 0;
  at_end_ = false;
}

// ---- a Ctrl-Z with more of the deck behind it ----

int64_t Deck::read_again(int64_t offset, char* out, size_t size) {
  if (!copy_) return platform::read_at(file_, offset, out, size);
  // Past what has arrived the pipe is read on to its end and kept, as every other byte.
  return copy_->read(file_, offset, out, size);
}

std::optional<Deck::CtrlZCut> Deck::take_ctrl_z_cut() {
  if (ctrl_z_at_ < 0 || ctrl_z_told_ || tell() != ctrl_z_at_ || !file_.valid()) return std::nullopt;
  ctrl_z_told_ = true;
  // Editors of the time left further Ctrl-Z bytes behind the first (padding to a record), or
  // ended a Ctrl-Z typed on a line of its own with that line's end. A line end after a Ctrl-Z
  // inside a line would have ended a card, so it counts as the deck's.
  char before = '\n';
  if (ctrl_z_at_ > 0 && read_again(ctrl_z_at_ - 1, &before, 1) != 1) before = 0;
  int line_ends = before == '\n' ? 1 : 0;
  bool only_padding = true, after_cr = false;
  int64_t rest = 0;
  std::vector<char> block(kBlock);
  for (int64_t got; (got = read_again(ctrl_z_at_ + 1 + rest, block.data(), block.size())) > 0;) {
    for (int64_t k = 0; k < got && only_padding; ++k) {
      const char c = block[static_cast<size_t>(k)];
      if (after_cr && c != '\n') only_padding = false;
      after_cr = c == '\r';
      if (c == '\n')
        only_padding = --line_ends >= 0;
      else if (c != kCtrlZ && c != '\r')
        only_padding = false;
    }
    rest += got;
  }
  if (after_cr) only_padding = false;
  if (only_padding) return std::nullopt;
  return CtrlZCut{rest};
}

bool Deck::same_file(const std::string& path) const {
  if (!file_.valid()) return false;
  std::optional<platform::FileId> a = platform::file_id(file_), b = platform::file_id(path);
  return a && b && *a == *b;
}

}  // namespace zemb
