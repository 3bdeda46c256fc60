// The group loop: control cards in both formats, display names, the faults that end a run,
// and the display settings that follow from the mix of element types.
#include <gtest/gtest.h>

#include <cstdio>

#include "groups/group_block.h"

namespace zemb::test {
namespace {

// Builds decks of group control cards, runs the group phase over them with run_groups and checks
// the console text, the model file and the main header it leaves. Most decks come from
// empty_group, which needs factor_cards to supply exactly the lines a type reads. Faulty cards
// must end the run with status 1 and an empty model file, while good ones must return. The control
// card tests compare whole group blocks, and the last test joins several groups to see how their
// mix changes dview and bcmask.
std::string summary(long type, const char* name, long nele) {
  char text[256];
  std::snprintf(text, sizeof text,
                "   Element type       = %5ld (%s)\n   Number of elements = %5ld\n", type, name,
                nele);
  return text;
}

const char kBanner[] = "** Element data input ...\n\n";

// How many factor cards a group of the type has (none for types 8, 10 and 13).
int factor_cards(long type) {
  // These counts must equal what the group phase reads. With one line too few, the next group's
  // control card would be taken as factors; with one too many, a blank line would be taken as a
  // control card.
  switch (type) {
    case 7:
    case 35:
    case 45:
      return 1;
    case 2:
    case 38:
    case 39:
    case 48:
    case 49:
      return 3;
    case 1:
    case 3:
    case 4:
    case 14:
    case 40:
    case 50:
      return 4;
    case 5:
    case 6:
    case 9:
    case 12:
    case 15:
    case 16:
      return 5;
    default:
      return 0;
  }
}

// A group of no materials and no elements: its control card and blank factor cards.
std::string empty_group(long type, long variant = 0) {
  // The variant goes into the fifth field, npar[4]: type 40 with variant 1 becomes the fields 40,
  // 0, 0, 0, 1, followed by four blank lines.
  return lines({control({type, 0, 0, 0, variant})}) + blank_lines(factor_cards(type));
}

struct NameCase {
  long type, variant;
  const char* name;
};

TEST(GroupNames, EveryTypeAndVariantPrintsItsName) {
  const NameCase cases[] = {
      {1, 0, "3-D Truss"},
      {2, 0, "3-D Beam"},
      {3, 0, "3-D Membrane"},
      {4, 0, "2-D axisymmetric - elasticity"},
      {4, 1, "2-D plane-strain - elasticity"},
      {4, 2, "2-D plane-stress - elasticity"},
      {5, 0, "3-D Brick"},
      {6, 0, "3-D Plate/Shell"},
      {7, 0, "3-D boundary"},
      {8, 0, "3-D 21-node brick"},
      {9, 0, "3-D Tetra"},
      {10, 0, "3-D Stiffness matrix"},
      {12, 0, "3-D Pipe"},
      {13, 0, "3-D Rigid element"},
      {14, 0, "3-D Gap element"},
      {15, 0, "Type 15 thin composite element"},
      {16, 0, "Type 16 Thick sandwich composite element"},
      {35, 0, "Thermal boundary"},
      {45, 0, "Voltage boundary"},
      {38, 0, "3-D Thermal tetrahedron"},
      {48, 0, "3-D Electrostat tetrahedron"},
      {39, 0, "3-D Thermal brick"},
      {49, 0, "3-D Electrostat brick"},
      {40, 0, "2-D axisymmetric - thermal"},
      {40, 1, "2-D planar - thermal"},
      {50, 0, "2-D axisymmetric - electrostat"},
      {50, 1, "2-D planar - electrostat"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    GroupRun r = run_groups(empty_group(c.type, c.variant));
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.out, kBanner + summary(c.type, c.name, 0) + "\n");
  }
}

struct FaultCase {
  const char* what;
  std::string card;
  bool wide;
  std::string printed;  // after the banner
};

TEST(GroupFaults, EndTheRunBeforeAnythingOfTheGroupIsWritten) {
  const char* unknown = "Unknown element, program aborted";
  // 65536 is the first count that no longer fits an unsigned 16-bit field. The message follows the
  // summary, even when the type is unknown too, so both faults are reported before the run ends.
  const std::string too_many = "\nNumber of elements 65536 inconsistent with short file format\n\n";
  const FaultCase cases[] = {
      {"type 11", control({11}), true, summary(11, unknown, 0)},
      {"type 0", control({0}), true, summary(0, unknown, 0)},
      {"type 51", control({51}), true, summary(51, unknown, 0)},
      {"negative type", control({-3}), true, summary(-3, unknown, 0)},
      {"type 4 variant 3", control({4, 0, 0, 0, 3}), true, summary(4, unknown, 0)},
      {"type 4 variant -1", control({4, 0, 0, 0, -1}), true, summary(4, unknown, 0)},
      {"type 40 variant 2", control({40, 0, 0, 0, 2}), true, summary(40, unknown, 0)},
      {"type 50 variant 2", control({50, 0, 0, 0, 2}), true, summary(50, unknown, 0)},
      {"65536 elements short", control({7, 65536}), false,
       summary(7, "3-D boundary", 65536) + too_many},
      {"both faults", control({11, 65536}), false, summary(11, unknown, 65536) + too_many},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Five blank lines cover the largest number of factor cards, so a card wrongly accepted would
    // not fail merely because the deck ran out.
    GroupRun r = run_groups(lines({c.card}) + blank_lines(5), {.wide = c.wide});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.substr(0, std::string(kBanner).size() + c.printed.size()), kBanner + c.printed);
    EXPECT_EQ(r.model, "");
  }
}

TEST(GroupFaults, ElementCountsThatFitTheShortFile) {
  // 65535 is the largest count a short file can hold. No element cards are needed, since this
  // phase stops after the factor card.
  GroupRun r = run_groups(lines({control({7, 65535})}) + blank_lines(1), {.wide = false});
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.out, kBanner + summary(7, "3-D boundary", 65535) + "\n");
  // A long file takes any count.
  r = run_groups(lines({control({7, 70000})}) + blank_lines(1), {.wide = true});
  EXPECT_EQ(r.status, -1);
}

