// Bytes written behind the caller's back reach the file whole and in order, a failed write is
// always told, and once stopped nothing more is written.
#include "platform/write_behind.h"

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace zemb::test {
namespace {

constexpr size_t kPiece = 1000;

// Text of n bytes that no shift or repeat of a piece can match.
std::string numbered_bytes(size_t n) {
  std::string text;
  for (size_t k = 0; text.size() < n; ++k) text += std::to_string(k) + ",";
  text.resize(n);
  return text;
}

std::string file_bytes(platform::File file) {
  std::string text(1 << 20, '\0');
  size_t have = 0;
  for (int64_t got; (got = platform::read_at(file, static_cast<int64_t>(have), text.data() + have,
                                             text.size() - have)) > 0;)
    have += static_cast<size_t>(got);
  text.resize(have);
  return text;
}

// Appends text in steps of the given size, handing each full piece over.
bool put(platform::WriteBehind& behind, const std::string& text, size_t step) {
  for (size_t at = 0; at < text.size(); at += step) {
    const size_t n = std::min(step, text.size() - at);
    if (behind.filled() + n > behind.piece_bytes() && !behind.hand_over()) return false;
    behind.append(text.data() + at, n);
  }
  return behind.hand_over();
}

struct Shape {
  size_t pieces, batch, step, bytes;
};

class WriteBehindShapes : public testing::TestWithParam<Shape> {};

TEST_P(WriteBehindShapes, BytesArriveWholeAndInOrder) {
  const Shape s = GetParam();
  platform::File file = platform::open_scratch();
  ASSERT_TRUE(file.valid());
  const std::string text = numbered_bytes(s.bytes);
  {
    platform::WriteBehind behind(kPiece, s.pieces, s.batch);
    behind.start(file);
    ASSERT_TRUE(put(behind, text, s.step));
    // What was handed over can be read back once drained, as the header's rewrite needs.
    ASSERT_TRUE(behind.drain());
    EXPECT_EQ(file_bytes(file), text);
    behind.stop();
  }
  EXPECT_EQ(file_bytes(file), text);
  platform::close(file);
}

INSTANTIATE_TEST_SUITE_P(Table, WriteBehindShapes,
                         testing::Values(Shape{2, 1, 7, 0}, Shape{2, 1, 7, 999},
                                         Shape{2, 1, 1000, 1000}, Shape{2, 1, 13, 50000},
                                         Shape{4, 3, 13, 50000}, Shape{4, 3, 1000, 64000},
                                         Shape{8, 6, 333, 200000}, Shape{3, 9, 1, 5000}));

TEST(WriteBehind, DrainedTwiceAndRestartedOnAnotherFile) {
  platform::WriteBehind behind(kPiece, 4, 3);
  for (int round = 0; round < 3; ++round) {
    platform::File file = platform::open_scratch();
    ASSERT_TRUE(file.valid());
    const std::string text = numbered_bytes(10000 + 1000 * static_cast<size_t>(round));
    behind.start(file);
    ASSERT_TRUE(put(behind, text.substr(0, 4321), 100));
    ASSERT_TRUE(behind.drain());
    ASSERT_TRUE(put(behind, text.substr(4321), 100));
    ASSERT_TRUE(behind.drain());
    behind.stop();
    EXPECT_EQ(file_bytes(file), text) << round;
    platform::close(file);
  }
}

// A file that refuses every write (opened for reading only): the failure is told by a later
// hand-over or by drain(), whichever comes first, and stays told.
TEST(WriteBehind, FailedWriteIsNeverLost) {
  TempDir dir;
  const std::string name = dir.write("read-only", "");
  for (size_t pieces_before_drain : {1, 2, 5, 40}) {
    platform::File file = platform::open_read(name);
    ASSERT_TRUE(file.valid());
    platform::WriteBehind behind(kPiece, 4, 3);
    behind.start(file);
    bool told = false;
    for (size_t k = 0; k < pieces_before_drain; ++k) {
      behind.append(std::string(kPiece, 'x').data(), kPiece);
      told = !behind.hand_over() || told;
    }
    EXPECT_FALSE(behind.drain()) << pieces_before_drain;
    EXPECT_TRUE(behind.failed());
    behind.append("y", 1);
    EXPECT_FALSE(behind.hand_over());
    behind.stop();
    EXPECT_TRUE(behind.failed());
    platform::close(file);
    EXPECT_EQ(read_file(name), "");
  }
}

// stop() drops what waits and ends the thread: the file does not grow afterwards.
TEST(WriteBehind, NothingIsWrittenAfterStop) {
  for (int round = 0; round < 20; ++round) {
    platform::File file = platform::open_scratch();
    ASSERT_TRUE(file.valid());
    const std::string text = numbered_bytes(20 * kPiece);
    std::string after_stop;
    {
      platform::WriteBehind behind(kPiece, 4, 3);
      behind.start(file);
      ASSERT_TRUE(put(behind, text, kPiece));
      behind.stop();
      after_stop = file_bytes(file);
      // Whole pieces from the start, never a torn one.
      EXPECT_EQ(after_stop.size() % kPiece, 0u);
      EXPECT_EQ(after_stop, text.substr(0, after_stop.size()));
    }
    EXPECT_EQ(file_bytes(file), after_stop);
    platform::close(file);
  }
}

}  // namespace
}  // namespace zemb::test
