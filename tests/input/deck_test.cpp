// The deck reader: line pieces, true offsets, and where NUL bytes are.
#include "input/deck.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace zemb::test {
namespace {

TEST(Deck, TellsWhichPiecesHoldANul) {
  TempDir dir;
  std::string big(300000, 'x');  // more than one block, so the search crosses a refill
  for (size_t k = 100; k < big.size(); k += 101) big[k] = '\n';
  big[150000] = '\0';
  std::string text = std::string("ab\0c\n", 5) + "plain\n" + big + std::string("\nend\0\n", 6);
  text.append("tail", 4);
  std::string path = dir.write("with_nul.dat", text);  // NUL.* names a device on Windows
  Deck deck;
  ASSERT_TRUE(deck.open(path));
  char out[Deck::kMaxRead];
  bool eof = false;
  auto next = [&] {
    deck.read_line(out, &eof);
    return deck.last_had_nul();
  };
  EXPECT_TRUE(next());
  EXPECT_FALSE(next());
  int with_nul = 0, pieces = 0;
  const auto end_line = static_cast<int64_t>(text.size()) - 9;  // where "end" starts
  while (deck.tell() < end_line) {
    with_nul += next() ? 1 : 0;
    ++pieces;
  }
  EXPECT_EQ(with_nul, 1) << pieces;
  EXPECT_TRUE(next());   // "end\0"
  EXPECT_FALSE(next());  // "tail", the last line without a line feed
  EXPECT_TRUE(eof);
  // Back to the start: the first line is found to hold its NUL again.
  deck.seek(0);
  EXPECT_TRUE(next());
  EXPECT_EQ(deck.tell(), 5);
}

}  // namespace
}  // namespace zemb::test
