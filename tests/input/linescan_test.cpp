// The line scan of the fast path: every variant the build has must agree, byte for byte, with
// the plain definition (the first line feed, unless a byte that text does not hold comes first).
#include "input/linescan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zemb::test {
namespace {

size_t by_definition(const std::string& bytes, size_t n) {
  for (size_t k = 0; k < n && k < bytes.size(); ++k) {
    const auto c = static_cast<unsigned char>(bytes[k]);
    if (c == '\n') return k;
    if (c < 32 && c != '\t' && c != '\r') return kNotText;
  }
  return kNoLineEnd;
}

// Scans in a buffer padded as the deck's view is, so that whole words can be loaded.
template <class Scan>
size_t scanned(Scan scan, const std::string& bytes, size_t n) {
  std::vector<char> view(bytes.begin(), bytes.end());
  view.resize(n + 32, 'x');
  return scan(view.data(), n);
}

void expect_all_variants(const std::string& bytes, size_t n) {
  const size_t expected = by_definition(bytes, n);
  EXPECT_EQ(scanned(linescan::find_line_end_portable, bytes, n), expected) << "portable";
#if defined(__SSE2__)
  EXPECT_EQ(scanned(linescan::find_line_end_sse2, bytes, n), expected) << "sse2";
#endif
  EXPECT_EQ(scanned(find_line_end, bytes, n), expected) << "default";
}

struct Line {
  const char* name;
  std::string bytes;
  size_t scanned;  // how many bytes the scan may look at
};

class LineScan : public testing::TestWithParam<Line> {};

TEST_P(LineScan, AgreesWithTheDefinition) {
  expect_all_variants(GetParam().bytes, GetParam().scanned);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineScan,
    testing::Values(Line{"plain", "1 2 3\nnext line\n", 255}, Line{"empty", "\n", 255},
                    Line{"cr_lf", "1 2 3\r\n", 255}, Line{"tabs", "\t1\t2\n", 255},
                    Line{"high_bytes", "1\xA0 2\xFF\x80\n", 255},
                    Line{"nul", std::string("1 2\0 3\n", 7), 255},
                    Line{"control_first", "\x01 2 3\n", 255},
                    Line{"control_after_the_line_feed", "1 2\n\x01\n", 255},
                    Line{"ctrl_z", "1 2\x1A\n", 255},
                    // A blank right behind a byte below 32 (a borrow in the word may flag it).
                    Line{"blank_after_tab", "1\t 2 \r 3\n", 255},
                    Line{"line_feed_at_15", std::string(15, ' ') + "\n", 255},
                    Line{"line_feed_at_16", std::string(16, ' ') + "\n", 255},
                    Line{"line_feed_at_254", std::string(254, '7') + "\n", 255},
                    Line{"line_feed_past_the_scan", std::string(255, '7') + "\n", 255},
                    Line{"line_feed_just_past_a_short_scan", "12345678\n", 8},
                    Line{"no_line_feed", std::string(300, '7'), 255}),
    [](const testing::TestParamInfo<Line>& info) { return std::string(info.param.name); });

// Random lines of the bytes that matter, at every offset in a word.
TEST(LineScan, RandomLinesAgree) {
  static const char kBytes[] = {' ',    '1',    '.',    ',',    '\t',   '\r',   '\n', '\0',
                                '\x01', '\x1F', '\x20', '\x7F', '\x80', '\xFF', 'E',  '-'};
  std::mt19937 random(20261222);
  for (int round = 0; round < 20000; ++round) {
    std::string line(1 + random() % 80, ' ');
    for (char& c : line)
      c = random() % 4 == 0 ? kBytes[random() % sizeof kBytes]
                            : static_cast<char>('0' + random() % 10);
    expect_all_variants(line, 1 + random() % 80);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace zemb::test
