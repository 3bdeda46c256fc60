// Every element type's cards in long and short form, compared with records worked out by hand.
#include <gtest/gtest.h>

#include "groups/doprop_fixture.h"

namespace zemb::test {
namespace {

struct TypeCase {
  const char* name;
  PropGroup group;
  std::string want_long;
  std::string want_short;
  size_t long_size, short_size;
};

std::string floats(std::initializer_list<float> vs) {
  Bytes b;
  for (float v : vs) b.f32(v);
  return b;
}

// Two floats per material (density, then angle), as the material phase leaves them.
const std::string kMembraneMaterials = floats({1.0f, 10.0f, 2.0f, 20.0f, 3.0f, 30.0f});

std::string ty3_long(int32_t i, int32_t j, int32_t k, int32_t l, int16_t mat, float thick,
                     float wang, float tref, float pres) {
  return Bytes().i32(i).i32(j).i32(k).i32(l).i16(mat).f32(thick).f32(wang).f32(tref).f32(pres);
}
std::string ty3_short(uint16_t i, uint16_t j, uint16_t k, uint16_t l, int16_t mat, float thick,
                      float wang, float tref, float pres) {
  return Bytes().u16(i).u16(j).u16(k).u16(l).i16(mat).f32(thick).f32(wang).f32(tref).f32(pres);
}

const std::string kMembraneCards =
    "1 1 2 3 4 2 70.5 1.25 9 9 0.125\n"
    "2 70001 6 7 8 2 71.5 2.25 9.5 9 0.25\n"
    "3 9 10 11 12 3 0 0 0 0 1\n"
    "4 9 10 11 12 4 0 0 0 0 1\n"
    "5 9 10 11 12 0 0 0 0 0 1\n"
    "END\n";
const std::string kMembraneLong = ty3_long(1, 2, 3, 4, 2, 0.125f, 20.0f, 70.5f, 1.25f) +
                                  ty3_long(70001, 6, 7, 8, 2, 0.25f, 20.0f, 71.5f, 2.25f) +
                                  ty3_long(9, 10, 11, 12, 3, 1.0f, 30.0f, 0.0f, 0.0f) +
                                  ty3_long(9, 10, 11, 12, 4, 1.0f, 0.0f, 0.0f, 0.0f) +
                                  ty3_long(9, 10, 11, 12, 0, 1.0f, 0.0f, 0.0f, 0.0f);
const std::string kMembraneShort = ty3_short(1, 2, 3, 4, 2, 0.125f, 20.0f, 70.5f, 1.25f) +
                                   ty3_short(4465, 6, 7, 8, 2, 0.25f, 20.0f, 71.5f, 2.25f) +
                                   ty3_short(9, 10, 11, 12, 3, 1.0f, 30.0f, 0.0f, 0.0f) +
                                   ty3_short(9, 10, 11, 12, 4, 1.0f, 0.0f, 0.0f, 0.0f) +
                                   ty3_short(9, 10, 11, 12, 0, 1.0f, 0.0f, 0.0f, 0.0f);

const std::string kCompositeCards =
    "1 1 2 3 4 70000 45.0 0.5 100 20 -2\n"
    "2 5 6 7 8 3 -30 0 1e2 2.5d1 7\n"
    "END\n";
const std::string kCompositeLong =
    Bytes().i32(1).i32(2).i32(3).i32(4).i32(-2).i32(70000).f32(45.0f).f32(100.0f).f32(0.5f).f32(
        20.0f) +
    Bytes().i32(5).i32(6).i32(7).i32(8).i32(7).i32(3).f32(-30.0f).f32(100.0f).f32(0.0f).f32(25.0f);
const std::string kCompositeShort =
    Bytes().u16(1).u16(2).u16(3).u16(4).i16(-2).i16(4464).f32(45.0f).f32(100.0f).f32(0.5f).f32(
        20.0f) +
    Bytes().u16(5).u16(6).u16(7).u16(8).i16(7).i16(3).f32(-30.0f).f32(100.0f).f32(0.0f).f32(25.0f);

const std::string kThermalBoundaryCards = "7 0 0 100.5 1\n70000 1.5 2.5 -4 0.5\nEND\n";
const std::string kThermalBoundaryLong =
    Bytes().i32(7).f32(100.5f).f32(1.0f).i32(70000).f32(-4.0f).f32(0.5f);
const std::string kThermalBoundaryShort =
    Bytes().u16(7).f32(100.5f).f32(1.0f).u16(4464).f32(-4.0f).f32(0.5f);

// Extra fields behind Tint are lost: the face line is still the element's second line.
const std::string kThermalTetraCards =
    "1 0 0 2 1 0 3 4 99 99\n"
    "1 2 3 4 5\n"
    "11 12 13 14 15 16 17 18 19 70000\n"
    "2 0.5 0.5 1 0 0.5 1 1\n"
    "0 0 0 0 -1\n"
    "21 22 23 24 25 26 27 28 29 30\n"
    "END\n";
const std::string kThermalTetraLong = Bytes()
                                          .i32(11)
                                          .i32(12)
                                          .i32(13)
                                          .i32(14)
                                          .i32(15)
                                          .i32(16)
                                          .i32(17)
                                          .i32(18)
                                          .i32(19)
                                          .i32(70000)
                                          .i16(2)
                                          .i16(1)
                                          .i16(3)
                                          .i16(4)
                                          .i16(1)
                                          .i16(2)
                                          .i16(3)
                                          .i16(4)
                                          .i16(5)
                                          .add(Bytes()
                                                   .i32(21)
                                                   .i32(22)
                                                   .i32(23)
                                                   .i32(24)
                                                   .i32(25)
                                                   .i32(26)
                                                   .i32(27)
                                                   .i32(28)
                                                   .i32(29)
                                                   .i32(30)
                                                   .i16(1)
                                                   .i16(0)
                                                   .i16(1)
                                                   .i16(1)
                                                   .i16(0)
                                                   .i16(0)
                                                   .i16(0)
                                                   .i16(0)
                                                   .i16(-1));
const std::string kThermalTetraShort = Bytes()
                                           .u16(11)
                                           .u16(12)
                                           .u16(13)
                                           .u16(14)
                                           .u16(15)
                                           .u16(16)
                                           .u16(17)
                                           .u16(18)
                                           .u16(19)
                                           .u16(4464)
                                           .i16(2)
                                           .i16(1)
                                           .i16(3)
                                           .i16(4)
                                           .i16(1)
                                           .i16(2)
                                           .i16(3)
                                           .i16(4)
                                           .i16(5)
                                           .add(Bytes()
                                                    .u16(21)
                                                    .u16(22)
                                                    .u16(23)
                                                    .u16(24)
                                                    .u16(25)
                                                    .u16(26)
                                                    .u16(27)
                                                    .u16(28)
                                                    .u16(29)
                                                    .u16(30)
                                                    .i16(1)
                                                    .i16(0)
                                                    .i16(1)
                                                    .i16(1)
                                                    .i16(0)
                                                    .i16(0)
                                                    .i16(0)
                                                    .i16(0)
                                                    .i16(-1));

const std::string kThermalBrickCards =
    "1 0 0 2 1 0 3 4\n"
    "1.5 2.5 3.5 4.5 5.5 6\n"
    "1 2 3 4 5 6 7 70000\n"
    "END\n";
const std::string kThermalBrickLong = Bytes()
                                          .i32(1)
                                          .i32(2)
                                          .i32(3)
                                          .i32(4)
                                          .i32(5)
                                          .i32(6)
                                          .i32(7)
                                          .i32(70000)
                                          .i16(2)
                                          .i16(1)
                                          .i16(3)
                                          .i16(4)
                                          .i16(6)
                                          .f32(1.5f)
                                          .f32(2.5f)
                                          .f32(3.5f)
                                          .f32(4.5f)
                                          .f32(5.5f);
const std::string kThermalBrickShort = Bytes()
                                           .u16(1)
                                           .u16(2)
                                           .u16(3)
                                           .u16(4)
                                           .u16(5)
                                           .u16(6)
                                           .u16(7)
                                           .u16(4464)
                                           .i16(2)
                                           .i16(1)
                                           .i16(3)
                                           .i16(4)
                                           .i16(6)
                                           .f32(1.5f)
                                           .f32(2.5f)
                                           .f32(3.5f)
                                           .f32(4.5f)
                                           .f32(5.5f);

const std::string kThermalPlanarCards = "1 1 2 3 4 2 1.5 2.5 3.5 4.5 5.5 6 0 0.25\nEND\n";
const std::string kThermalPlanarLong = Bytes()
                                           .i32(1)
                                           .i32(2)
                                           .i32(3)
                                           .i32(4)
                                           .i16(2)
                                           .i16(6)
                                           .f32(1.5f)
                                           .f32(2.5f)
                                           .f32(3.5f)
                                           .f32(4.5f)
                                           .f32(5.5f)
                                           .f32(0.25f);
const std::string kThermalPlanarShort = Bytes()
                                            .u16(1)
                                            .u16(2)
                                            .u16(3)
                                            .u16(4)
                                            .i16(2)
                                            .i16(6)
                                            .f32(1.5f)
                                            .f32(2.5f)
                                            .f32(3.5f)
                                            .f32(4.5f)
                                            .f32(5.5f)
                                            .f32(0.25f);

const TypeCase kCases[] = {
    {"truss",
     {1, 2, 0, "1 5 6 2 20.5\n2 70000 8 1 -3.25\nEND\n", "", 64000},
     Bytes().i32(5).i32(6).i16(2).f32(20.5f).i32(70000).i32(8).i16(1).f32(-3.25f),
     Bytes().u16(5).u16(6).i16(2).f32(20.5f).u16(4464).u16(8).i16(1).f32(-3.25f),
     14,
     10},
    {"beam, offsets on a second line for flag 1 only",
     {2, 2, 0,
      "1 10 20 30 4 5 6 7 8 9 111111 1000001 0 1\n"
      " 0.5 0.25 -1.5 2 3 4\n"
      "2 70000 21 31 1 2 0 0 0 -1 0 10 0 2\n"
      "END\n",
      "", 64000},
     Bytes()
         .i32(10)
         .i32(20)
         .i32(30)
         .i16(4)
         .i16(5)
         .i16(6)
         .i16(7)
         .i16(8)
         .i16(9)
         .i8(0x3f)
         .i8(0x41)
         .f32(0.5f)
         .f32(0.25f)
         .f32(-1.5f)
         .f32(2.0f)
         .f32(3.0f)
         .f32(4.0f)
         .add(Bytes()
                  .i32(70000)
                  .i32(21)
                  .i32(31)
                  .i16(1)
                  .i16(2)
                  .i16(0)
                  .i16(0)
                  .i16(0)
                  .i16(-1)
                  .i8(0)
                  .i8(0x02)
                  .f32(0)
                  .f32(0)
                  .f32(0)
                  .f32(0)
                  .f32(0)
                  .f32(0)),
     Bytes()
         .u16(10)
         .u16(20)
         .u16(30)
         .i16(4)
         .i16(5)
         .i16(6)
         .i16(7)
         .i16(8)
         .i16(9)
         .i8(0x3f)
         .i8(0x41)
         .f32(0.5f)
         .f32(0.25f)
         .f32(-1.5f)
         .f32(2.0f)
         .f32(3.0f)
         .f32(4.0f)
         .add(Bytes()
                  .u16(4464)
                  .u16(21)
                  .u16(31)
                  .i16(1)
                  .i16(2)
                  .i16(0)
                  .i16(0)
                  .i16(0)
                  .i16(-1)
                  .i8(0)
                  .i8(0x02)
                  .f32(0)
                  .f32(0)
                  .f32(0)
                  .f32(0)
                  .f32(0)
                  .f32(0)),
     50,
     44},
    {"membrane, angle of the element's material",
     {3, 5, 24, kMembraneCards, kMembraneMaterials, 64000},
     kMembraneLong,
     kMembraneShort,
     34,
     26},
    {"two-dimensional solid, as the membrane",
     {4, 5, 24, kMembraneCards, kMembraneMaterials, 64000},
     kMembraneLong,
     kMembraneShort,
     34,
     26},
    {"brick",
     {5, 1, 0, "1 1 2 3 4 5 6 7 70000 2 3 0 1 2 3 -4 0 0 55.5\nEND\n", "", 64000},
     Bytes()
         .i32(1)
         .i32(2)
         .i32(3)
         .i32(4)
         .i32(5)
         .i32(6)
         .i32(7)
         .i32(70000)
         .i16(3)
         .i16(1)
         .i16(2)
         .i16(3)
         .i16(-4)
         .i16(2)
         .f32(55.5f),
     Bytes()
         .u16(1)
         .u16(2)
         .u16(3)
         .u16(4)
         .u16(5)
         .u16(6)
         .u16(7)
         .u16(4464)
         .i16(3)
         .i16(1)
         .i16(2)
         .i16(3)
         .i16(-4)
         .i16(2)
         .f32(55.5f),
     48,
     32},
    {"plate/shell",
     {6, 1, 0, "1 1 2 3 4 70000 2 0 0.5 100 1.5 2.5\nEND\n", "", 64000},
     Bytes().i32(1).i32(2).i32(3).i32(4).i32(70000).i16(2).f32(0.5f).f32(100.0f).f32(1.5f).f32(
         2.5f),
     Bytes().u16(1).u16(2).u16(3).u16(4).u16(4464).i16(2).f32(0.5f).f32(100.0f).f32(1.5f).f32(2.5f),
     38,
     28},
    {"boundary, codes cut to 8 bits",
     {7, 1, 0, "5 1 2 3 70000 300 -1 0 1.5 2.5 3.5\nEND\n", "", 64000},
     Bytes().i32(5).i32(1).i32(2).i32(3).i32(70000).i8(44).i8(-1).f32(1.5f).f32(2.5f).f32(3.5f),
     Bytes().u16(5).u16(1).u16(2).u16(3).u16(4464).i8(44).i8(-1).f32(1.5f).f32(2.5f).f32(3.5f),
     34,
     24},
    {"tetrahedron",
     {9, 1, 0, "1 1 2 3 4 5 6 7 8 9 70000 2 3 0 1 2 3 4 55.5\nEND\n", "", 64000},
     Bytes()
         .i32(1)
         .i32(2)
         .i32(3)
         .i32(4)
         .i32(5)
         .i32(6)
         .i32(7)
         .i32(8)
         .i32(9)
         .i32(70000)
         .i16(3)
         .i16(1)
         .i16(2)
         .i16(3)
         .i16(4)
         .i16(2)
         .f32(55.5f),
     Bytes()
         .u16(1)
         .u16(2)
         .u16(3)
         .u16(4)
         .u16(5)
         .u16(6)
         .u16(7)
         .u16(8)
         .u16(9)
         .u16(4464)
         .i16(3)
         .i16(1)
         .i16(2)
         .i16(3)
         .i16(4)
         .i16(2)
         .f32(55.5f),
     56,
     36},
    {"gap, stiffness of the element's material",
     {14, 3, 8, "1 1 2 2 0 3\n2 3 70000 1 0 -1\n3 5 6 3 0 0\nEND\n", floats({1000.0f, 2000.0f}),
      64000},
     Bytes()
         .i32(1)
         .i32(2)
         .i16(2)
         .f32(2000.0f)
         .i16(3)
         .i32(3)
         .i32(70000)
         .i16(1)
         .f32(1000.0f)
         .i16(-1)
         .i32(5)
         .i32(6)
         .i16(3)
         .f32(0.0f)
         .i16(0),
     Bytes()
         .u16(1)
         .u16(2)
         .i16(2)
         .f32(2000.0f)
         .i16(3)
         .u16(3)
         .u16(4464)
         .i16(1)
         .f32(1000.0f)
         .i16(-1)
         .u16(5)
         .u16(6)
         .i16(3)
         .f32(0.0f)
         .i16(0),
     16,
     12},
    {"thin composite",
     {15, 2, 0, kCompositeCards, "", 64000},
     kCompositeLong,
     kCompositeShort,
     40,
     28},
    {"thick sandwich composite, as the thin one",
     {16, 2, 0, kCompositeCards, "", 64000},
     kCompositeLong,
     kCompositeShort,
     40,
     28},
    {"thermal boundary",
     {35, 2, 0, kThermalBoundaryCards, "", 64000},
     kThermalBoundaryLong,
     kThermalBoundaryShort,
     12,
     10},
    {"voltage boundary",
     {45, 2, 0, kThermalBoundaryCards, "", 64000},
     kThermalBoundaryLong,
     kThermalBoundaryShort,
     12,
     10},
    {"thermal tetrahedron, three lines each",
     {38, 2, 0, kThermalTetraCards, "", 64000},
     kThermalTetraLong,
     kThermalTetraShort,
     58,
     38},
    {"electrostatic tetrahedron",
     {48, 2, 0, kThermalTetraCards, "", 64000},
     kThermalTetraLong,
     kThermalTetraShort,
     58,
     38},
    {"thermal brick, three lines each",
     {39, 1, 0, kThermalBrickCards, "", 64000},
     kThermalBrickLong,
     kThermalBrickShort,
     62,
     46},
    {"electrostatic brick",
     {49, 1, 0, kThermalBrickCards, "", 64000},
     kThermalBrickLong,
     kThermalBrickShort,
     62,
     46},
    {"two-dimensional thermal",
     {40, 1, 0, kThermalPlanarCards, "", 64000},
     kThermalPlanarLong,
     kThermalPlanarShort,
     44,
     36},
    {"two-dimensional electrostatic",
     {50, 1, 0, kThermalPlanarCards, "", 64000},
     kThermalPlanarLong,
     kThermalPlanarShort,
     44,
     36},
};

TEST(DopropTypes, EveryTypeWritesItsRecordsLongAndShort) {
  for (const TypeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    for (bool out_long : {true, false}) {
      SCOPED_TRACE(out_long ? "long" : "short");
      PropResult r = run_doprop(c.group, out_long);
      EXPECT_EQ(r.status, -1) << r.out;
      EXPECT_TRUE(same_records(r.file, out_long ? c.want_long : c.want_short,
                               out_long ? c.long_size : c.short_size));
      // Each group ends exactly at its last card, whatever the lines per element.
      EXPECT_EQ(r.next_line, "END");
      // Few elements: no remaining count, no countdown step, only the clearing line.
      EXPECT_EQ(r.out, kClearLine);
    }
  }
}

// Pipes leave no records; column 5 holding B or b marks a second line to read past.
TEST(DopropTypes, PipeCardsAreReadPastWithTheirSecondLines) {
  PropGroup g{12,
              4,
              0,
              "   1A 1 2\n"
              "   2B 2 3\n"
              "second line of 2\n"
              "   3b 3 4\n"
              "second line of 3\n"
              "   4x 4 5\n"
              "END\n",
              "",
              64000};
  for (bool out_long : {true, false}) {
    PropResult r = run_doprop(g, out_long);
    EXPECT_EQ(r.status, -1) << r.out;
    EXPECT_EQ(r.file, "");
    EXPECT_EQ(r.inpln, 6);
    EXPECT_EQ(r.next_line, "END");
  }
}

// The tables as the material phase leaves them for elements of 3, 1 and 2 nodes: each link
// from the primary node becomes a record; the one-node element still takes its node.
TEST(DopropTypes, RigidElementsWriteOneRecordPerLink) {
  Bytes pool;
  pool.i16(2).i16(3).i16(0).i16(1).i16(1).i16(2);             // irig, 12 bytes = n1
  pool.i16(100).i16(101).i16(-2).i16(200).i16(300).i16(301);  // ia2
  PropGroup g{13, 3, 12, "END\n", pool, 64000};
  std::string want_long = Bytes()
                              .i32(100)
                              .i32(101)
                              .i32(1)
                              .i16(2)
                              .i32(100)
                              .i32(-2)
                              .i32(1)
                              .i16(2)
                              .i32(300)
                              .i32(301)
                              .i32(3)
                              .i16(1);
  std::string want_short = Bytes()
                               .u16(100)
                               .u16(101)
                               .u16(1)
                               .i16(2)
                               .u16(100)
                               .u16(0xfffe)
                               .u16(1)
                               .i16(2)
                               .u16(300)
                               .u16(301)
                               .u16(3)
                               .i16(1);
  for (bool out_long : {true, false}) {
    PropResult r = run_doprop(g, out_long);
    EXPECT_EQ(r.status, -1) << r.out;
    EXPECT_TRUE(same_records(r.file, out_long ? want_long : want_short, out_long ? 14 : 8));
    EXPECT_EQ(r.inpln, 0);  // no card of the group is read here
    EXPECT_EQ(r.next_line, "END");
    // The countdown runs to 0 for rigid elements, and 0 is shown.
    EXPECT_EQ(r.out, "   0 \r" + kClearLine);
  }
}

TEST(DopropTypes, TypesWithoutCardsReadAndWriteNothing) {
  for (int32_t type : {8, 10}) {
    PropGroup g{type, 11, 0, "END\n", "", 64000};
    PropResult r = run_doprop(g, true);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.file, "");
    EXPECT_EQ(r.next_line, "END");
    EXPECT_EQ(r.out, "   11 elements remaining\r" + kClearLine);
  }
}

}  // namespace
}  // namespace zemb::test
