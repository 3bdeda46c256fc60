// The material cards' side effects and edges: the density rule, the tables left in the pool
// for the element card reader, the coded and flagged beam cards, and the capacity faults.
#include <gtest/gtest.h>

#include "groups/group_block.h"
#include "materials/domaters.h"

namespace zemb::test {
namespace {

const char kWarning[] = "   WT density not consistent with mass density, using WTDEN.\n";

struct DensityCase {
  float wt, ro, expected;
  bool warns;
};

TEST(DensityRule, WeightDensityWinsMassDensityFillsIn) {
  const DensityCase cases[] = {
      {0, 0.1f, 38.64f, false},  // from the mass density
      {40, 0.1f, 40, true},      // more than 1 % apart
      {39, 0.1f, 39, false},     // less than 1 % apart
      {40, 0, 40, false},        // no mass density to compare with
      {0, 0, 0, false},
      {1e-26f, 0, 1e-26f, false},  // too small to count as given, nothing to replace it
      {-5, 0.5f, 193.2f, false},   // a negative weight density counts as not given
  };
  for (const DensityCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "wt " << c.wt << " ro " << c.ro);
    RunFixture fx("");
    float got = wtms(fx.run(), c.wt, c.ro, 386.4f);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(fx.out(), c.warns ? kWarning : "");
  }
}

TEST(PoolTables, MembraneWeightsAndAnglesStayAtThePoolStart) {
  GroupRun r = run_groups(lines({control({3, 0, 2}), I(1) + I(1) + F10({"0", "0.1", "30"}),
                                 F10({"1"}), F10({"2"}), I(2) + I(0) + F10({"0.2", "0", "45"})}) +
                          blank_lines(4));
  ASSERT_EQ(r.status, -1);
  EXPECT_EQ(pool_f32(r, 0), 38.64f);  // awt entry 2m - 2: Wden of material m = 1
  EXPECT_EQ(pool_f32(r, 4), 30.0f);   // awt entry 2m - 1: Wang of material 1
  EXPECT_EQ(pool_f32(r, 8), 0.2f);
  EXPECT_EQ(pool_f32(r, 12), 45.0f);
  EXPECT_EQ(pool_i16(r, 16), 1);  // row counts at n1 = 4 * 2 * nmat
  EXPECT_EQ(pool_i16(r, 18), 0);
}

TEST(PoolTables, GapStiffnessesStayAtThePoolStart) {
  GroupRun r =
      run_groups(lines({control({14, 0, 2}), I(1) + F("100"), I(2) + F("250.5")}) + blank_lines(4));
  ASSERT_EQ(r.status, -1);
  EXPECT_EQ(pool_f32(r, 0), 100.0f);
  EXPECT_EQ(pool_f32(r, 4), 250.5f);
}

TEST(PoolTables, RigidLinkTableAndNodeList) {
  GroupRun r =
      run_groups(lines({control({13, 3}), I(0) + I(3), I(11) + I(12) + I(13) + I(99), I(0) + I(15),
                        I(101) + I(102) + I(103) + I(104) + I(105) + I(106) + I(107) + I(108) +
                            I(109) + I(110) + I(111) + I(112) + I(113) + I(114),
                        I(115) + I(7), I(0) + I(-2), I(5) + I(6), "next"}));
  ASSERT_EQ(r.status, -1);
  const int16_t irig[] = {2, 3, 14, 15, 0, 0};
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(pool_i16(r, 2 * k), irig[k]) << "irig entry " << k;
  // The node numbers start at n1 = 4 * nele; the fields after each element's nodes are dropped.
  const int16_t nodes[] = {11,  12,  13,  101, 102, 103, 104, 105, 106,
                           107, 108, 109, 110, 111, 112, 113, 114, 115};
  for (size_t k = 0; k < 18; ++k) EXPECT_EQ(pool_i16(r, 12 + 2 * k), nodes[k]) << "ia2 entry " << k;
  EXPECT_EQ(r.ghdr.nele, 3);  // the file counted links, the group keeps its elements
  EXPECT_EQ(r.inpln, 8);      // the element cards are consumed, the next card is not
}

TEST(BeamCards, SectionFlagAndUnknownCode) {
  struct FlagCase {
    std::string flag;
    bool wide;
  };
  const FlagCase flags[] = {{" A", true},  {"a ", true},  {"A", true},  {"AA", false},
                            {"  ", false}, {"B ", false}, {" b", false}};
  for (const FlagCase& c : flags) {
    SCOPED_TRACE("flag [" + c.flag + "]");
    std::string section = I(1) + F10({"1", "2", "3", "4", "5", "6"}) + F("7", 5) + F("8", 5) +
                          F10({"9", "10"}) + c.flag;
    GroupRun r = run_groups(lines({control({2, 0, 1, 0, 0, 1}), section}) + blank_lines(3) +
                            lines({"    1   xy" + F10({"1", "2", "3", "4"})}));
    ASSERT_EQ(r.status, -1);
    ExpectedFile f;
    Block b{f, true};
    b.header(2, 0, 4, {50, 44}, 2, false, {186 + 32 + 32 + 34, 0});
    b.elf({}, 0, {2, 0, 1, 0, 0, 1});
    b.arr(0, 28);
    b.arr(1, 32);
    b.arr(0, 48);
    b.arr(1, 34);
    b.floats("TY2_SECT", {1, 2, 3, 4, 5, 6, c.wide ? 9.0f : 7.0f, c.wide ? 10.0f : 8.0f});
    // An unknown code keeps its four values under code number 0, and no second card is read.
    f.record("coded entry").i16("NCL", 0);
    b.floats("coded entry", {1, 2, 3, 4, 0, 0, 0, 0});
    EXPECT_TRUE(SameModel(f, r.model));
  }
}

struct OverflowCase {
  const char* what;
  std::string deck;
  int32_t memsize;
  std::string message;
  int32_t inpln;  // line of the card at which the run ended
};

std::string membrane_rows(int n) {
  std::string s;
  for (int k = 0; k < n; ++k)
    s += F10({"1", "2", "3", "4", "5", "6", "7", "8"}) + "\n" + F10({"9", "10", "11"}) + "\n";
  return s;
}

TEST(Capacity, TablesThatDoNotFitEndTheRun) {
  const std::string too_big = "** Problem size is too big to fit in memory\n";
  // A 1000-byte pool: a membrane group of one material keeps its values from byte 4 * 3 = 12
  // on, room for (1000 - 12) / 4 - 1 = 246 values, 22 rows of 11. Without materials the
  // composite's values start at 0 (249 values: a laminate head and 82 plies), the thermal
  // brick's at 4 (248 values: 82 axis records).
  const OverflowCase cases[] = {
      {"23 rows of one membrane material",
       lines({control({3, 0, 1}), I(1) + I(23) + F10({"1"})}) + membrane_rows(23), 1000, too_big,
       2 + 46},
      {"8000 membrane materials: their weights and counts alone overflow",
       lines({control({3, 0, 8000})}), 64000, too_big, 1},
      {"a material count of -1 reads as 65535", lines({control({38, 0, -1})}), 64000, too_big, 1},
      {"rigid nodes beyond the node list",
       lines({control({13, 1}), I(0) + I(500)}) + blank_lines(40), 1000,
       " ### Dimension exceeded for RIGID elements at line # 2\n", 2},
      {"rigid link table beyond the pool", lines({control({13, 16001})}), 64000, too_big, 1},
      {"laminate plies beyond the values",
       lines({control({15, 0, 0, 1}), I(1) + I(400)}) + std::string(400, '\n'), 1000, too_big,
       2 + 83},
      {"material axes beyond the values",
       lines({control({39, 0, 0, 0, 300})}) + std::string(300, '\n'), 1000, too_big, 1 + 83},
  };
  for (const OverflowCase& c : cases) {
    SCOPED_TRACE(c.what);
    GroupRun r = run_groups(c.deck, {.memsize = c.memsize});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(c.message + "\n!!!!"), std::string::npos) << r.out;
    EXPECT_EQ(r.inpln, c.inpln);
    EXPECT_EQ(r.model, "");
  }
}

