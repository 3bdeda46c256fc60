// One small group of every element type, in long and in short records: the group block up to
// the element property records, worked out field by field from the cards.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "groups/group_block.h"
#include "support/test_name.h"

namespace zemb::test {
namespace {

// Runs decks of input cards through run_groups and compares the resulting model with bytes built
// by hand. A BlockCase pairs a deck with an expect function, which the test calls on an empty
// ExpectedFile with the width of the run, so that one case covers the long and the short form.
// Bytes are laid down in the order header, load factors, array headers, array data, so the order
// of calls in an expect function matters. Some decks end with a boundary group, whose block comes
// out right only if the reader stopped at the right card.
struct BlockCase {
  const char* what;
  std::string deck;
  // Runs once per width. In pairs such as {14, 10} the long value comes first, then the short one.
  std::function<void(Block&)> expect;
  int32_t ngroups = 1;
  std::string printed = "";  // messages of the material cards, if any
  int32_t rigid_links = 0;   // rigid link records (14 or 8 bytes) among the expected bytes
};

// Five blanks for an unused field at the start of a card, which keep the later fields in their
// columns.
const std::string kNoPrefix = "     ";

// The boundary group that follows the groups whose cards are read past, to show that the
// next card read is its control card.
std::string boundary_group() {
  return lines({control({7}), F10({"6"})});
}
// The bytes boundary_group() must give. There are no arrays, so the property offset is header plus
// factor record: 32 + 154 = 186 long, 16 + 118 = 134 short.
void boundary_block(Block& b) {
  b.header(7, 0, 0, {34, 24}, 5, false, {186, 134});
  b.elf({{{}, {}, {}, {}, {6, 0, 0, 0}}}, 0, {7});
}

// Callers pass eight values, which makes 2 + 8 * 4 = 34 bytes in both widths, the size they give
// to arr(). An entry with a single card is filled up with four zeros.
void stil(Block& b, int16_t ncl, std::initializer_list<float> values) {
  b.f.record("coded entry").i16("NCL", ncl);
  b.floats("coded entry", values);
}
// itc is the number of temperature rows that belong to earlier materials, ntc the number of this
// one's. Two reals follow for types 3 and 4 (12 bytes), three for the thermal and electrostatic
// types (16 bytes).
void row_material(Block& b, int16_t itc, int16_t ntc, std::initializer_list<float> values) {
  b.f.record("material").i16("ITC", itc).i16("NTC", ntc);
  b.floats("material", values);
}
// offset counts the plies of the laminates before this one, without their fillers.
void lamh(Block& b, int16_t offset, int16_t nlay, int16_t core) {
  b.f.record("laminate").i16("offset", offset).i16("nlay", nlay).i16("core", core);
}
void ply(Block& b, int16_t matid, float thick, float theta) {
  b.f.record("ply").i16("matid", matid).f32("thick", thick).f32("theta", theta);
}
// Three counts take 12 bytes long and 6 short, hence the b.w(12, 6) given to arr() for these
// records.
void axes(Block& b, int32_t nc, int32_t ni, int32_t nj) {
  b.f.record("material axes");
  b.count("nc", nc, true);
  b.count("ni", ni, true);
  b.count("nj", nj, true);
}

// Ply k gets material k, so a skipped or swapped ply shows in the matid values; thickness and
// angle are the same for all n plies.
std::string composite_plies(int n, const char* thick, const char* theta) {
  std::string s;
  for (int k = 1; k <= n; ++k)
    s += kNoPrefix + F(std::to_string(k), 5) + F10({thick, theta}) + "\n";
  return s;
}

// The last pair of each header() call is the offset of the property records. It starts from 186 or
// 134 bytes (154 or 102 with a telf() record), then adds 8 or 4 bytes for each arr() and the size
// of the array data.
std::vector<BlockCase> cases() {
  std::vector<BlockCase> c;
  // Both materials have a mass density of 0.1, which makes 0.1 * 386.4 = 38.64 as weight density.
  // The first gives 0 and gets 38.64; the second gives 40, about 3.5 % away, so 40 is kept with a
  // warning. The four factor cards fill X, Y, Z and Therm, and Press stays zero.
  c.push_back({"truss: density from the mass density, and a warned weight density",
               lines({control({1, 0, 2}), I(1) + F10({"3.0E7", "6.5E-6", "0.1", "2.5", "0"}),
                      I(2) + F10({"2.0E7", "1.5E-5", "0.1", "4.0", "40"}),
                      F10({"1", "1", "0", "0"}), "", "", F10({"0", "0", "0", "1"})}),
               [](Block& b) {
                 // One array of two 16-byte records: 186 + 8 + 32 = 226 long, 134 + 4 + 32 = 170
                 // short.
                 b.header(1, 0, 1, {14, 10}, 2, false, {226, 170});
                 b.elf({{{1, 1, 0, 0}, {}, {}, {0, 0, 0, 1}, {}}}, 0, {1, 0, 2});
                 b.arr(2, 16);
                 b.floats("TY1_MAT 1", {3.0e7f, 6.5e-6f, 38.64f, 2.5f});
                 b.floats("TY1_MAT 2", {2.0e7f, 1.5e-5f, 40.0f, 4.0f});
               },
               1, "   WT density not consistent with mass density, using WTDEN.\n"});

  // The sections differ in where their last two values come from. Flag "a" takes 9 and 10 in place
  // of 7 and 8; section 2 has no flag and keeps 17 and 18; "B" does not select the wide fields, so
  // 27 and 28 stand although 29 and 30 are given.
  const std::string sections = I(1) + F10({"1", "2", "3", "4", "5", "6"}) + F("7", 5) + F("8", 5) +
                               F10({"9", "10"}) + "a \n" + I(2) +
                               F10({"11", "12", "13", "14", "15", "16"}) + F("17", 5) + F("18", 5) +
                               "\n" + I(3) + F10({"21", "22", "23", "24", "25", "26"}) +
                               F("27", 5) + F("28", 5) + F10({"29", "30"}) + " B\n";
  // npar[2] = 3 asks for the sections and npar[5] = 3 for the coded entries. The three factor
  // cards stand between the sections and the end forces. On the material card the 0 and the 0.5
  // become one density of 0.5, so eight fields give seven stored values.
  c.push_back(
      {"beam: sections with and without wide moduli, end forces, coded entries",
       lines({control({2, 0, 3, 1, 1, 3}), I(1) + F10({"2.9E7", "1.1E7", "0", "0.5"}) +
                                               F("1.5", 8) + F("2.5", 8) + F("3.5", 8) +
                                               F("70", 8)}) +
           sections +
           lines({F10({"1", "2", "3", "4"}), F10({"5", "6", "7", "8"}), F10({"", "", "", "0.5"}),
                  I(1) + F10({"1", "2", "3", "4", "5", "6"}),
                  kNoPrefix + F10({"7", "8", "9", "10", "11", "12"}),
                  "    1   cl" + F10({"1", "2", "3", "4"}),
                  "    1   DL" + F10({"5", "6", "7", "8"}),
                  "          " + F10({"9", "10", "11", "12"}),
                  "    1   tn" + F10({"13", "14", "15", "16"})}),
       [](Block& b) {
         // The data take 28 + 3 * 32 + 48 + 3 * 34 = 274 bytes. With four array headers that is
         // 186 + 32 + 274 = 492 long and 134 + 16 + 274 = 424 short.
         b.header(2, 0, 4, {50, 44}, 2, false, {492, 424});
         b.elf({{{1, 2, 3, 4}, {5, 6, 7, 8}, {0, 0, 0, 0.5f}, {}, {}}}, 0, {2, 0, 3, 1, 1, 3});
         b.arr(1, 28);
         b.arr(3, 32);
         b.arr(1, 48);
         b.arr(3, 34);
         b.floats("TY2_MAT", {2.9e7f, 1.1e7f, 0.5f, 1.5f, 2.5f, 3.5f, 70});
         b.floats("TY2_SECT 1", {1, 2, 3, 4, 5, 6, 9, 10});
         b.floats("TY2_SECT 2", {11, 12, 13, 14, 15, 16, 17, 18});
         b.floats("TY2_SECT 3", {21, 22, 23, 24, 25, 26, 27, 28});
         b.floats("TY2_ENDFM", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
         // Entries keep the order of their cards, hence codes 1, 4, 3, and the letters may be of
         // either case. DL reads a second card for its last four values; cl and tn do not.
         stil(b, 1, {1, 2, 3, 4, 0, 0, 0, 0});
         stil(b, 4, {5, 6, 7, 8, 9, 10, 11, 12});
         stil(b, 3, {13, 14, 15, 16, 0, 0, 0, 0});
       }});

  // A temperature row is 11 values on two cards, 8 and 3. The rows of both materials share one
  // array: material 1 owns rows 0 to 2, so material 2 starts at ITC 3. A factor card belongs to
  // one load case and reads Therm, Press, X, Y, Z, so the first card's 0.5, 1, 0, -1, 0 fills the
  // first column of the five rows in elf().
  c.push_back(
      {"membrane: two materials of 3 and 1 temperature rows",
       lines({control({3, 0, 2}), I(1) + I(3) + F10({"0", "0", "30"}),
              F10({"1", "2", "3", "4", "5", "6", "7", "8"}), F10({"9", "10", "11"}),
              F10({"21", "22", "23", "24", "25", "26", "27", "28"}), F10({"29", "30", "31"}),
              F10({"41", "42", "43", "44", "45", "46", "47", "48"}), F10({"49", "50", "51"}),
              I(2) + I(1) + F10({"0.2", "0", "45"}),
              F10({"61", "62", "63", "64", "65", "66", "67", "68"}), F10({"69", "70", "71"}),
              F10({"0.5", "1", "0", "-1", "0"}), F10({"1", "2", "3", "4", "5"}), "", ""}),
       [](Block& b) {
         b.header(3, 0, 2, {34, 26}, 4, false, {402, 342});
         b.elf({{{0, 3, 0, 0}, {-1, 4, 0, 0}, {0, 5, 0, 0}, {0.5f, 1, 0, 0}, {1, 2, 0, 0}}}, 0,
               {3, 0, 2});
         b.arr(2, 12);
         b.arr(4, 44);
         row_material(b, 0, 3, {0, 30});
         row_material(b, 3, 1, {0.2f, 45});
         b.floats("TY3_TEMP 1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
         b.floats("TY3_TEMP 2", {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31});
         b.floats("TY3_TEMP 3", {41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51});
         b.floats("TY3_TEMP 4", {61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71});
       }});

  // npar[4] = 2 comes back as the flags of the factor record. The material has no temperature
  // rows, yet their array keeps a header with count 0: 186 + 2 * 8 + 12 = 214.
  c.push_back(
      {"plane stress: variant in the flags, load-case cards by field",
       lines({control({4, 0, 1, 0, 2}), I(1) + I(0) + F10({"0", "0.1", "15"}),
              F10({"0.5", "1", "0", "-1", "0"}), "", "", ""}),
       [](Block& b) {
         b.header(4, 0, 2, {34, 26}, 4, false, {214, 154});
         b.elf({{{}, {-1, 0, 0, 0}, {}, {0.5f, 0, 0, 0}, {1, 0, 0, 0}}}, 2, {4, 0, 1, 0, 2});
         b.arr(1, 12);
         b.arr(0, 44);
         row_material(b, 0, 0, {38.64f, 15});
       }});

  const std::string solid_material = I(1) + F10({"3.0E7", "0.3", "0.28", "6.5E-6", "1.1E7"});
  // The cards go to Press, Therm, X, Y, Z, while elf() lists X, Y, Z, Therm, Press. Each value
  // sits in a column of its own, so a swapped row cannot pass.
  c.push_back(
      {"brick: face loads, first factor card to Press and second to Therm",
       lines({control({5, 0, 1, 2}), solid_material, I(1) + I(2) + F10({"15.5", "2.5"}) + I(6),
              I(1) + I(1) + F10({"-3", "0"}) + I(3), F10({"1"}), F10({"0", "2"}),
              F10({"0", "0", "3"}), "", F10({"", "", "", "4"})}),
       [](Block& b) {
         b.header(5, 0, 2, {48, 32}, 8, false, {246, 186});
         b.elf({{{0, 0, 3, 0}, {}, {0, 0, 0, 4}, {0, 2, 0, 0}, {1, 0, 0, 0}}}, 0, {5, 0, 1, 2});
         b.arr(1, 20);
         b.arr(2, 12);
         b.floats("TY5_MAT", {3.0e7f, 0.3f, 0.28f, 6.5e-6f, 1.1e7f});
         // The card reads number, type, value, yref, face; the record moves the face ahead of the
         // value and drops the number.
         b.f.record("face load 1")
             .i16("ltype", 2)
             .i16("iface", 6)
             .f32("value", 15.5f)
             .f32("yref", 2.5f);
         b.f.record("face load 2").i16("ltype", 1).i16("iface", 3).f32("value", -3).f32("yref", 0);
       }});

  // Without npar[3] no face load card is read, but the empty array still has its header: 186 + 2 *
  // 8 + 20 = 222.
  c.push_back({"tetrahedron without face loads",
               lines({control({9, 0, 1}), solid_material}) + blank_lines(5), [](Block& b) {
                 b.header(9, 0, 2, {56, 36}, 10, false, {222, 162});
                 b.elf({}, 0, {9, 0, 1});
                 b.arr(1, 20);
                 b.arr(0, 12);
                 b.floats("TY5_MAT", {3.0e7f, 0.3f, 0.28f, 6.5e-6f, 1.1e7f});
               }});

  // The weight density 0 and mass density 0.5 give 0.5 * 386.4 = 193.2. Neither the mass density
  // nor the sixth field, 99, is stored, which leaves four values from the first card and six from
  // the second, 40 bytes.
  c.push_back(
      {"plate: two material cards, density from the mass density",
       lines({control({6, 0, 1}), kNoPrefix + I(1) + F10({"0.25", "0", "0.5", "1.5", "2.5", "99"}),
              F10({"1", "2", "3", "4", "5", "6"}), F10({"7"}), "", "", "", ""}),
       [](Block& b) {
         b.header(6, 0, 1, {38, 28}, 5, false, {234, 178});
         b.elf({{{}, {}, {}, {}, {7, 0, 0, 0}}}, 0, {6, 0, 1});
         b.arr(1, 40);
         b.floats("TY6_MAT", {0.25f, 193.2f, 1.5f, 2.5f, 1, 2, 3, 4, 5, 6});
       }});

  c.push_back({"boundary: one factor card to Press",
               lines({control({7, 0, 0}), F10({"1", "2", "3", "4"})}), [](Block& b) {
                 b.header(7, 0, 0, {34, 24}, 5, false, {186, 134});
                 b.elf({{{}, {}, {}, {}, {1, 2, 3, 4}}}, 0, {7});
               }});

  // Two groups are read, but the boundary block is all that is expected: type 8 leaves not even a
  // header.
  c.push_back({"21-node brick reads nothing and writes nothing",
               lines({control({8, 0, 3})}) + boundary_group(), [](Block& b) { boundary_block(b); },
               2});

  // Header and factor record are written, with a property length of 0. After the 4 node lines come
  // 1 + 17 = 18 lines of x; one read too many or too few would misplace the boundary group's
  // control card.
  c.push_back({"stiffness matrix: 4 node lines and 18 lines of the triangle read past",
               lines({control({10, 1}), I(4) + I(12)}) + blank_lines(4) + std::string(18, 'x') +
                   "\n" +
                   lines({"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x",
                          "x", "x"}) +
                   boundary_group(),
               [](Block& b) {
                 b.header(10, 1, 0, {0, 0}, 0, false, {186, 134});
                 b.elf({}, 0, {10, 1});
                 boundary_block(b);
               },
               2});

  // The material, "t" and "p" cards leave no trace in the expected bytes. The factor cards fill X,
  // Y, Z, Therm and Press in that order, and npar keeps all six numbers.
  c.push_back({"pipe: cards read past, five factor cards in order",
               lines({control({12, 0, 1, 0, 1, 12}), I(1) + I(2), "t", "t",
                      I(1) + F10({"1", "2", "3", "4", "5"}), "p", "p", F10({"1"}), F10({"0", "2"}),
                      F10({"0", "0", "3"}), F10({"0", "0", "0", "4"}), F10({"5"})}) +
                   boundary_group(),
               [](Block& b) {
                 b.header(12, 0, 0, {0, 0}, 0, false, {186, 134});
                 b.elf({{{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 4}, {5, 0, 0, 0}}}, 0,
                       {12, 0, 1, 0, 1, 12});
                 boundary_block(b);
               },
               2});

  // An element of n nodes gives n - 1 links, so the header counts 2 + 14 + 0 = 16 while npar keeps
  // the 3 elements. A node card holds 14 numbers, which puts node 115 on a second card. The 99 and
  // the 7 lie beyond the node counts and are dropped, and the element without nodes still uses up
  // one card.
  c.push_back({"rigid elements of 3, 15 and 0 nodes: one header item per link",
               lines({control({13, 3}), I(0) + I(3), I(11) + I(12) + I(13) + I(99), I(0) + I(15),
                      I(101) + I(102) + I(103) + I(104) + I(105) + I(106) + I(107) + I(108) +
                          I(109) + I(110) + I(111) + I(112) + I(113) + I(114),
                      I(115) + I(7), I(0) + I(0), I(5) + I(6)}) +
                   boundary_group(),
               [](Block& b) {
                 b.header(13, 16, 0, {14, 8}, 2, false, {186, 134});
                 b.elf({}, 0, {13, 3});
                 // The element card reader's records, one per link: (pri, sec, nb, nn).
                 std::vector<std::array<int32_t, 4>> links = {{11, 12, 1, 2}, {11, 13, 1, 2}};
                 // Node 101 is linked to 102 up to 115: 14 links, with nb = 2 for the second
                 // element and nn = 14 for its number of links.
                 for (int32_t sec = 102; sec <= 115; ++sec) links.push_back({101, sec, 2, 14});
                 for (const auto& l : links) {
                   b.f.record("rigid link");
                   b.count("pri", l[0], true);
                   b.count("sec", l[1], true);
                   b.count("nb", l[2], true);
                   b.f.i16("nn", static_cast<int16_t>(l[3]));
                 }
                 boundary_block(b);
               },
               2, "", 16});

  c.push_back(
      {"gap: stiffnesses kept per material",
       lines({control({14, 0, 2}), I(1) + F("100"), I(2) + F("250.5"), F10({"1"}), F10({"0", "2"}),
              F10({"0", "0", "3"}), F10({"0", "0", "0", "4"})}),
       [](Block& b) {
         b.header(14, 0, 1, {16, 12}, 2, false, {202, 146});
         b.elf({{{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 4}, {}}}, 0, {14, 0, 2});
         b.arr(2, 4);
         b.floats("TY14_MAT", {100, 250.5f});
       }});

  // Laminate records all have the size of the longest one, 6 + 5 * 10 = 56 bytes, so those of 2
  // and 3 plies end in 3 and 2 zero plies. Their offsets count real plies: 0, 2, 2 + 5 = 7.
  c.push_back({"thin composite: laminates of 2, 5 and 3 plies completed with fillers",
               lines({control({15, 0, 1, 3}),
                      I(1) + kNoPrefix + F10({"1", "2", "3", "4", "5", "6"}), F10({"7", "8"}),
                      F10({"9", "10", "11", "12", "13", "14", "15"}), I(1) + I(2) + I(0)}) +
                   composite_plies(2, "0.5", "45") + lines({I(2) + I(5) + I(1)}) +
                   composite_plies(5, "1.5", "-30") + lines({I(3) + I(3) + I(0)}) +
                   composite_plies(3, "0.25", "90") + blank_lines(5),
               [](Block& b) {
                 b.header(15, 0, 2, {40, 28}, 4, false, {430, 370});
                 b.elf({}, 0, {15, 0, 1, 3});
                 b.arr(1, 60);
                 b.arr(3, 56);
                 b.floats("TY15_MAT", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
                 lamh(b, 0, 2, 0);
                 ply(b, 1, 0.5f, 45);
                 ply(b, 2, 0.5f, 45);
                 for (int k = 0; k < 3; ++k) ply(b, 0, 0, 0);
                 lamh(b, 2, 5, 1);
                 for (int k = 1; k <= 5; ++k) ply(b, static_cast<int16_t>(k), 1.5f, -30);
                 lamh(b, 7, 3, 0);
                 for (int k = 1; k <= 3; ++k) ply(b, static_cast<int16_t>(k), 0.25f, 90);
                 for (int k = 0; k < 2; ++k) ply(b, 0, 0, 0);
               }});

  // The four cards give 6 + 4 + 7 + 2 = 19 values, 76 bytes. With no laminate there is no longest
  // ply list, and the record size falls to the 6-byte head.
  c.push_back(
      {"sandwich composite without laminates",
       lines({control({16, 0, 1, 0}), I(1) + kNoPrefix + F10({"1", "2", "3", "4", "5", "6"}),
              F10({"7", "8", "9", "10"}), F10({"11", "12", "13", "14", "15", "16", "17"}),
              F10({"18", "19"})}) +
           blank_lines(5),
       [](Block& b) {
         b.header(16, 0, 2, {40, 28}, 4, false, {278, 218});
         b.elf({}, 0, {16, 0, 1});
         b.arr(1, 76);
         b.arr(0, 6);
         b.floats("TY16_MAT", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
       }});

  // Both types share one layout. type is captured by value because the function runs after the
  // loop variable is gone.
  for (long type : {35L, 45L})
    c.push_back({type == 35 ? "thermal boundary" : "voltage boundary",
                 lines({control({type}), F10({"1", "2"})}), [type](Block& b) {
                   b.header(static_cast<int32_t>(type), 0, 0, {12, 10}, 1, true, {154, 102});
                   b.telf({{{1, 2, 0, 0}}}, {static_cast<int32_t>(type)});
                 }});

  // npar[2] = 1 asks for the material, npar[4] = 2 for the axis records and npar[9] = 1 for the
  // last array. Each temperature row is four values on one card and a fifth on the next. The
  // density is 0.25 * 386.4 = 96.6.
  for (long type : {38L, 48L})
    c.push_back(
        {type == 38 ? "thermal tetrahedron" : "electrostatic tetrahedron",
         lines({control({type, 0, 1, 0, 2, 0, 0, 0, 0, 1}),
                I(1) + I(2) + F10({"0", "0.25", "5.67E-8", "1.5"}), F10({"10", "1", "2", "3"}),
                F("0.5"), F10({"20", "4", "5", "6"}), F("0.75"), I(1) + I(2) + I(3),
                I(-1) + I(5) + I(6),
                kNoPrefix + F("100", 11) + F("2", 11) + F("300", 11) + F("4", 11) + F("5", 11),
                F10({"1"}), F10({"0", "2"}), F10({"0", "0", "3"})}),
         [type](Block& b) {
           b.header(static_cast<int32_t>(type), 0, 4, {58, 38}, 10, true, {290, 210});
           b.telf({{{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}}},
                  {static_cast<int32_t>(type), 0, 1, 0, 2, 0, 0, 0, 0, 1});
           b.arr(1, 16);
           b.arr(2, 20);
           // The axis array is the one whose record size depends on the width. The data take 16 +
           // 40 + 24 + 24 = 104 bytes long and 16 + 40 + 12 + 24 = 92 short, which gives the
           // offsets 290 and 210.
           b.arr(2, static_cast<int16_t>(b.w(12, 6)));
           b.arr(1, 24);
           row_material(b, 0, 2, {96.6f, 5.67e-8f, 1.5f});
           b.floats("TY38_TEMP 1", {10, 1, 2, 3, 0.5f});
           b.floats("TY38_TEMP 2", {20, 4, 5, 6, 0.75f});
           axes(b, 1, 2, 3);
           // The -1 on the card is expected as 65535 in the long record too, without its sign.
           axes(b, 65535, 5, 6);
           // The card has five values; the sixth stays 0.
           b.floats("TY38_MCOL", {100, 2, 300, 4, 5, 0});
         }});

  for (long type : {39L, 49L})
    c.push_back({type == 39 ? "thermal brick" : "electrostatic brick",
                 lines({control({type, 0, 1, 0, 1}), I(1) + I(1) + F10({"0.5", "0", "1", "2"}),
                        F10({"10", "1", "2", "3"}), F("0.5"), I(4) + I(5) + I(6)}) +
                     blank_lines(3),
                 [type](Block& b) {
                   b.header(static_cast<int32_t>(type), 0, 3, {62, 46}, 8, true, {226, 156});
                   b.telf({}, {static_cast<int32_t>(type), 0, 1, 0, 1});
                   b.arr(1, 16);
                   b.arr(1, 20);
                   b.arr(1, static_cast<int16_t>(b.w(12, 6)));
                   row_material(b, 0, 1, {0.5f, 1, 2});
                   b.floats("TY38_TEMP", {10, 1, 2, 3, 0.5f});
                   axes(b, 4, 5, 6);
                 }});

  // Factor cards go by load case: 1, 2, 3 fill the first column of the three rows and 6, 7, 8 the
  // second, while 4 and 5 are dropped. No axis array is written, although npar[4] is 1.
  for (long type : {40L, 50L})
    c.push_back({type == 40 ? "2-D thermal" : "2-D electrostatic",
                 lines({control({type, 0, 1, 0, 1}), I(1) + I(1) + F10({"0.5", "0", "1", "2"}),
                        F10({"10", "1", "2", "3"}), F("0.5"), F10({"1", "2", "3", "4", "5"}),
                        F10({"6", "7", "8"}), "", ""}),
                 [type](Block& b) {
                   b.header(static_cast<int32_t>(type), 0, 2, {44, 36}, 4, true, {206, 146});
                   b.telf({{{1, 6, 0, 0}, {2, 7, 0, 0}, {3, 8, 0, 0}}},
                          {static_cast<int32_t>(type), 0, 1, 0, 1});
                   b.arr(1, 16);
                   b.arr(1, 20);
                   row_material(b, 0, 1, {0.5f, 1, 2});
                   b.floats("TY40_TEMP", {10, 1, 2, 3, 0.5f});
                 }});
  return c;
}

// GoogleTest finds this by argument-dependent lookup and prints the text instead of the object's
// bytes.
void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << c.what;
}

class GroupBlocks : public testing::TestWithParam<std::tuple<BlockCase, bool>> {};

TEST_P(GroupBlocks, WorkedOutFromTheCards) {
  const auto& [c, wide] = GetParam();
  GroupRun r = run_groups(c.deck, {.wide = wide, .ngroups = c.ngroups});
  // The run must end with -1 before its bytes mean anything; the capacity tests expect 1 for a run
  // that was broken off.
  ASSERT_EQ(r.status, -1) << r.out;
  ExpectedFile f;
  Block b{f, wide};
  c.expect(b);
  EXPECT_TRUE(SameModel(f, r.model));
  // Everything but the element property records is counted.
  const int32_t property_bytes = c.rigid_links * (wide ? 14 : 8);
  EXPECT_EQ(r.mhdr.lchoff, static_cast<int32_t>(r.model.size()) - property_bytes);
  // Each group prints its two summary lines, the cards only warnings, then the element
  // card reader its countdown (only the rigid elements count down to a multiple of 10 here)
  // and the line that clears it, and the group ends with a line end.
  const std::string out = r.out.substr(r.out.find('\n', r.out.find("Number of elements")) + 1);
  // Tied to the case's text, so a rigid case must keep "rigid" as its first word.
  const std::string countdown = std::string(c.what).rfind("rigid", 0) == 0 ? "   0 \r" : "";
  const std::string cleared = countdown + std::string(39, ' ') + "\r\n";
  // Compares only the start of the text, so what a second group prints is not checked.
  EXPECT_EQ(out.substr(0, c.printed.size() + cleared.size()), c.printed + cleared) << r.out;
}

// Named by the case's text up to its colon, and the width.
INSTANTIATE_TEST_SUITE_P(EveryElementType, GroupBlocks,
                         testing::Combine(testing::ValuesIn(cases()), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<BlockCase, bool>>& info) {
                           // A text without a colon is kept whole, as find() then gives npos. The
                           // part before the colon must differ between cases, because GoogleTest
                           // rejects duplicate test names.
                           const std::string what = std::get<0>(info.param).what;
                           return test_name(what.substr(0, what.find(':'))) +
                                  (std::get<1>(info.param) ? "_long" : "_short");
                         });

}  // namespace
}  // namespace zemb::test
