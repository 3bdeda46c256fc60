// Every element type's cards in long and short form, compared with records worked out by hand.
#include <gtest/gtest.h>

#include <functional>

#include "groups/doprop_fixture.h"
#include "groups/group_block.h"
#include "support/expect.h"
#include "support/test_name.h"

namespace zemb::test {
namespace {

// Runs doprop on small decks and compares the bytes it writes with records spelled out field by
// field. A row of kCases holds a deck, the pool it needs and a function that fills a Block. The
// Block gets the same width flag as run_doprop, so one description serves both widths. Decks end
// in an END line that must still be unread afterwards, which catches a wrong number of lines per
// element. Pipes, rigid elements and types without cards have their own tests, since their cards
// do not turn into one record each.
struct TypeCase {
  const char* name;
  PropGroup group;
  std::function<void(Block&)> expect;  // the records, in the width of the Block
};

// Node numbers: 32-bit in a long run, their low 16 bits in a short one.
void nodes(Block& b, std::initializer_list<std::pair<const char*, int32_t>> fields) {
  // The true asks count for an unsigned 16-bit field in a short run, so a case gives the full
  // number once: 70000 is expected unchanged in a long run and as 70000 - 65536 = 4464 in a short
  // one.
  for (const auto& [name, v] : fields) b.count(name, v, true);
}
// The numbered node fields n1, n2, ... of solids.
void numbered_nodes(Block& b, std::initializer_list<int32_t> values) {
  int k = 0;
  for (int32_t v : values) b.count(("n" + std::to_string(++k)).c_str(), v, true);
}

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

// Arguments follow the record, not the card. The card "1 1 2 3 4 2 70.5 1.25 9 9 0.125" gives
// number, four nodes, Matid, Tref, Presij, two values without a field in the record, and Thick
// last. Wang comes from the pool.
void ty3(Block& b, int index, int32_t i, int32_t j, int32_t k, int32_t l, int16_t mat, float thick,
         float wang, float tref, float pres) {
  b.f.record("element", index);
  nodes(b, {{"i", i}, {"j", j}, {"k", k}, {"l", l}});
  b.f.i16("Matid", mat).f32("Thick", thick).f32("Wang", wang).f32("Tref", tref).f32("Presij", pres);
}

const std::string kMembraneCards =
    "1 1 2 3 4 2 70.5 1.25 9 9 0.125\n"
    "2 70001 6 7 8 2 71.5 2.25 9.5 9 0.25\n"
    "3 9 10 11 12 3 0 0 0 0 1\n"
    "4 9 10 11 12 4 0 0 0 0 1\n"
    "5 9 10 11 12 0 0 0 0 0 1\n"
    "END\n";
void membranes(Block& b) {
  ty3(b, 1, 1, 2, 3, 4, 2, 0.125f, 20.0f, 70.5f, 1.25f);
  ty3(b, 2, 70001, 6, 7, 8, 2, 0.25f, 20.0f, 71.5f, 2.25f);
  ty3(b, 3, 9, 10, 11, 12, 3, 1.0f, 30.0f, 0.0f, 0.0f);
  // Three materials of two 4-byte floats make n1 = 24. Material 4 would start at 3 * 8 = 24,
  // already past the table, so its angle is expected as 0 while Matid keeps the 4. Material 0 is
  // treated alike.
  ty3(b, 4, 9, 10, 11, 12, 4, 1.0f, 0.0f, 0.0f, 0.0f);
  ty3(b, 5, 9, 10, 11, 12, 0, 1.0f, 0.0f, 0.0f, 0.0f);
}

// Lamno 70000 does not fit 16 bits and is cut in a short run. The second card writes reals as 1e2
// and 2.5d1, so both exponent letters must be understood: 100 and 25.
const std::string kCompositeCards =
    "1 1 2 3 4 70000 45.0 0.5 100 20 -2\n"
    "2 5 6 7 8 3 -30 0 1e2 2.5d1 7\n"
    "END\n";
void ty15(Block& b, int index, std::initializer_list<std::pair<const char*, int32_t>> corners,
          int32_t ncode, int32_t lamno, float angle, float press, float dtcur, float tref) {
  b.f.record("element", index);
  nodes(b, corners);
  b.count("Ncode", ncode, false);
  b.count("Lamno", lamno, false);
  b.f.f32("Angle", angle).f32("Press", press).f32("Dtcur", dtcur).f32("Tref", tref);
}
void composites(Block& b) {
  ty15(b, 1, {{"i", 1}, {"j", 2}, {"k", 3}, {"l", 4}}, -2, 70000, 45.0f, 100.0f, 0.5f, 20.0f);
  ty15(b, 2, {{"i", 5}, {"j", 6}, {"k", 7}, {"l", 8}}, 7, 3, -30.0f, 100.0f, 0.0f, 25.0f);
}

// These cards carry no element number: the node comes first and the records count up in card
// order. The second and third values have no field, so 1.5 and 2.5 would surface in Temp if
// columns were miscounted.
const std::string kThermalBoundaryCards = "7 0 0 100.5 1\n70000 1.5 2.5 -4 0.5\nEND\n";
void thermal_boundaries(Block& b) {
  b.f.record("element", 1);
  nodes(b, {{"np", 7}});
  b.f.f32("Temp", 100.5f).f32("Trace", 1.0f).record("element", 2);
  nodes(b, {{"np", 70000}});
  b.f.f32("Temp", -4.0f).f32("Trace", 0.5f);
}

// Extra fields behind Tint are lost: the face line is still the element's second line.
const std::string kThermalTetraCards =
    "1 0 0 2 1 0 3 4 99 99\n"
    "1 2 3 4 5\n"
    "11 12 13 14 15 16 17 18 19 70000\n"
    "2 0.5 0.5 1 0 0.5 1 1\n"
    "0 0 0 0 -1\n"
    "21 22 23 24 25 26 27 28 29 30\n"
    "END\n";
void ty38(Block& b, int index, std::initializer_list<int32_t> corners, int16_t matid, int16_t maxis,
          int16_t rsint, int16_t tint, std::initializer_list<int16_t> faces) {
  b.f.record("element", index);
  numbered_nodes(b, corners);
  b.f.i16("Matid", matid).i16("Maxis", maxis).i16("RSint", rsint).i16("Tint", tint);
  int k = 0;
  for (int16_t face : faces) b.f.i16(("BCface[" + std::to_string(k++) + "]").c_str(), face);
}
void thermal_tetras(Block& b) {
  ty38(b, 1, {11, 12, 13, 14, 15, 16, 17, 18, 19, 70000}, 2, 1, 3, 4, {1, 2, 3, 4, 5});
  ty38(b, 2, {21, 22, 23, 24, 25, 26, 27, 28, 29, 30}, 1, 0, 1, 1, {0, 0, 0, 0, -1});
}

const std::string kThermalBrickCards =
    "1 0 0 2 1 0 3 4\n"
    "1.5 2.5 3.5 4.5 5.5 6\n"
    "1 2 3 4 5 6 7 70000\n"
    "END\n";
void thermal_bricks(Block& b) {
  b.f.record("element", 1);
  numbered_nodes(b, {1, 2, 3, 4, 5, 6, 7, 70000});
  b.f = thermal_brick_tail(b.f);
}

const std::string kThermalPlanarCards = "1 1 2 3 4 2 1.5 2.5 3.5 4.5 5.5 6 0 0.25\nEND\n";
void thermal_planes(Block& b) {
  b.f.record("element", 1);
  nodes(b, {{"i", 1}, {"j", 2}, {"k", 3}, {"l", 4}});
  b.f.i16("Matid", 2)
      .i16("BCface", 6)
      .f32("Tconv", 1.5f)
      .f32("Cconv", 2.5f)
      .f32("Trad", 3.5f)
      .f32("Crad", 4.5f)
      .f32("HTgen", 5.5f)
      .f32("Thick", 0.25f);
}

// A beam without an offset line still has six offsets in its record, so its caller passes six
// zeros. More than six values would run past the names array.
void ty2(Block& b, int index, std::initializer_list<std::pair<const char*, int32_t>> ends,
         int16_t matid, int16_t areaid, std::initializer_list<int16_t> ilc, int8_t irel,
         int8_t jrel, std::initializer_list<float> offsets) {
  b.f.record("element", index);
  nodes(b, ends);
  b.f.i16("Matid", matid).i16("Areaid", areaid);
  int k = 0;
  for (int16_t code : ilc) b.f.i16(("ilc[" + std::to_string(k++) + "]").c_str(), code);
  b.f.i8("irel", irel).i8("jrel", jrel);
  const char* names[] = {"idptt.x", "idptt.y", "idptt.z", "jdptt.x", "jdptt.y", "jdptt.z"};
  k = 0;
  for (float v : offsets) b.f.f32(names[k++], v);
}

// Matid, Iorder and Tref are fixed because the brick and tetrahedron decks share them. Both cards
// give Iorder 2 ahead of Matid 3, while the record puts Matid first and Iorder behind the Sload
// values.
void solid(Block& b, std::initializer_list<int32_t> corners, std::initializer_list<int16_t> sload) {
  b.f.record("element", 1);
  numbered_nodes(b, corners);
  b.f.i16("Matid", 3);
  int k = 0;
  for (int16_t v : sload) b.f.i16(("Sload[" + std::to_string(k++) + "]").c_str(), v);
  b.f.i16("Iorder", 2).f32("Tref", 55.5f);
}

void gap(Block& b, int index, int32_t i, int32_t j, int16_t matid, float stiff, int16_t icode) {
  b.f.record("element", index);
  nodes(b, {{"i", i}, {"j", j}});
  b.f.i16("Matid", matid).f32("Stiff", stiff).i16("Icode", icode);
}

// The inner braces fill type, nele, n1, cards, pool and memsize. nele must match the deck, or
// reading stops before or after END. n1 is the byte length of the material table in the pool, 3 *
// 8 = 24 for membranes and 2 * 4 = 8 for gaps. The text before the comma must differ between rows,
// because test names are made from it.
const TypeCase kCases[] = {
    {"truss",
     {1, 2, 0, "1 5 6 2 20.5\n2 70000 8 1 -3.25\nEND\n", "", 64000},
     [](Block& b) {
       b.f.record("element", 1);
       nodes(b, {{"i", 5}, {"j", 6}});
       b.f.i16("Matid", 2).f32("Tref", 20.5f).record("element", 2);
       nodes(b, {{"i", 70000}, {"j", 8}});
       b.f.i16("Matid", 1).f32("Tref", -3.25f);
     }},
    {"beam, offsets on a second line for flag 1 only",
     {2, 2, 0,
      "1 10 20 30 4 5 6 7 8 9 111111 1000001 0 1\n"
      " 0.5 0.25 -1.5 2 3 4\n"
      "2 70000 21 31 1 2 0 0 0 -1 0 10 0 2\n"
      "END\n",
      "", 64000},
     [](Block& b) {
       // The irel and jrel entries are digits read as binary: 111111 is 0x3f and 1000001 is 0x41.
       // The closing 1 on the card calls for the offset line below it.
       ty2(b, 1, {{"i", 10}, {"j", 20}, {"k", 30}}, 4, 5, {6, 7, 8, 9}, 0x3f, 0x41,
           {0.5f, 0.25f, -1.5f, 2.0f, 3.0f, 4.0f});
       // Flag 2 brings no second line, so the offsets are zero; reading one here would swallow
       // END. The 10 on the card is binary again, 0x02.
       ty2(b, 2, {{"i", 70000}, {"j", 21}, {"k", 31}}, 1, 2, {0, 0, 0, -1}, 0, 0x02,
           {0, 0, 0, 0, 0, 0});
     }},
    {"membrane, angle of the element's material",
     {3, 5, 24, kMembraneCards, kMembraneMaterials, 64000},
     membranes},
    {"two-dimensional solid, as the membrane",
     {4, 5, 24, kMembraneCards, kMembraneMaterials, 64000},
     membranes},
    {"brick",
     {5, 1, 0, "1 1 2 3 4 5 6 7 70000 2 3 0 1 2 3 -4 0 0 55.5\nEND\n", "", 64000},
     [](Block& b) {
       solid(b, {1, 2, 3, 4, 5, 6, 7, 70000}, {1, 2, 3, -4});
     }},
    {"plate/shell",
     {6, 1, 0, "1 1 2 3 4 70000 2 0 0.5 100 1.5 2.5\nEND\n", "", 64000},
     [](Block& b) {
       b.f.record("element", 1);
       nodes(b, {{"i", 1}, {"j", 2}, {"k", 3}, {"l", 4}, {"o", 70000}});
       b.f.i16("Matid", 2).f32("Thick", 0.5f).f32("Press", 100.0f).f32("TM", 1.5f).f32("TG", 2.5f);
     }},
    {"boundary, codes cut to 8 bits",
     {7, 1, 0, "5 1 2 3 70000 300 -1 0 1.5 2.5 3.5\nEND\n", "", 64000},
     [](Block& b) {
       b.f.record("element", 1);
       nodes(b, {{"np", 5}, {"i", 1}, {"j", 2}, {"k", 3}, {"l", 70000}});
       // Tcode takes one byte in either width: 300 - 256 = 44, while -1 fits and stays. The 0
       // behind the two codes on the card has no field.
       b.f.i8("Tcode", 44).i8("Rcode", -1).f32("SD", 1.5f).f32("SR", 2.5f).f32("Trace", 3.5f);
     }},
    {"tetrahedron",
     {9, 1, 0, "1 1 2 3 4 5 6 7 8 9 70000 2 3 0 1 2 3 4 55.5\nEND\n", "", 64000},
     [](Block& b) {
       solid(b, {1, 2, 3, 4, 5, 6, 7, 8, 9, 70000}, {1, 2, 3, 4});
     }},
    {"gap, stiffness of the element's material",
     {14, 3, 8, "1 1 2 2 0 3\n2 3 70000 1 0 -1\n3 5 6 3 0 0\nEND\n",
      ExpectedFile()
          .record("material", 1)
          .f32("Stiff", 1000.0f)
          .record("material", 2)
          .f32("Stiff", 2000.0f)
          .bytes(),
      64000},
     [](Block& b) {
       gap(b, 1, 1, 2, 2, 2000.0f, 3);
       gap(b, 2, 3, 70000, 1, 1000.0f, -1);
       // Two 4-byte stiffnesses make n1 = 8, and material 3 would start at 2 * 4 = 8, past the
       // table, so its stiffness is expected as 0.
       gap(b, 3, 5, 6, 3, 0.0f, 0);
     }},
    {"thin composite", {15, 2, 0, kCompositeCards, "", 64000}, composites},
    {"thick sandwich composite, as the thin one",
     {16, 2, 0, kCompositeCards, "", 64000},
     composites},
    {"thermal boundary", {35, 2, 0, kThermalBoundaryCards, "", 64000}, thermal_boundaries},
    {"voltage boundary", {45, 2, 0, kThermalBoundaryCards, "", 64000}, thermal_boundaries},
    {"thermal tetrahedron, three lines each",
     {38, 2, 0, kThermalTetraCards, "", 64000},
     thermal_tetras},
    {"electrostatic tetrahedron", {48, 2, 0, kThermalTetraCards, "", 64000}, thermal_tetras},
    {"thermal brick, three lines each", {39, 1, 0, kThermalBrickCards, "", 64000}, thermal_bricks},
    {"electrostatic brick", {49, 1, 0, kThermalBrickCards, "", 64000}, thermal_bricks},
    {"two-dimensional thermal", {40, 1, 0, kThermalPlanarCards, "", 64000}, thermal_planes},
    {"two-dimensional electrostatic", {50, 1, 0, kThermalPlanarCards, "", 64000}, thermal_planes},
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case instead
// of the raw bytes of the struct, so it must stay in the namespace of TypeCase.
void PrintTo(const TypeCase& c, std::ostream* os) {
  *os << c.name;
}

class DopropTypeRecords : public testing::TestWithParam<std::tuple<TypeCase, bool>> {};

TEST_P(DopropTypeRecords, WriteTheRecordsWorkedOutFromTheCards) {
  const auto& [c, out_long] = GetParam();
  PropResult r = run_doprop(c.group, out_long);
  EXPECT_EQ(r.status, -1) << r.out;
  ExpectedFile want;
  Block b{want, out_long};
  c.expect(b);
  EXPECT_TRUE(SameModel(want, r.file));
  // Each group ends exactly at its last card, whatever the lines per element.
  EXPECT_EQ(r.next_line, "END");
  // Few elements: no remaining count, no countdown step, only the clearing line.
  EXPECT_EQ(r.out, kClearLine);
}

// Named by the case's text up to its comma, and the width.
INSTANTIATE_TEST_SUITE_P(EveryType, DopropTypeRecords,
                         testing::Combine(testing::ValuesIn(kCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<TypeCase, bool>>& info) {
                           const std::string name = std::get<0>(info.param).name;
                           return test_name(name.substr(0, name.find(','))) +
                                  (std::get<1>(info.param) ? "_long" : "_short");
                         });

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
    // Four cards and the second lines of 2B and 3b make six lines. A and x in column 5 announce no
    // second line, and END is not counted.
    EXPECT_EQ(r.inpln, 6);
    EXPECT_EQ(r.next_line, "END");
  }
}

// The tables as the material phase leaves them for elements of 3, 0, 1 and 2 nodes: each link
// from the primary node becomes a record; the one-node element still takes its node, the
// element without nodes left none in ia2.
TEST(DopropTypes, RigidElementsWriteOneRecordPerLink) {
  // irig holds one pair per element, links then nodes: 3, 0, 1 and 2 nodes give (2, 3), (-1, 0),
  // (0, 1) and (1, 2). A link count of -1 or 0 must write no record.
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
  // ia2 starts at byte 16, right behind irig, and is used up element by element: 100, 101, -2 for
  // the first, 200 for the third, 300 and 301 for the fourth. If the lone 200 were not consumed,
  // the last link would start from it.
  pool.record("ia2").i16("0", 100).i16("1", 101).i16("2", -2).i16("3", 200).i16("4", 300).i16("5",
                                                                                              301);
  PropGroup g{13, 4, 16, "END\n", pool.bytes(), 64000};
  // index numbers the records written, nb is the element they come from, and nn repeats that
  // element's link count in each of its records.
  auto link = [](Block& b, int index, int32_t pri, int32_t sec, int32_t nb, int16_t nn) {
    b.f.record("link", index);
    nodes(b, {{"pri", pri}, {"sec", sec}, {"nb", nb}});
    b.f.i16("nn", nn);
  };
  for (bool out_long : {true, false}) {
    PropResult r = run_doprop(g, out_long);
    EXPECT_EQ(r.status, -1) << r.out;
    ExpectedFile want;
    Block b{want, out_long};
    link(b, 1, 100, 101, 1, 2);
    link(b, 2, 100, -2, 1, 2);  // 0xfffe in a short run
    link(b, 3, 300, 301, 4, 1);
    EXPECT_TRUE(SameModel(want, r.file));
    EXPECT_EQ(r.inpln, 0);  // no card of the group is read here
    EXPECT_EQ(r.next_line, "END");
    // The countdown runs to 0 for rigid elements, and 0 is shown.
    EXPECT_EQ(r.out, "   0 \r" + kClearLine);
  }
}

TEST(DopropTypes, TypesWithoutCardsReadAndWriteNothing) {
  for (int32_t type : {8, 10}) {
    // Eleven elements are announced without a card behind them. Unlike the smaller counts above,
    // this one makes the remaining line appear.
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
