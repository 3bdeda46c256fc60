// The batch scheme, the progress display, continued cards, end releases and the faults.
#include <gtest/gtest.h>

#include "groups/doprop_fixture.h"
#include "support/expect.h"

namespace zemb::test {
namespace {

// n brick cards with values that differ from card to card.
std::string brick_cards(int n) {
  // Card k starts with k and the nodes k*10+1 to k*10+8, so card 2 reads "2 21 22 23 24 25 26 27
  // 28 2 3 0 1 2 3 4 0 0 2.5". A card lost, repeated or swapped where two batches meet therefore
  // changes the bytes of the file.
  std::string s;
  for (int k = 1; k <= n; ++k) {
    s += std::to_string(k);
    for (int node = 1; node <= 8; ++node) {
      s += ' ';
      s += std::to_string(k * 10 + node);
    }
    s += " 2 ";
    s += std::to_string(k % 3 + 1);
    s += " 0 1 2 3 4 0 0 ";
    s += std::to_string(k);
    s += ".5\n";
  }
  // END is not a card. It lets a test see through next_line that the group took its own cards and
  // nothing after them; with n = 0 it is the whole text.
  return s + "END\n";
}

// The material number cycles 2, 3, 1 with k, so neighbouring elements need different rows of the
// material table.
std::string membrane_cards(int n) {
  std::string s;
  for (int k = 1; k <= n; ++k)
    s += std::to_string(k) + " " + std::to_string(k) + " 2 3 4 " + std::to_string(k % 3 + 1) +
         " 20 1.5 0 0 0.25\n";
  return s + "END\n";
}

// Two floats per material (density, then angle), as the material phase leaves them.
const std::string kMaterials = ExpectedFile()
                                   .record("material", 1)
                                   .f32("density", 1)
                                   .f32("angle", 10)
                                   .record("material", 2)
                                   .f32("density", 2)
                                   .f32("angle", 20)
                                   .record("material", 3)
                                   .f32("density", 3)
                                   .f32("angle", 30)
                                   .bytes();

TEST(DopropBatches, AGroupInSeveralBatchesGivesTheSameFileAsInOne) {
  struct Case {
    const char* name;
    PropGroup small_pool;  // a pool for a few records at a time
    // Bytes that one element takes in the file, with long and with short records.
    size_t record_size, short_size;
  };
  const Case cases[] = {
      // 192 bytes hold 4 bricks: batches of 3.
      {"bricks from the pool start", {5, 25, 0, brick_cards(25), "", 192}, 48, 32},
      // Behind the 24-byte material table, 126 bytes hold 3 membranes: batches of 2.
      {"membranes behind their material table",
       {3, 7, 24, membrane_cards(7), kMaterials, 126},
       34,
       26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PropGroup whole = c.small_pool;
    // 64000 bytes take either group in one batch: 25 bricks need 1200 bytes, and the table with 7
    // membranes needs 262.
    whole.memsize = 64000;
    for (bool out_long : {true, false}) {
      SCOPED_TRACE(out_long ? "long" : "short");
      PropResult batched = run_doprop(c.small_pool, out_long);
      PropResult single = run_doprop(whole, out_long);
      // -1 is the status when the group is read to its end; a run that stops on an error gives 1.
      EXPECT_EQ(batched.status, -1) << batched.out;
      EXPECT_EQ(single.status, -1) << single.out;
      // The single-batch file is the reference for the batched one, so its own size is checked
      // first: 25 bricks make 1200 bytes long or 800 short, 7 membranes 238 or 182.
      EXPECT_EQ(single.file.size(),
                static_cast<size_t>(c.small_pool.nele) * (out_long ? c.record_size : c.short_size));
      EXPECT_TRUE(SameModel(
          ExpectedFile::records_of("element", single.file, out_long ? c.record_size : c.short_size),
          batched.file));
      // The last batch is a partial one (25 bricks go as eight batches of 3 and one of 1), and it
      // must not read past the last card.
      EXPECT_EQ(batched.next_line, "END");
      // The countdown runs on across batches.
      EXPECT_EQ(batched.out, single.out);
    }
  }
}

// The material table lies in the same pool ahead of the records, so each new batch has to start
// behind it. If a batch overwrote the table, elements read later would get wrong angles.
TEST(DopropBatches, BatchedMembranesKeepTheirMaterialAngles) {
  PropResult r = run_doprop({3, 7, 24, membrane_cards(7), kMaterials, 126}, true);
  // The loop below reads at fixed offsets, so a shorter file has to end the test here.
  ASSERT_EQ(r.file.size(), 7u * 34);
  for (int k = 1; k <= 7; ++k) {
    float wang;
    // The angle is at byte 22 of the 34-byte record: element 2 has it at byte 56, from material 3,
    // so 30 is expected. It is copied out because such an offset need not be aligned for a float.
    std::memcpy(&wang, r.file.data() + (k - 1) * 34 + 22, 4);
    EXPECT_EQ(wang, 10.0f * static_cast<float>(k % 3 + 1)) << "element " << k;
  }
}

// The opening line with the full count comes only above ten elements, and after it a number
// appears whenever the count left is a multiple of ten: 25 shows 20 and 10. Zero is not shown; the
// line is just cleared.
TEST(DopropBatches, ProgressLines) {
  struct Case {
    int32_t nele;
    std::string out;
  };
  const Case cases[] = {
      {0, kClearLine},
      {10, "   10 \r" + kClearLine},
      {11, "   11 elements remaining\r   10 \r" + kClearLine},
      {25, "   25 elements remaining\r   20 \r   10 \r" + kClearLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nele);
    PropResult r = run_doprop({5, c.nele, 0, brick_cards(c.nele), "", 64000}, true);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.out, c.out);
    // Each brick card takes one input line, and END is not counted as read.
    EXPECT_EQ(r.inpln, c.nele);
    EXPECT_EQ(r.file.size(), static_cast<size_t>(c.nele) * 48);
  }
}

// The room behind the table is divided by the record size and one record is held back. 95 / 48
// gives 1, which leaves none; 96 / 48 gives 2, which leaves one per batch. For membranes, 91 - 24
// = 67 bytes hold one 34-byte record, which again leaves none.
TEST(DopropBatches, APoolWithoutRoomForOneRecordIsTooBig) {
  const std::string kTooBig = "** Problem size is too big to fit in memory\n";
  struct Case {
    const char* name;
    PropGroup group;
    int status;
  };
  const Case cases[] = {
      // 95 bytes: one brick fits, but the batch keeps one record spare.
      {"bricks in 95 bytes", {5, 3, 0, brick_cards(3), "", 95}, 1},
      {"bricks in 96 bytes go one at a time", {5, 3, 0, brick_cards(3), "", 96}, -1},
      {"membranes behind a table that leaves 67 bytes",
       {3, 3, 24, membrane_cards(3), kMaterials, 91},
       1},
      {"gaps behind a table as large as the pool", {14, 1, 64, "1 1 2 1 0 0\nEND\n", "", 64}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PropResult r = run_doprop(c.group, true);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 1) {
      EXPECT_EQ(r.out.rfind(kTooBig, 0), 0u) << r.out;
      EXPECT_EQ(r.file, "");
      // The pool is checked before any card is read, so no input line is counted and nothing is
      // written.
      EXPECT_EQ(r.inpln, 0);
    } else {
      EXPECT_EQ(r.file.size(), 3u * 48);
    }
  }
}

// A negative count never runs out: the cards are read until the deck ends, which ends the run.
TEST(DopropBatches, ANegativeCountReadsUntilTheDeckEnds) {
  const std::string kEof =
      " ### Input error at line #5: Premature End Of File\n"
      "     Use \"free format\" input if possible\n";
  const PropGroup cases[] = {
      {1, -1, 0, "1 1 2 1 0\n2 2 3 1 0\n3 3 4 1 0\n4 4 5 1 0\n5 5 6 1 0\n", "", 42},
      {1, -70000, 0, "1 1 2 1 0\n2 2 3 1 0\n3 3 4 1 0\n4 4 5 1 0\n5 5 6 1 0\n", "", 64000},
      {12, -1, 0, "    A\n    B\nsecond\n    C\n    D\n", "", 64000},
  };
  for (const PropGroup& g : cases) {
    SCOPED_TRACE(testing::Message() << "type " << g.type << ", nele " << g.nele);
    PropResult r = run_doprop(g, true);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(kEof), std::string::npos) << r.out;
  }
}

// A card that ends early goes on at the next line, with the warning the first time only; the
// next element starts on the line after.
TEST(DopropBatches, CardsContinuedOnTheNextLine) {
  const std::string kWarning = "\a** Warning, input line #1: Premature End Of Line\n";
  struct Case {
    const char* name;
    PropGroup group;
    ExpectedFile want;  // long records
  };
  const Case cases[] = {
      {"bricks with Tref on the next line",
       {5, 2, 0,
        "1 1 2 3 4 5 6 7 8 2 3 0 1 2 3 4 0 0\n 55.5\n"
        "2 1 2 3 4 5 6 7 8 2 3 0 1 2 3 4 0 0\n 66.5 99 99\n"
        "END\n",
        "", 64000},
       solid_tail(long_nodes(element(1), {1, 2, 3, 4, 5, 6, 7, 8}), 3, {1, 2, 3, 4}, 2, 55.5f)
           .append(solid_tail(long_nodes(element(2), {1, 2, 3, 4, 5, 6, 7, 8}), 3, {1, 2, 3, 4}, 2,
                              66.5f))},
      {"thermal brick with its eighth node on the next line",
       {39, 1, 0, "1 0 0 2 1 0 3 4\n1.5 2.5 3.5 4.5 5.5 6\n1 2 3 4 5 6 7\n8\nEND\n", "", 64000},
       thermal_brick_tail(long_nodes(element(1), {1, 2, 3, 4, 5, 6, 7, 8}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PropResult r = run_doprop(c.group, true);
    EXPECT_EQ(r.status, -1) << r.out;
    EXPECT_TRUE(SameModel(c.want, r.file));
    EXPECT_EQ(r.next_line, "END");
    // The warning names the line that ended early. The thermal brick's card spans several lines
    // and its nodes start on the third, so the number is 3 there and 1 for the bricks.
    std::string want_warning =
        c.group.type == 39 ? "\a** Warning, input line #3: Premature End Of Line\n" : kWarning;
    // The whole output is compared, so a second warning, for the second brick, would fail here.
    // The values left over after 66.5 are dropped, as next_line shows.
    EXPECT_EQ(r.out, want_warning + kClearLine);
  }
}

TEST(DopropBatches, IntegerFieldsRejectADecimalPoint) {
  const std::string kNonLong = " ### Input error at line #1: Non-long value\n";
  // The boundary card starts with an integer node; the brick card's first field is a real.
  PropResult boundary = run_doprop({7, 1, 0, "5.0 1 2 3 4 1 1 0 1 1 1\n", "", 64000}, true);
  EXPECT_EQ(boundary.status, 1);
  // The message has to come first in the output, before any progress text.
  EXPECT_EQ(boundary.out.rfind(kNonLong, 0), 0u) << boundary.out;
  EXPECT_EQ(boundary.file, "");

  PropResult brick =
      run_doprop({5, 1, 0, "1.0 1 2 3 4 5 6 7 8 2 3 0 1 2 3 4 0 0 1\n", "", 64000}, true);
  EXPECT_EQ(brick.status, -1) << brick.out;
  EXPECT_EQ(brick.file.size(), 48u);
}

// A decimal digit equal to 1 at position p, counted from 0 at the right, sets bit p; other digits
// set nothing, so 12 gives 0x02. The seventh digit counts only when no higher digit stands before
// it: 1100000 gives 0x60, but 11000101 gives 0x05. Negative codes give 0.
TEST(DopropEndrel, EveryDecimalOneMarksItsPosition) {
  struct Case {
    int32_t code;
    int8_t mask;
  };
  const Case cases[] = {
      {0, 0},          {1, 0x01},       {10, 0x02},         {12, 0x02},       {111111, 0x3f},
      {1000001, 0x41}, {1100000, 0x60}, {11000000, 0},      {11000101, 0x05}, {2, 0},
      {-100, 0},       {1111111, 0x7f}, {2147483647, 0x00}, {-1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(endrel(c.code), c.mask) << "code " << c.code;
}

}  // namespace
}  // namespace zemb::test