TEST(Capacity, TwentyTwoRowsStillFit) {
  GroupRun r = run_groups(
      lines({control({3, 0, 1}), I(1) + I(22) + F10({"1"})}) + membrane_rows(22) + blank_lines(4),
      {.memsize = 1000});
  EXPECT_EQ(r.status, -1) << r.out;
}

TEST(Capacity, NegativeCountsReadUntilTheDeckEnds) {
  // npar[3] = -1 asks for 4294967295 face loads of a brick group: the cards run out first.
  GroupRun r = run_groups(lines({control({5, 0, 0, -1}), "", ""}));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Premature End Of File"), std::string::npos) << r.out;
  // A stiffness-matrix element with a negative line count likewise.
  r = run_groups(lines({control({10, 1}), I(-1) + I(0), "x"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Premature End Of File"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace zemb::test

namespace zemb::test {
namespace {

// The longest laminate whose record size (10 bytes a ply, 6 of head) a 16-bit field holds.
TEST(Laminates, LongerThanTheArrayHeaderCanSayIsTooBig) {
  for (auto [plies, status] : {std::pair{3276, -1}, std::pair{3277, 1}}) {
    RunFixture fx("");
    fx.open_model();
    fx.run().ghdr.type = 15;
    fx.run().out_long = 1;
    int got = fx.call([&, n = plies](zemb::Run& run) { doarr(run, 1, static_cast<uint16_t>(n)); });
    EXPECT_EQ(got, status) << plies;
    if (status == 1) {
      EXPECT_NE(fx.out().find("** Problem size is too big to fit in memory\n"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace zemb::test
