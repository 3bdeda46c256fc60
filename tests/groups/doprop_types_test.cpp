// Every element type's cards in long and short form, compared with records worked out by hand.
#include <gtest/gtest.h>

#include "groups/doprop_fixture.h"
#include "support/expect.h"

namespace zemb::test {
namespace {

struct TypeCase {
  const char* name;
  PropGroup group;
  ExpectedFile want_long;
  ExpectedFile want_short;
};

// Two floats per material (density, then angle), as the material phase leaves them.
const std::string kMembraneMaterials = ExpectedFile()
                                           .record("material", 1)
                                           .f32("density", 1.0f)
                                           .f32("angle", 10.0f)
                                           .record("material", 2)
                                           .f32("density", 2.0f)
                                           .f32("angle", 20.0f)
                                           .record("material", 3)
                                           .f32("density", 3.0f)
                                           .f32("angle", 30.0f)
                                           .bytes();

ExpectedFile& ty3_long(ExpectedFile& f, int32_t i, int32_t j, int32_t k, int32_t l, int16_t mat,
                       float thick, float wang, float tref, float pres) {
  return f.i32("i", i)
      .i32("j", j)
      .i32("k", k)
      .i32("l", l)
      .i16("Matid", mat)
      .f32("Thick", thick)
      .f32("Wang", wang)
      .f32("Tref", tref)
      .f32("Presij", pres);
}
ExpectedFile& ty3_short(ExpectedFile& f, uint16_t i, uint16_t j, uint16_t k, uint16_t l,
                        int16_t mat, float thick, float wang, float tref, float pres) {
  return f.u16("i", i)
      .u16("j", j)
      .u16("k", k)
      .u16("l", l)
      .i16("Matid", mat)
      .f32("Thick", thick)
      .f32("Wang", wang)
      .f32("Tref", tref)
      .f32("Presij", pres);
}

const std::string kMembraneCards =
    "1 1 2 3 4 2 70.5 1.25 9 9 0.125\n"
    "2 70001 6 7 8 2 71.5 2.25 9.5 9 0.25\n"
    "3 9 10 11 12 3 0 0 0 0 1\n"
    "4 9 10 11 12 4 0 0 0 0 1\n"
    "5 9 10 11 12 0 0 0 0 0 1\n"
    "END\n";
ExpectedFile membrane_long() {
  ExpectedFile f;
  ty3_long(f.record("element", 1), 1, 2, 3, 4, 2, 0.125f, 20.0f, 70.5f, 1.25f);
  ty3_long(f.record("element", 2), 70001, 6, 7, 8, 2, 0.25f, 20.0f, 71.5f, 2.25f);
  ty3_long(f.record("element", 3), 9, 10, 11, 12, 3, 1.0f, 30.0f, 0.0f, 0.0f);
  ty3_long(f.record("element", 4), 9, 10, 11, 12, 4, 1.0f, 0.0f, 0.0f, 0.0f);
  ty3_long(f.record("element", 5), 9, 10, 11, 12, 0, 1.0f, 0.0f, 0.0f, 0.0f);
  return f;
}
ExpectedFile membrane_short() {
  ExpectedFile f;
  ty3_short(f.record("element", 1), 1, 2, 3, 4, 2, 0.125f, 20.0f, 70.5f, 1.25f);
  ty3_short(f.record("element", 2), 4465, 6, 7, 8, 2, 0.25f, 20.0f, 71.5f, 2.25f);
  ty3_short(f.record("element", 3), 9, 10, 11, 12, 3, 1.0f, 30.0f, 0.0f, 0.0f);
  ty3_short(f.record("element", 4), 9, 10, 11, 12, 4, 1.0f, 0.0f, 0.0f, 0.0f);
  ty3_short(f.record("element", 5), 9, 10, 11, 12, 0, 1.0f, 0.0f, 0.0f, 0.0f);
  return f;
}
const ExpectedFile kMembraneLong = membrane_long();
const ExpectedFile kMembraneShort = membrane_short();

const std::string kCompositeCards =
    "1 1 2 3 4 70000 45.0 0.5 100 20 -2\n"
    "2 5 6 7 8 3 -30 0 1e2 2.5d1 7\n"
    "END\n";
const ExpectedFile kCompositeLong = ExpectedFile()
                                        .record("element", 1)
                                        .i32("i", 1)
                                        .i32("j", 2)
                                        .i32("k", 3)
                                        .i32("l", 4)
                                        .i32("Ncode", -2)
                                        .i32("Lamno", 70000)
                                        .f32("Angle", 45.0f)
                                        .f32("Press", 100.0f)
                                        .f32("Dtcur", 0.5f)
                                        .f32("Tref", 20.0f)
                                        .record("element", 2)
                                        .i32("i", 5)
                                        .i32("j", 6)
                                        .i32("k", 7)
                                        .i32("l", 8)
                                        .i32("Ncode", 7)
                                        .i32("Lamno", 3)
                                        .f32("Angle", -30.0f)
                                        .f32("Press", 100.0f)
                                        .f32("Dtcur", 0.0f)
                                        .f32("Tref", 25.0f);
const ExpectedFile kCompositeShort = ExpectedFile()
                                         .record("element", 1)
                                         .u16("i", 1)
                                         .u16("j", 2)
                                         .u16("k", 3)
                                         .u16("l", 4)
                                         .i16("Ncode", -2)
                                         .i16("Lamno", 4464)
                                         .f32("Angle", 45.0f)
                                         .f32("Press", 100.0f)
                                         .f32("Dtcur", 0.5f)
                                         .f32("Tref", 20.0f)
                                         .record("element", 2)
                                         .u16("i", 5)
                                         .u16("j", 6)
                                         .u16("k", 7)
                                         .u16("l", 8)
                                         .i16("Ncode", 7)
                                         .i16("Lamno", 3)
                                         .f32("Angle", -30.0f)
                                         .f32("Press", 100.0f)
                                         .f32("Dtcur", 0.0f)
                                         .f32("Tref", 25.0f);

const std::string kThermalBoundaryCards = "7 0 0 100.5 1\n70000 1.5 2.5 -4 0.5\nEND\n";
const ExpectedFile kThermalBoundaryLong = ExpectedFile()
                                              .record("element", 1)
                                              .i32("np", 7)
                                              .f32("Temp", 100.5f)
                                              .f32("Trace", 1.0f)
                                              .record("element", 2)
                                              .i32("np", 70000)
                                              .f32("Temp", -4.0f)
                                              .f32("Trace", 0.5f);
const ExpectedFile kThermalBoundaryShort = ExpectedFile()
                                               .record("element", 1)
                                               .u16("np", 7)
                                               .f32("Temp", 100.5f)
                                               .f32("Trace", 1.0f)
                                               .record("element", 2)
                                               .u16("np", 4464)
                                               .f32("Temp", -4.0f)
                                               .f32("Trace", 0.5f);

// Extra fields behind Tint are lost: the face line is still the element's second line.
const std::string kThermalTetraCards =
    "1 0 0 2 1 0 3 4 99 99\n"
    "1 2 3 4 5\n"
    "11 12 13 14 15 16 17 18 19 70000\n"
    "2 0.5 0.5 1 0 0.5 1 1\n"
    "0 0 0 0 -1\n"
    "21 22 23 24 25 26 27 28 29 30\n"
    "END\n";
// The fields of a thermal tetrahedron behind its nodes.
ExpectedFile ty38_tail(ExpectedFile f, int16_t matid, int16_t maxis, int16_t rsint, int16_t tint,
                       std::initializer_list<int16_t> faces) {
  f.i16("Matid", matid).i16("Maxis", maxis).i16("RSint", rsint).i16("Tint", tint);
  int k = 0;
  for (int16_t face : faces) f.i16(("BCface[" + std::to_string(k++) + "]").c_str(), face);
  return f;
}
const ExpectedFile kThermalTetraLong =
    ty38_tail(long_nodes(element(1), {11, 12, 13, 14, 15, 16, 17, 18, 19, 70000}), 2, 1, 3, 4,
              {1, 2, 3, 4, 5})
        .append(ty38_tail(long_nodes(element(2), {21, 22, 23, 24, 25, 26, 27, 28, 29, 30}), 1, 0, 1,
                          1, {0, 0, 0, 0, -1}));
const ExpectedFile kThermalTetraShort =
    ty38_tail(short_nodes(element(1), {11, 12, 13, 14, 15, 16, 17, 18, 19, 4464}), 2, 1, 3, 4,
              {1, 2, 3, 4, 5})
        .append(ty38_tail(short_nodes(element(2), {21, 22, 23, 24, 25, 26, 27, 28, 29, 30}), 1, 0,
                          1, 1, {0, 0, 0, 0, -1}));

const std::string kThermalBrickCards =
    "1 0 0 2 1 0 3 4\n"
    "1.5 2.5 3.5 4.5 5.5 6\n"
    "1 2 3 4 5 6 7 70000\n"
    "END\n";
const ExpectedFile kThermalBrickLong =
    thermal_brick_tail(long_nodes(element(1), {1, 2, 3, 4, 5, 6, 7, 70000}));
const ExpectedFile kThermalBrickShort =
    thermal_brick_tail(short_nodes(element(1), {1, 2, 3, 4, 5, 6, 7, 4464}));

const std::string kThermalPlanarCards = "1 1 2 3 4 2 1.5 2.5 3.5 4.5 5.5 6 0 0.25\nEND\n";
// The fields of a two-dimensional thermal element behind its nodes.
ExpectedFile ty40_tail(ExpectedFile f) {
  return f.i16("Matid", 2)
      .i16("BCface", 6)
      .f32("Tconv", 1.5f)
      .f32("Cconv", 2.5f)
      .f32("Trad", 3.5f)
      .f32("Crad", 4.5f)
      .f32("HTgen", 5.5f)
      .f32("Thick", 0.25f);
}
const ExpectedFile kThermalPlanarLong =
    ty40_tail(element(1).i32("i", 1).i32("j", 2).i32("k", 3).i32("l", 4));
const ExpectedFile kThermalPlanarShort =
    ty40_tail(element(1).u16("i", 1).u16("j", 2).u16("k", 3).u16("l", 4));

// The fields of a beam behind its nodes.
ExpectedFile ty2_tail(ExpectedFile f, int16_t matid, int16_t areaid,
                      std::initializer_list<int16_t> ilc, int8_t irel, int8_t jrel,
                      std::initializer_list<float> offsets) {
  f.i16("Matid", matid).i16("Areaid", areaid);
  int k = 0;
  for (int16_t code : ilc) f.i16(("ilc[" + std::to_string(k++) + "]").c_str(), code);
  f.i8("irel", irel).i8("jrel", jrel);
  const char* names[] = {"idptt.x", "idptt.y", "idptt.z", "jdptt.x", "jdptt.y", "jdptt.z"};
  k = 0;
  for (float v : offsets) f.f32(names[k++], v);
  return f;
}

const TypeCase kCases[] = {
    {"truss",
     {1, 2, 0, "1 5 6 2 20.5\n2 70000 8 1 -3.25\nEND\n", "", 64000},
     element(1)
         .i32("i", 5)
         .i32("j", 6)
         .i16("Matid", 2)
         .f32("Tref", 20.5f)
         .record("element", 2)
         .i32("i", 70000)
         .i32("j", 8)
         .i16("Matid", 1)
         .f32("Tref", -3.25f),
     element(1)
         .u16("i", 5)
         .u16("j", 6)
         .i16("Matid", 2)
         .f32("Tref", 20.5f)
         .record("element", 2)
         .u16("i", 4464)
         .u16("j", 8)
         .i16("Matid", 1)
         .f32("Tref", -3.25f)},
    {"beam, offsets on a second line for flag 1 only",
     {2, 2, 0,
      "1 10 20 30 4 5 6 7 8 9 111111 1000001 0 1\n"
      " 0.5 0.25 -1.5 2 3 4\n"
      "2 70000 21 31 1 2 0 0 0 -1 0 10 0 2\n"
      "END\n",
      "", 64000},
     ty2_tail(element(1).i32("i", 10).i32("j", 20).i32("k", 30), 4, 5, {6, 7, 8, 9}, 0x3f, 0x41,
              {0.5f, 0.25f, -1.5f, 2.0f, 3.0f, 4.0f})
         .append(ty2_tail(element(2).i32("i", 70000).i32("j", 21).i32("k", 31), 1, 2, {0, 0, 0, -1},
                          0, 0x02, {0, 0, 0, 0, 0, 0})),
     ty2_tail(element(1).u16("i", 10).u16("j", 20).u16("k", 30), 4, 5, {6, 7, 8, 9}, 0x3f, 0x41,
              {0.5f, 0.25f, -1.5f, 2.0f, 3.0f, 4.0f})
         .append(ty2_tail(element(2).u16("i", 4464).u16("j", 21).u16("k", 31), 1, 2, {0, 0, 0, -1},
                          0, 0x02, {0, 0, 0, 0, 0, 0}))},
    {"membrane, angle of the element's material",
     {3, 5, 24, kMembraneCards, kMembraneMaterials, 64000},
     kMembraneLong,
     kMembraneShort},
    {"two-dimensional solid, as the membrane",
     {4, 5, 24, kMembraneCards, kMembraneMaterials, 64000},
     kMembraneLong,
     kMembraneShort},
    {"brick",
     {5, 1, 0, "1 1 2 3 4 5 6 7 70000 2 3 0 1 2 3 -4 0 0 55.5\nEND\n", "", 64000},
     solid_tail(long_nodes(element(1), {1, 2, 3, 4, 5, 6, 7, 70000}), 3, {1, 2, 3, -4}, 2, 55.5f),
     solid_tail(short_nodes(element(1), {1, 2, 3, 4, 5, 6, 7, 4464}), 3, {1, 2, 3, -4}, 2, 55.5f)},
    {"plate/shell",
     {6, 1, 0, "1 1 2 3 4 70000 2 0 0.5 100 1.5 2.5\nEND\n", "", 64000},
     element(1)
         .i32("i", 1)
         .i32("j", 2)
         .i32("k", 3)
         .i32("l", 4)
         .i32("o", 70000)
         .i16("Matid", 2)
         .f32("Thick", 0.5f)
         .f32("Press", 100.0f)
         .f32("TM", 1.5f)
         .f32("TG", 2.5f),
     element(1)
         .u16("i", 1)
         .u16("j", 2)
         .u16("k", 3)
         .u16("l", 4)
         .u16("o", 4464)
         .i16("Matid", 2)
         .f32("Thick", 0.5f)
         .f32("Press", 100.0f)
         .f32("TM", 1.5f)
         .f32("TG", 2.5f)},
    {"boundary, codes cut to 8 bits",
     {7, 1, 0, "5 1 2 3 70000 300 -1 0 1.5 2.5 3.5\nEND\n", "", 64000},
     element(1)
         .i32("np", 5)
         .i32("i", 1)
         .i32("j", 2)
         .i32("k", 3)
         .i32("l", 70000)
         .i8("Tcode", 44)
         .i8("Rcode", -1)
         .f32("SD", 1.5f)
         .f32("SR", 2.5f)
         .f32("Trace", 3.5f),
     element(1)
         .u16("np", 5)
         .u16("i", 1)
         .u16("j", 2)
         .u16("k", 3)
         .u16("l", 4464)
         .i8("Tcode", 44)
         .i8("Rcode", -1)
         .f32("SD", 1.5f)
         .f32("SR", 2.5f)
         .f32("Trace", 3.5f)},
    {"tetrahedron",
     {9, 1, 0, "1 1 2 3 4 5 6 7 8 9 70000 2 3 0 1 2 3 4 55.5\nEND\n", "", 64000},
     solid_tail(long_nodes(element(1), {1, 2, 3, 4, 5, 6, 7, 8, 9, 70000}), 3, {1, 2, 3, 4}, 2,
                55.5f),
     solid_tail(short_nodes(element(1), {1, 2, 3, 4, 5, 6, 7, 8, 9, 4464}), 3, {1, 2, 3, 4}, 2,
                55.5f)},
    {"gap, stiffness of the element's material",
     {14, 3, 8, "1 1 2 2 0 3\n2 3 70000 1 0 -1\n3 5 6 3 0 0\nEND\n",
      ExpectedFile()
          .record("material", 1)
          .f32("Stiff", 1000.0f)
          .record("material", 2)
          .f32("Stiff", 2000.0f)
          .bytes(),
      64000},
     element(1)
         .i32("i", 1)
         .i32("j", 2)
         .i16("Matid", 2)
         .f32("Stiff", 2000.0f)
         .i16("Icode", 3)
         .record("element", 2)
         .i32("i", 3)
         .i32("j", 70000)
         .i16("Matid", 1)
         .f32("Stiff", 1000.0f)
         .i16("Icode", -1)
         .record("element", 3)
         .i32("i", 5)
         .i32("j", 6)
         .i16("Matid", 3)
         .f32("Stiff", 0.0f)
         .i16("Icode", 0),
     element(1)
         .u16("i", 1)
         .u16("j", 2)
         .i16("Matid", 2)
         .f32("Stiff", 2000.0f)
         .i16("Icode", 3)
         .record("element", 2)
         .u16("i", 3)
         .u16("j", 4464)
         .i16("Matid", 1)
         .f32("Stiff", 1000.0f)
         .i16("Icode", -1)
         .record("element", 3)
         .u16("i", 5)
         .u16("j", 6)
         .i16("Matid", 3)
         .f32("Stiff", 0.0f)
         .i16("Icode", 0)},
    {"thin composite", {15, 2, 0, kCompositeCards, "", 64000}, kCompositeLong, kCompositeShort},
    {"thick sandwich composite, as the thin one",
     {16, 2, 0, kCompositeCards, "", 64000},
     kCompositeLong,
     kCompositeShort},
    {"thermal boundary",
     {35, 2, 0, kThermalBoundaryCards, "", 64000},
     kThermalBoundaryLong,
     kThermalBoundaryShort},
    {"voltage boundary",
     {45, 2, 0, kThermalBoundaryCards, "", 64000},
     kThermalBoundaryLong,
     kThermalBoundaryShort},
    {"thermal tetrahedron, three lines each",
     {38, 2, 0, kThermalTetraCards, "", 64000},
     kThermalTetraLong,
     kThermalTetraShort},
    {"electrostatic tetrahedron",
     {48, 2, 0, kThermalTetraCards, "", 64000},
     kThermalTetraLong,
     kThermalTetraShort},
    {"thermal brick, three lines each",
     {39, 1, 0, kThermalBrickCards, "", 64000},
     kThermalBrickLong,
     kThermalBrickShort},
    {"electrostatic brick",
     {49, 1, 0, kThermalBrickCards, "", 64000},
     kThermalBrickLong,
     kThermalBrickShort},
    {"two-dimensional thermal",
     {40, 1, 0, kThermalPlanarCards, "", 64000},
     kThermalPlanarLong,
     kThermalPlanarShort},
    {"two-dimensional electrostatic",
     {50, 1, 0, kThermalPlanarCards, "", 64000},
     kThermalPlanarLong,
     kThermalPlanarShort},
};

TEST(DopropTypes, EveryTypeWritesItsRecordsLongAndShort) {
  for (const TypeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    for (bool out_long : {true, false}) {
      SCOPED_TRACE(out_long ? "long" : "short");
      PropResult r = run_doprop(c.group, out_long);
      EXPECT_EQ(r.status, -1) << r.out;
      EXPECT_TRUE(SameModel(out_long ? c.want_long : c.want_short, r.file));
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

// The tables as the material phase leaves them for elements of 3, 0, 1 and 2 nodes: each link
// from the primary node becomes a record; the one-node element still takes its node, the
// element without nodes left none in ia2.
TEST(DopropTypes, RigidElementsWriteOneRecordPerLink) {
  ExpectedFile pool;
  pool.record("irig")  // 16 bytes = n1
      .i16("0", 2)
      .i16("1", 3)
      .i16("2", -1)
      .i16("3", 0)
      .i16("4", 0)
      .i16("5", 1)
      .i16("6", 1)
      .i16("7", 2);
  pool.record("ia2").i16("0", 100).i16("1", 101).i16("2", -2).i16("3", 200).i16("4", 300).i16("5",
                                                                                              301);
  PropGroup g{13, 4, 16, "END\n", pool.bytes(), 64000};
  ExpectedFile want_long = ExpectedFile()
                               .record("link", 1)
                               .i32("pri", 100)
                               .i32("sec", 101)
                               .i32("nb", 1)
                               .i16("nn", 2)
                               .record("link", 2)
                               .i32("pri", 100)
                               .i32("sec", -2)
                               .i32("nb", 1)
                               .i16("nn", 2)
                               .record("link", 3)
                               .i32("pri", 300)
                               .i32("sec", 301)
                               .i32("nb", 4)
                               .i16("nn", 1);
  ExpectedFile want_short = ExpectedFile()
                                .record("link", 1)
                                .u16("pri", 100)
                                .u16("sec", 101)
                                .u16("nb", 1)
                                .i16("nn", 2)
                                .record("link", 2)
                                .u16("pri", 100)
                                .u16("sec", 0xfffe)
                                .u16("nb", 1)
                                .i16("nn", 2)
                                .record("link", 3)
                                .u16("pri", 300)
                                .u16("sec", 301)
                                .u16("nb", 4)
                                .i16("nn", 1);
  for (bool out_long : {true, false}) {
    PropResult r = run_doprop(g, out_long);
    EXPECT_EQ(r.status, -1) << r.out;
    EXPECT_TRUE(SameModel(out_long ? want_long : want_short, r.file));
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
