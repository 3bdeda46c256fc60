/*
 * Gathers console text in a buffer and passes it on in larger writes. put() and printf() copy
 * through append(), which flushes a full buffer, and then maybe_flush() applies the terminal's
 * time limit. The destructor flushes the rest through host_, so the Host must outlive the console.
 */
#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"
#include "zemb.h"

namespace zemb {

namespace {
constexpr int64_t kTerminalInterval = 100'000'000;  // ns

int64_t monotonic_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

Console::Console(Host& host)
    : host_(host), buf_(std::make_unique<char[]>(kFlushSize + kShortText)) {}

Console::~Console() {
  flush();
}

void Console::append(const char* text, size_t size) {
  while (size > 0) {
    // With 65,530 bytes held, a 10-byte text goes in as 6, a flush, then 4.
    const size_t part = std::min(size, kFlushSize - used_);
    std::memcpy(buf_.get() + used_, text, part);
    used_ += part;
    text += part;
    size -= part;
    if (used_ == kFlushSize) flush();
  }
}

void Console::put(std::string_view text) {
  if (muted_) return;
  append(text.data(), text.size());
  maybe_flush();
}

void Console::printf(const char* fmt, ...) {
  if (muted_) return;
  char small[512];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    append(small, static_cast<size_t>(n));
  } else {
    std::string large(static_cast<size_t>(n) + 1, '\0');
    // The first pass used up ap, so the arguments are started again for the second.
    va_start(ap, fmt);
    std::vsnprintf(large.data(), large.size(), fmt, ap);
    va_end(ap);
    append(large.data(), static_cast<size_t>(n));
  }
  maybe_flush();
}

void Console::maybe_flush() {
  if (used_ >= kFlushSize) {
    flush();
  } else if (host_.out_is_tty) {
    int64_t now = monotonic_ns();
    // Checked only when text arrives: a last line stays buffered until the next output or flush().
    if (now - last_flush_ns_ >= kTerminalInterval) flush();
  }
}

void Console::flush() {
  if (used_ > 0) {
    const std::string_view text(buf_.get(), used_);
    if (host_.write_out)
      host_.write_out(text);
    else
      platform::write_stdout(text);
    used_ = 0;
  }
  if (host_.out_is_tty) last_flush_ns_ = monotonic_ns();
}

}  // namespace zemb
