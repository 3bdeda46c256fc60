#include <chrono>
#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"
#include "zemb.h"

namespace zemb {

namespace {
constexpr size_t kFlushSize = 1 << 16;
constexpr int64_t kTerminalInterval = 100'000'000;  // ns

int64_t monotonic_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

Console::Console(Host& host) : host_(host) {
  buf_.reserve(kFlushSize);
}

Console::~Console() {
  flush();
}

void Console::put(std::string_view text) {
  if (muted_) return;
  buf_.append(text);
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
    buf_.append(small, static_cast<size_t>(n));
  } else {
    size_t at = buf_.size();
    buf_.resize(at + static_cast<size_t>(n) + 1);
    va_start(ap, fmt);
    std::vsnprintf(buf_.data() + at, static_cast<size_t>(n) + 1, fmt, ap);
    va_end(ap);
    buf_.resize(at + static_cast<size_t>(n));
  }
  maybe_flush();
}

void Console::maybe_flush() {
  if (buf_.size() >= kFlushSize) {
    flush();
  } else if (host_.out_is_tty) {
    int64_t now = monotonic_ns();
    if (now - last_flush_ns_ >= kTerminalInterval) flush();
  }
}

void Console::flush() {
  if (!buf_.empty()) {
    if (host_.write_out)
      host_.write_out(buf_);
    else
      platform::write_stdout(buf_);
    buf_.clear();
  }
  if (host_.out_is_tty) last_flush_ns_ = monotonic_ns();
}

}  // namespace zemb
