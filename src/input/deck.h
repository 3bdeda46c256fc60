// The input deck: a DOS text file read in large blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zemb {

// The name that stands for standard input as the deck.
inline constexpr const char* kStandardInput = "-";

// Thrown when the copy of a deck that cannot be repositioned can no longer be kept, so that
// what was read could not be read again: the system refused both the scratch file and the
// memory. Nothing is wrong with the deck itself; what says why is in the text.
struct DeckCopyLost {
  std::string text;
};

// What a deck that cannot be repositioned (a pipe, a FIFO, a terminal) has delivered so far,
// so that every position already read can be read again, as in a file: in memory up to a
// bound, then in a scratch file without a name. When the scratch file cannot be made or
// written (a full disk, a file-size limit), the copy goes on in memory.
class DeckCopy {
 public:
  explicit DeckCopy(size_t memory_bound) : memory_bound_(memory_bound) {}
  ~DeckCopy();
  DeckCopy(const DeckCopy&) = delete;
  DeckCopy& operator=(const DeckCopy&) = delete;

  // Up to size bytes of the deck from offset: from the copy where it holds them, else newly
  // read from source and kept. Results as platform::read; throws DeckCopyLost when the bytes
  // read cannot be kept.
  int64_t read(platform::File source, int64_t offset, char* out, size_t size);

 private:
  void keep(const char* data, size_t size);
  bool keep_in_scratch(const char* data, size_t size);
  bool keep_in_memory(const char* data, size_t size);
  bool spill();  // moves the copy to a new scratch file
  void spill_failed();
  [[noreturn]] void lost();
  size_t memory_bound_;
  std::vector<char> memory_;
  platform::File scratch_;     // once the copy outgrew memory_
  std::string spill_refused_;  // why the scratch file could not be had or written
  int64_t size_ = 0;           // bytes kept
  bool source_ended_ = false;
};

// Hands out the deck's lines as the DOS C library's line reader did in text mode: a CR
// directly before a LF is dropped, a Ctrl-Z ends the file, and one read takes at most 254
// characters, the line feed included. Positions are true byte offsets of the file.
class Deck {
 public:
  static constexpr size_t kMaxRead = 254;

  Deck() = default;
  ~Deck();
  Deck(const Deck&) = delete;
  Deck& operator=(const Deck&) = delete;

  bool open(const std::string& path);
  bool open_standard_input();
  void close();
  bool is_open() const { return file_.valid(); }

  // Reads one line piece into out (at most kMaxRead characters, a line feed included when the
  // piece ends the line; no terminator is added). Returns the number of characters stored.
  // hit_eof is set when the data ran out before a line feed or the size limit was met
  // (including a read of nothing at all).
  size_t read_line(char* out, bool* hit_eof);

  // Whether the piece read last holds a NUL or another control byte that text does not hold
  // (tab, line feed and carriage return are text). Rare: callers that treat the text as a C
  // string, or report such bytes, then look for them; others need not.
  bool last_had_control() const { return last_had_control_; }

  // For readers that parse a line in place: the unread bytes in view, *avail of them: at
  // least kPeekView unless the file ends first, which is a whole line piece, the CR-LF behind it
  // and kPeekSlack bytes more for readers that load a word at a time.
  static constexpr size_t kPeekSlack = 16;
  static constexpr size_t kPeekView = kMaxRead + 2 + kPeekSlack;
  // A reader that parses several lines in place asks for a larger view.
  const char* peek(size_t* avail, size_t view = kPeekView) {
    if (end_ - next_ < view && !at_end_) fill_view(view);
    *avail = end_ - next_;
    return buf_.data() + next_;
  }
  // Steps past n bytes of what peek() showed (a line that was taken in place).
  void skip(size_t n) { next_ += n; }

  int64_t tell() const { return buf_pos_ + static_cast<int64_t>(next_); }
  void seek(int64_t offset);
  void rewind() { seek(0); }

  // Device and inode of the open file, to refuse writing over it.
  bool same_file(const std::string& path) const;

  // How much of a deck that cannot be repositioned is kept in memory before the rest of the
  // copy goes to a scratch file; for decks opened afterwards.
  static constexpr size_t kCopyInMemory = size_t{32} << 20;
  void set_copy_in_memory(size_t bytes) { copy_in_memory_ = bytes; }

  // ---- a Ctrl-Z with more of the deck behind it ----
  // For a read that ran into the end of the deck (hit_eof): when that end is a Ctrl-Z (the read
  // position stands at it) and more follows it than an editor leaves behind a last Ctrl-Z
  // (further Ctrl-Z bytes, and the line end of a Ctrl-Z at the start of its line), what
  // follows. Given once a deck; costs a read of the rest of the file, of a pipe to its end.
  struct CtrlZCut {
    int64_t rest;  // bytes after it
  };
  std::optional<CtrlZCut> take_ctrl_z_cut();

 private:
  bool take(platform::File file);
  int64_t read_again(int64_t offset, char* out, size_t size);
  int64_t ctrl_z_at_ = -1;  // file offset of the Ctrl-Z that ended the deck; -1: none seen
  bool ctrl_z_told_ = false;

  bool fill();  // keeps unread bytes, appends more; false when nothing more can come
  void fill_view(size_t bytes);  // fills until bytes are in view or the file has ended
  size_t read_piece(char* out, bool* hit_eof);
  platform::File file_;
  std::unique_ptr<DeckCopy> copy_;  // only for a deck that cannot be repositioned
  size_t copy_in_memory_ = kCopyInMemory;
  std::vector<char> buf_;
  size_t next_ = 0;      // first unread byte in buf_
  size_t end_ = 0;       // bytes valid in buf_
  int64_t buf_pos_ = 0;  // file offset of buf_[0]
  bool at_end_ = false;  // no more bytes behind buf_ (end of file or Ctrl-Z seen)
  bool last_had_control_ = false;
};

}  // namespace zemb