TEST(ControlCard, FreeFormatTakesCommasAndBlanks) {
  // A boundary group reads one factor card and nothing else, so the card's entries show in
  // its factor record unchanged.
  GroupRun r = run_groups(lines({"7,24,2", F10({"1.5"})}), {.free_format = true});
  ASSERT_EQ(r.status, -1);
  ExpectedFile f;
  Block b{f, true};
  // A boundary has no arrays, so propoff equals arrayoff: 32 + 154 = 186 long, 16 + 118 = 134
  // short. Its element record has five nodes, two one-byte codes and three floats: 20 + 2 + 12 =
  // 34 bytes long, 10 + 2 + 12 = 24 short.
  b.header(7, 24, 0, {34, 24}, 5, false, {186, 134});
  b.elf({{{}, {}, {}, {}, {1.5f, 0, 0, 0}}}, 0, {7, 24, 2});
  EXPECT_TRUE(SameModel(f, r.model));

  // The doubled comma counts as one separator, so 1 becomes the third entry and not the fourth.
  // Reading stops at x: the 9 is lost and the remaining entries are 0.
  r = run_groups(lines({" 7 , 3,, 1 -4 x 9", F10({"1.5"})}), {.free_format = true});
  ASSERT_EQ(r.status, -1);
  ExpectedFile g;
  Block c{g, true};
  c.header(7, 3, 0, {34, 24}, 5, false, {186, 134});
  c.elf({{{}, {}, {}, {}, {1.5f, 0, 0, 0}}}, 0, {7, 3, 1, -4});
  EXPECT_TRUE(SameModel(g, r.model));
}

TEST(ControlCard, FixedFormatReadsEighteenFiveColumnFields) {
  // 99999 fills all five columns and touches the field before it, so only the column positions
  // separate the two.
  std::string card = control({7, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99999});
  GroupRun r = run_groups(lines({card, F10({"", "", "", "2"})}), {.wide = false});
  ASSERT_EQ(r.status, -1);
  ExpectedFile f;
  Block b{f, false};
  b.header(7, 2, 0, {34, 24}, 5, false, {186, 134});
  std::vector<int32_t> npar(18, 0);
  npar[0] = 7, npar[1] = 2, npar[17] = 99999;  // the short record keeps the low 16 bits
  b.elf({{{}, {}, {}, {}, {0, 0, 0, 2}}}, 0, npar);
  EXPECT_TRUE(SameModel(f, r.model));
  // lchoff starts at 0 in run_groups and grows by the short header and the fixed block, 134 bytes.
  // The two elements add nothing here.
  EXPECT_EQ(r.mhdr.lchoff, 16 + 118);
}

struct MixCase {
  const char* what;
  std::vector<std::pair<long, long>> groups;  // type, variant
  int16_t ndyn;
  int16_t dview, bcmask;
};

TEST(DisplaySettings, FollowTheMixOfGroupTypes) {
  // run_groups presets dview 7 and bcmask 63, so rows with these values expect no net change.
  // dview 5 needs a purely 2-D mix whose boundaries belong to the same family: type 50 with 45
  // gives 5, with 35 it gives 7. In these rows a nonzero ndyn gives 47, which is 63 without bit
  // 16, and outranks the 0x18 of 2-D solids. One beam among trusses, membranes and bricks turns
  // 0x38 back into 63.
  const MixCase cases[] = {
      {"no groups", {}, 0, 5, 63},
      {"no groups, thermal analysis", {}, 10, 5, 47},
      {"2-D thermal with thermal boundaries", {{40, 0}, {35, 0}, {40, 1}}, 10, 5, 47},
      {"2-D thermal alone, structural code", {{40, 1}}, 0, 5, 63},
      {"2-D electrostatic with voltage boundaries", {{50, 0}, {45, 0}}, 41, 5, 47},
      {"electrostatic with thermal boundary", {{50, 0}, {35, 0}}, 40, 7, 47},
      {"3-D thermal brick", {{39, 0}, {35, 0}}, 11, 7, 47},
      {"2-D solids with boundaries and gaps", {{4, 1}, {7, 0}, {14, 0}}, 0, 5, 0x18},
      {"boundaries and gaps without 2-D solids", {{7, 0}, {14, 0}}, 0, 7, 63},
      {"2-D solids and a truss", {{4, 0}, {1, 0}}, 0, 7, 63},
      {"truss, membrane and brick", {{1, 0}, {3, 0}, {5, 0}}, 0, 7, 0x38},
      {"tetrahedra with boundaries and gaps", {{9, 0}, {7, 0}, {14, 0}}, 0, 7, 0x38},
      {"truss, membrane, brick and a beam", {{1, 0}, {3, 0}, {5, 0}, {2, 0}}, 0, 7, 63},
      {"2-D solids, thermal analysis", {{4, 2}}, 10, 5, 47},
      {"plates", {{6, 0}}, 0, 7, 63},
  };
  for (const MixCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string deck;
    for (auto [type, variant] : c.groups) deck += empty_group(type, variant);
    GroupRun r =
        run_groups(deck, {.ngroups = static_cast<int32_t>(c.groups.size()), .ndyn = c.ndyn});
    ASSERT_EQ(r.status, -1);
    EXPECT_EQ(r.mhdr.dview, c.dview);
    EXPECT_EQ(r.mhdr.bcmask, c.bcmask);
  }
}

}  // namespace
}  // namespace zemb::test
