// The deck reader: line pieces, true offsets, and where NUL and other control bytes are.
#include "input/deck.h"

#include <gtest/gtest.h>

#include <cstdlib>

#ifndef _WIN32
#include "support/child.h"
#endif
#include "support/harness.h"

namespace zemb::test {
namespace {

TEST(Deck, TellsWhichPiecesHoldAControlByte) {
  TempDir dir;
  std::string big(300000, 'x');  // more than one block, so the search crosses a refill
  for (size_t k = 100; k < big.size(); k += 101) big[k] = '\n';
  big[150000] = '\0';
  big[250001] = '\x07';
  // Tabs and carriage returns are text.
  std::string text = std::string("ab\0c\n", 5) + "pl\tain\r\n" + big + std::string("\nend\0\n", 6);
  text.append("tail", 4);
  std::string path = dir.write("with_nul.dat", text);  // NUL.* names a device on Windows
  Deck deck;
  ASSERT_TRUE(deck.open(path));
  char out[Deck::kMaxRead];
  bool eof = false;
  auto next = [&] {
    deck.read_line(out, &eof);
    return deck.last_had_control();
  };
  EXPECT_TRUE(next());
  EXPECT_FALSE(next());
  int with_nul = 0, pieces = 0;
  const auto end_line = static_cast<int64_t>(text.size()) - 9;  // where "end" starts
  while (deck.tell() < end_line) {
    with_nul += next() ? 1 : 0;
    ++pieces;
  }
  EXPECT_EQ(with_nul, 2) << pieces;
  EXPECT_TRUE(next());   // "end\0"
  EXPECT_FALSE(next());  // "tail", the last line without a line feed
  EXPECT_TRUE(eof);
  // Back to the start: the first line is found to hold its NUL again.
  deck.seek(0);
  EXPECT_TRUE(next());
  EXPECT_EQ(deck.tell(), 5);
}

// What follows the Ctrl-Z that ends a deck, once the reading has run into it: nothing to tell
// when it is what an editor leaves behind a last Ctrl-Z, else the number of bytes behind it.
struct CtrlZCut {
  const char* name;
  std::string text;
  int64_t rest;  // -1: nothing to tell
};

class DeckCtrlZ : public testing::TestWithParam<CtrlZCut> {};

TEST_P(DeckCtrlZ, TellsWhatFollowsIt) {
  const CtrlZCut& c = GetParam();
  TempDir dir;
  Deck deck;
  ASSERT_TRUE(deck.open(dir.write("deck.dat", c.text)));
  char out[Deck::kMaxRead];
  for (bool eof = false; !eof;) deck.read_line(out, &eof);
  const std::optional<Deck::CtrlZCut> cut = deck.take_ctrl_z_cut();
  ASSERT_EQ(cut.has_value(), c.rest >= 0);
  if (cut) {
    EXPECT_EQ(cut->rest, c.rest);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeckCtrlZ,
    testing::Values(CtrlZCut{"none", "a\nb\n", -1}, CtrlZCut{"last_byte", "a\n\x1A", -1},
                    CtrlZCut{"first_byte_then_its_line_end", "\x1A\r\n", -1},
                    CtrlZCut{"own_line_then_its_line_end", "a\n\x1A\n", -1},
                    CtrlZCut{"padding_around_its_line_end", "a\r\n\x1A\x1A\r\n\x1A\x1A", -1},
                    CtrlZCut{"inside_a_line_then_that_line_end", "a\x1A\r\n", 2},
                    CtrlZCut{"then_a_lone_cr", "a\n\x1A\r", 1},
                    CtrlZCut{"then_two_line_ends", "a\n\x1A\n\n", 2},
                    CtrlZCut{"text_behind_padding",
                             "a\n\x1A\x1A\x1A"
                             "b",
                             3},
                    CtrlZCut{"then_a_card",
                             "a\n\x1A"
                             "b\n",
                             2},
                    CtrlZCut{"far_more_than_a_block", "a\n\x1A" + std::string(300000, 'x'),
                             300000}),
    [](const testing::TestParamInfo<CtrlZCut>& info) { return info.param.name; });

TEST(DeckCtrlZ, IsToldOnceAndOnlyWhereTheReadingGetsThere) {
  TempDir dir;
  Deck deck;
  ASSERT_TRUE(deck.open(dir.write("deck.dat",
                                  "a\n\x1A"
                                  "b\n")));
  char out[Deck::kMaxRead];
  bool eof = false;
  EXPECT_FALSE(deck.take_ctrl_z_cut());  // not even in view
  deck.read_line(out, &eof);
  EXPECT_FALSE(eof);
  EXPECT_EQ(deck.read_line(out, &eof), 0u);
  EXPECT_TRUE(eof);
  EXPECT_TRUE(deck.take_ctrl_z_cut());
  EXPECT_FALSE(deck.take_ctrl_z_cut());
  deck.rewind();
  for (eof = false; !eof;) deck.read_line(out, &eof);
  EXPECT_FALSE(deck.take_ctrl_z_cut());
}

#ifndef _WIN32
// FIFOs are POSIX only.

// Every line piece with the offset it starts at, and the offset after the last.
struct Pieces {
  std::vector<std::pair<int64_t, std::string>> read;
  int64_t end = 0;
  bool operator==(const Pieces&) const = default;
};

Pieces read_all(Deck& deck) {
  Pieces p;
  char out[Deck::kMaxRead];
  bool eof = false;
  while (!eof) {
    int64_t at = deck.tell();
    size_t n = deck.read_line(out, &eof);
    p.read.emplace_back(at, std::string(out, n));
  }
  p.end = deck.tell();
  return p;
}

// A deck through a FIFO, its copy in memory or (with a small bound) in a scratch file, reads
// from every position as the same bytes from a file do: the pieces, their offsets, the end.
class DeckThroughAFifo : public testing::TestWithParam<size_t> {};

TEST_P(DeckThroughAFifo, ReadsFromEveryPositionAsAFileDoes) {
  std::string text;
  for (int k = 0; k < 40000; ++k) text += "card " + std::to_string(k * 7919 % 100003) + "\r\n";
  text += std::string(600, 'L') + "\n" + "after the end mark\x1a" + "never read\n";
  TempDir dir;
  Deck file;
  ASSERT_TRUE(file.open(dir.write("deck.dat", text)));
  const Pieces want = read_all(file);

  // Written in three parts with pauses, so that reads come back short.
  FifoFeed feed(dir.file("fifo"),
                {text.substr(0, 1000), text.substr(1000, 200000), text.substr(201000)});
  Deck fifo;
  fifo.set_copy_in_memory(GetParam());
  ASSERT_TRUE(fifo.open(dir.file("fifo")));
  EXPECT_TRUE(read_all(fifo) == want);
  // Back to the start, and to positions far behind the reader's buffer.
  for (size_t k : {size_t{0}, want.read.size() / 3, size_t{7}, want.read.size() - 2}) {
    fifo.seek(want.read[k].first);
    file.seek(want.read[k].first);
    EXPECT_TRUE(read_all(fifo) == read_all(file)) << "from piece " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(CopyBounds, DeckThroughAFifo,
                         testing::Values(Deck::kCopyInMemory, size_t{1000}, size_t{0}));

// Without a directory for the scratch file the copy past the bound stays in memory.
TEST(DeckThroughAFifo, WithoutAScratchFileKeepsTheCopyInMemory) {
  std::string text;
  for (int k = 0; k < 5000; ++k) text += "card " + std::to_string(k) + "\n";
  TempDir dir;
  Deck file;
  ASSERT_TRUE(file.open(dir.write("deck.dat", text)));
  const Pieces want = read_all(file);
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string before = tmpdir ? tmpdir : "";
  ::setenv("TMPDIR", dir.file("none").c_str(), 1);
  Pieces got;
  {
    FifoFeed feed(dir.file("fifo"), {text.substr(0, 700), text.substr(700)});
    Deck fifo;
    fifo.set_copy_in_memory(1000);
    EXPECT_TRUE(fifo.open(dir.file("fifo")));
    got = read_all(fifo);
    fifo.seek(want.read[3].first);
    file.seek(want.read[3].first);
    EXPECT_TRUE(read_all(fifo) == read_all(file));
  }
  if (tmpdir)
    ::setenv("TMPDIR", before.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  EXPECT_TRUE(got == want);
}
#endif  // _WIN32

}  // namespace
}  // namespace zemb::test
