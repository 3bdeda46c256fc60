// The yardstick of the benchmark: the least a program can do to read every number of a deck
// once. It splits the deck into lines with memchr, cuts each line into tokens at blanks, tabs
// and commas, and converts every token with std::from_chars: as a 32-bit integer when the whole
// token is one, else as a double rounded to single precision when the whole token is one, else
// it counts the token as text. Every converted value is written to the output file (4 bytes
// each), so the conversions cannot be optimised away and the cost of writing is included, as
// it is for the translator.
//
//   zemb_baseline DECK OUT
//
// Prints the counts and a checksum of the values. Memory stays constant: the deck is read in
// 1 MiB blocks.
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kBlock = 1 << 20;

struct Counts {
  int64_t lines = 0, ints = 0, reals = 0, texts = 0, bytes = 0;
  uint64_t checksum = 0;
};

class ValueSink {
 public:
  explicit ValueSink(int fd) : fd_(fd) { buf_.reserve(kBlock); }
  ~ValueSink() { flush(); }
  void put(uint32_t bits) {
    char raw[4];
    std::memcpy(raw, &bits, 4);
    buf_.insert(buf_.end(), raw, raw + 4);
    if (buf_.size() >= kBlock) flush();
  }
  void flush() {
    const char* p = buf_.data();
    size_t left = buf_.size();
    while (left > 0) {
      ssize_t n = ::write(fd_, p, left);
      if (n <= 0) {
        std::perror("zemb_baseline: write");
        std::_Exit(1);
      }
      p += n;
      left -= static_cast<size_t>(n);
    }
    buf_.clear();
  }

 private:
  int fd_;
  std::vector<char> buf_;
};

bool is_separator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

void convert_token(const char* b, const char* e, Counts& counts, ValueSink& sink) {
  int32_t i;
  auto ri = std::from_chars(b, e, i);
  if (ri.ec == std::errc() && ri.ptr == e) {
    ++counts.ints;
    const auto bits = static_cast<uint32_t>(i);
    counts.checksum = counts.checksum * 31 + bits;
    sink.put(bits);
    return;
  }
  double d;
  auto rd = std::from_chars(b, e, d, std::chars_format::general);
  if (rd.ec == std::errc() && rd.ptr == e) {
    ++counts.reals;
    const auto f = static_cast<float>(d);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    counts.checksum = counts.checksum * 31 + bits;
    sink.put(bits);
    return;
  }
  ++counts.texts;
}

void tokenize_line(const char* p, const char* end, Counts& counts, ValueSink& sink) {
  ++counts.lines;
  while (p < end) {
    while (p < end && is_separator(*p)) ++p;
    const char* start = p;
    while (p < end && !is_separator(*p)) ++p;
    if (p > start) convert_token(start, p, counts, sink);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zemb_baseline DECK OUT\n");
    return 2;
  }
  int in = ::open(argv[1], O_RDONLY);
  if (in < 0) {
    std::perror(argv[1]);
    return 1;
  }
  int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) {
    std::perror(argv[2]);
    return 1;
  }
  Counts counts;
  {
    ValueSink sink(out);
    std::vector<char> buf(kBlock);
    size_t held = 0;  // bytes of an unfinished line kept at the start of buf
    for (;;) {
      ssize_t n = ::read(in, buf.data() + held, buf.size() - held);
      if (n < 0) {
        std::perror("zemb_baseline: read");
        return 1;
      }
      counts.bytes += n;
      const char* p = buf.data();
      const char* end = buf.data() + held + static_cast<size_t>(n);
      if (n == 0) {  // a last line without its line feed
        if (end > p) tokenize_line(p, end, counts, sink);
        break;
      }
      while (const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p))) {
        tokenize_line(p, nl, counts, sink);
        p = nl + 1;
      }
      held = static_cast<size_t>(end - p);
      if (held == buf.size()) {  // a line longer than the block: take it in pieces
        tokenize_line(p, end, counts, sink);
        held = 0;
      }
      std::memmove(buf.data(), p, held);
    }
  }
  ::close(in);
  if (::close(out) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  std::printf("bytes=%lld lines=%lld ints=%lld reals=%lld texts=%lld checksum=%016llx\n",
              static_cast<long long>(counts.bytes), static_cast<long long>(counts.lines),
              static_cast<long long>(counts.ints), static_cast<long long>(counts.reals),
              static_cast<long long>(counts.texts),
              static_cast<unsigned long long>(counts.checksum));
  return 0;
}
