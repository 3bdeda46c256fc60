// The model check of zemb --check: decks that read without a word and still mean a wrong
// model, each finding named at the card that shows it; clean decks give none.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/harness.h"

namespace zemb::test {
namespace {

// What one nodal card says of a node. It has no number of its own: its place in the list gives it,
// from 1, so moving an entry renumbers the nodes the element lists refer to.
struct Node {
  double x, y, z;
  // Six codes, 1 for fixed, the three translations first. The default fixes just the last three,
  // so a node of no element that keeps it is still reported. The pointer is stored without a copy,
  // which is why the cases hand in string literals.
  const char* codes = "0 0 0 1 1 1";  // free in the translations
};

// The format must take exactly three doubles. Text beyond 95 characters would be cut off; the one
// format head() passes gives 41 for coordinates that fit their eight columns.
std::string format(const char* fmt, double a, double b, double c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

// The title (line 1), the master card (line 2) and one nodal card a node from line 3 on.
std::string head(const std::vector<Node>& nodes, int groups, int ndyn = 0) {
  // The master card gives the node count from the list itself, but the group count from the
  // caller, who must append as many groups after the head as this says.
  char master[64];
  // Eight nodes and one group give "    8    1    1    0  0 0". The last field stays 0 for a
  // static analysis; the modal case at the end of the tests passes 1 there.
  std::snprintf(master, sizeof master, "%5zu%5d    1    0  0 %d\n", nodes.size(), groups, ndyn);
  std::string text = std::string("CHECKED MODEL\n") + master;
  for (size_t k = 0; k < nodes.size(); ++k) {
    char num[32];
    // The number written is the position of the card. Any other number would draw a warning from
    // the translation too, and the cases expect that one to be silent.
    std::snprintf(num, sizeof num, "%5zu  ", k + 1);
    text += num + std::string(nodes[k].codes) +
            format("  %8.3f  %8.3f  %8.3f  0     0.0", nodes[k].x, nodes[k].y, nodes[k].z);
    // The first card has two more fields than the rest. Both endings close the line, so one node
    // stays one line and the line numbers hold.
    text += k == 0 ? "  0  0\n" : "\n";
  }
  return text;
}

// Right-aligned fields of five columns with no newline, so the caller ends the card: {5, 1, 1, 0}
// gives "    5    1    1    0". A one-digit value in field f stands in column 5 * f, which is how
// the expected columns are found: the first node of an element, in field 2, is at column 10. A
// value of more than five characters would push the later fields to the right.
std::string numbers(const std::vector<int>& values) {
  std::string s;
  for (int v : values) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%5d", v);
    s += buf;
  }
  return s;
}

// The second field is the elastic modulus and the third Poisson's ratio; two cases pass a copy of
// this card with one of them changed. The card brings its own newline, because the blank factor
// cards are put straight after it.
const char kSolidMaterial[] = "    1     3.0E7       0.3     0.283    6.5E-6    1.15E7\n";

// A brick group: the control card, one material card and five factor cards, then one card an
// element (the element number, eight nodes, integration order 2, material 1, ..., Tref).
std::string bricks(const std::vector<std::array<int, 8>>& elements,
                   const char* material = kSolidMaterial) {
  std::string text =
      numbers({5, static_cast<int>(elements.size()), 1, 0}) + "\n" + material + "\n\n\n\n\n";
  // Elements are numbered from 1 in list order, so the element number in a finding is the index
  // plus one and its line is the first element's line plus the index.
  for (size_t e = 0; e < elements.size(); ++e) {
    text += numbers({static_cast<int>(e + 1)});
    for (int n : elements[e]) text += numbers({n});
    text += "    2    1    0    0    0    0    0    0    0 70.0\n";
  }
  return text;
}

std::string tetras(const std::vector<std::array<int, 4>>& elements) {
  std::string text =
      numbers({9, static_cast<int>(elements.size()), 1, 0}) + "\n" + kSolidMaterial + "\n\n\n\n\n";
  for (size_t e = 0; e < elements.size(); ++e) {
    text += numbers({static_cast<int>(e + 1)});
    for (int n : elements[e]) text += numbers({n});
    text += "    0    0    0    0    0    0    2    1    0    0    0    0    0 70.0\n";
  }
  return text;
}

// The fifth field is the area: the negative_area case writes -2.0 there and expects the finding at
// column 42, where the minus sign stands. Like the solid material, the card ends its own line.
const char kTrussMaterial[] = "    1     3.0E7    6.5E-6       0.0       2.0     0.283\n";

// A truss group: element number, two nodes, material 1, Tref.
std::string trusses(const std::vector<std::array<int, 2>>& elements,
                    const char* material = kTrussMaterial) {
  std::string text =
      numbers({1, static_cast<int>(elements.size()), 1}) + "\n" + material + "\n\n\n\n";
  for (size_t e = 0; e < elements.size(); ++e)
    text += numbers({static_cast<int>(e + 1), elements[e][0], elements[e][1], 1}) + " 70.0\n";
  return text;
}

// Gap elements: element number, two nodes, material 1, a real, Icode.
std::string gaps(const std::vector<std::array<int, 2>>& elements) {
  std::string text =
      numbers({14, static_cast<int>(elements.size()), 1}) + "\n    1    1000.0\n\n\n\n\n";
  for (size_t e = 0; e < elements.size(); ++e)
    text += numbers({static_cast<int>(e + 1), elements[e][0], elements[e][1], 1}) + "  0.0    1\n";
  return text;
}

// Plates: element number, four corners, no orientation node, material 1, thickness.
std::string plates(const std::vector<std::array<int, 4>>& elements, const char* thick = "0.25") {
  std::string text = numbers({6, static_cast<int>(elements.size()), 1}) +
                     "\n         1       1.0       0.1       0.0    1.0E-5    1.0E-5       0.0\n"
                     "     3.3E7     1.0E7       0.0     3.3E7       0.0    1.15E7\n\n\n\n\n\n";
  for (size_t e = 0; e < elements.size(); ++e) {
    text += numbers({static_cast<int>(e + 1)});
    for (int n : elements[e]) text += numbers({n});
    // The thickness is passed as text so that it appears on the card, and in the finding, just as
    // the case spells it. The number and four corners take 25 columns and the fields up to the
    // thickness 17 more, so it starts at column 43.
    text += std::string("    0    1  0.0  ") + thick + "  0.0  0.0  0.0\n";
  }
  return text;
}

// The load section: the cards given, the end card, one factor card, the reference point.
std::string loads(const std::string& cards = "") {
  // The first newline is the blank end card. Load cards passed in must therefore end with a
  // newline themselves, or this one would merely close the last of them and the end card would be
  // lost.
  return cards + "\n       1.0\n\n";
}

// A unit cube's corners, 1-4 below and 5-8 above, the first fixed.
std::vector<Node> cube(double x0 = 0.0) {
  // The offset moves the cube along x. cube() + cube(1.0) puts two cubes face to face with
  // separate nodes at the same points: 2 and 9, 3 and 12, 6 and 13, 7 and 16. An offset of 5.0
  // leaves the cubes apart.
  std::vector<Node> n = {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 1, 1, 0}, {x0, 1, 0},
                         {x0, 0, 1}, {x0 + 1, 0, 1}, {x0 + 1, 1, 1}, {x0, 1, 1}};
  // One fixed node is enough for the support check, which looks for a fixed translation in each
  // connected part. Without it, cases about other findings would get the missing support as well.
  n[0].codes = "1 1 1 1 1 1";
  return n;
}

// The same without the fixed node: nothing holds it in place.
std::vector<Node> loose_cube(double x0) {
  // Starts from cube() so that shape and node order stay the same, then gives the first node the
  // default codes again; the other seven have free translations already.
  std::vector<Node> n = cube(x0);
  n[0].codes = "0 0 0 1 1 1";
  return n;
}

// The second list is numbered on from the first: in cube() + cube(5.0) the second cube has nodes 9
// to 16, which its element must name. The first list is taken by value, so a constant such as
// kCorner can stand on the left.
std::vector<Node> operator+(std::vector<Node> a, const std::vector<Node>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Node numbers, not indices, for a cube that comes first in the list: the lower face, then the
// upper in the same direction round. Swapping the faces, {5, 6, 7, 8, 1, 2, 3, 4}, makes the
// volume negative, which the inside-out case relies on.
const std::array<int, 8> kCube = {1, 2, 3, 4, 5, 6, 7, 8};

// The corner of a unit cube: a tetrahedron's nodes, the first fixed.
const std::vector<Node> kCorner = {{0, 0, 0, "1 1 1 1 1 1"}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// ":LINE" and the rest of a report line, put together piece by piece: g++ 12 at -O3 misreads
// a literal put in front of a temporary.
std::string at_line(int line, const std::string& rest) {
  std::string s = ":";
  s += std::to_string(line);
  s += rest;
  return s;
}

// One row of the table. The name becomes part of the test's name, so it has to be unique and made
// of letters, digits and underscores.
struct CheckCase {
  const char* name;
  std::string deck;
  // In report order, ending with the line of totals. That line is there for a clean deck too, so
  // the list has at least one entry.
  std::vector<std::string> expected;  // the lines naming the deck, without its name
};

// Holds no state: the test body makes its own directory for each case, so all cases can use the
// same file name.
class ModelCheckDecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ModelCheckDecks, FindingAtItsCard) {
  const CheckCase& c = GetParam();
  TempDir dir;
  const std::string deck = dir.write("model.dat", c.deck);
  Outcome r = run_zemb({"--check", deck});
  EXPECT_EQ(lines_naming(r.out, deck), c.expected) << r.out;
  // A single expected line is the totals alone, hence no finding and status 0. Any warning adds a
  // line and makes the check end with 1, even with 0 errors.
  EXPECT_EQ(r.status, c.expected.size() == 1 ? 0 : 1) << r.out;
  // The translation says nothing of what only the check looks at.
  Outcome t = run_zemb({"/l", deck});
  EXPECT_EQ(t.status, 0) << t.out;
  // The whole error output is compared, so a deck in the table must not contain anything the
  // translation itself warns of, such as a material number outside its group.
  EXPECT_EQ(t.err, "");
}

// Line numbers: nodes from line 3; a brick group's control card follows them, its material
// card and five factor cards, then its elements, one a line.
INSTANTIATE_TEST_SUITE_P(
    Table, ModelCheckDecks,
    ::testing::Values(
        CheckCase{
            "clean_brick", head(cube(), 1) + bricks({kCube}) + loads(), {": 0 errors, 0 warnings"}},
        CheckCase{"collapsed_brick_is_a_wedge",
                  head(
                      [] {
                        // The element {1, 2, 3, 3, 5, 6, 7, 7} leaves out nodes 4 and 8, at index
                        // 3 and 7. Fixing them in all six degrees of freedom keeps them from being
                        // reported as nodes of no element, so the case tries just the repeated
                        // corners.
                        std::vector<Node> n = cube();
                        n[3].codes = n[7].codes = "1 1 1 1 1 1";  // of no element
                        return n;
                      }(),
                      1) +
                      bricks({{1, 2, 3, 3, 5, 6, 7, 7}}) + loads(),
                  {": 0 errors, 0 warnings"}},
        CheckCase{"node_of_no_element",
                  head(cube() + std::vector<Node>{{5, 5, 5}}, 1) + bricks({kCube}) + loads(),
                  {":11: warning: node 9 belongs to no element and is not fixed in all six "
                   "degrees of freedom: the model cannot hold it",
                   ": 0 errors, 1 warning"}},
        CheckCase{"orientation_node_of_no_element",
                  head({{0, 0, 0, "1 1 1 1 1 1"}, {1, 0, 0, "1 1 1 1 1 1"}, {0, 1, 0}}, 1) +
                      numbers({2, 1, 0, 0, 1, 0}) + "\n" +
                      "    1     3.0E7    1.15E7       0.0     0.283  6.5E-6  6.5E-6  6.5E-6    "
                      "70.0\n\n\n\n" +
                      numbers({1, 1, 2, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}) + "\n" + loads(),
                  {":5: warning: node 3, which an element names only for its direction, belongs "
                   "to no element and is not fixed in all six degrees of freedom: the model cannot "
                   "hold it",
                   ": 0 errors, 1 warning"}},
        CheckCase{"node_of_no_element_fixed_in_all_six",
                  head(cube() + std::vector<Node>{{5, 5, 5, "1 1 1 1 1 1"}}, 1) + bricks({kCube}) +
                      loads(),
                  {": 0 errors, 0 warnings"}},
        CheckCase{"brick_turned_inside_out",
                  head(cube() + cube(5.0), 1) +
                      bricks({kCube, {9, 10, 11, 12, 13, 14, 15, 16}, {5, 6, 7, 8, 1, 2, 3, 4}}) +
                      loads(),
                  {":28:10: warning: group 1, element 3: the solid is turned inside out: its "
                   "volume is negative where 2 other solids of the group have it positive (its "
                   "nodes go round the other way)",
                   ": 0 errors, 1 warning"}},
        CheckCase{"flat_brick",
                  head(
                      [] {
                        std::vector<Node> n = cube();
                        // Lowers the upper corners, nodes 5 to 8, onto nodes 1 to 4. The nodes now
                        // coincide in pairs, but one element holds both of each pair, so no crack
                        // is reported beside the missing volume.
                        for (int k = 4; k < 8; ++k) n[static_cast<size_t>(k)].z = 0.0;
                        return n;
                      }(),
                      1) +
                      bricks({kCube}) + loads(),
                  {":18:10: warning: group 1, element 1: the brick has no volume: its corners "
                   "lie in one plane",
                   ": 0 errors, 1 warning"}},
        CheckCase{"tetrahedron_naming_a_node_twice",
                  head(kCorner, 1) + tetras({{1, 2, 4, 2}}) + loads(),
                  {":14:25: warning: group 1, element 1: node 2 is named twice",
                   ":5: warning: node 3 belongs to no element and is not fixed in all six degrees "
                   "of freedom: the model cannot hold it",
                   ": 0 errors, 2 warnings"}},
        CheckCase{"flat_tetrahedron",
                  head(kCorner + std::vector<Node>{{1, 1, 0}}, 1) +
                      tetras({{1, 2, 5, 3}, {1, 2, 3, 4}}) + loads(),
                  {":15:10: warning: group 1, element 1: the tetrahedron has no volume: its "
                   "corners lie in one plane",
                   ": 0 errors, 1 warning"}},
        CheckCase{"truss_of_zero_length",
                  head({{0, 0, 0, "1 1 1 1 1 1"}, {0, 0, 0}, {1, 0, 0, "1 1 1 1 1 1"}}, 1) +
                      trusses({{1, 2}, {2, 3}}) + loads(),
                  {":12:10: warning: group 1, element 1: the element has zero length: nodes 1 "
                   "and 2 are at one point",
                   ": 0 errors, 1 warning"}},
        CheckCase{"truss_naming_a_node_twice",
                  head({{0, 0, 0, "1 1 1 1 1 1"}, {1, 0, 0, "1 1 1 1 1 1"}}, 1) +
                      trusses({{1, 2}, {2, 2}}) + loads(),
                  {":12:15: warning: group 1, element 2: node 2 is named twice",
                   ": 0 errors, 1 warning"}},
        CheckCase{"plate_of_zero_area",
                  head({{0, 0, 0, "1 1 1 1 1 1"}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 1) +
                      plates({{1, 2, 3, 4}}) + loads(),
                  {":15:10: warning: group 1, element 1: the element has zero area: its corners "
                   "lie on one line",
                   ": 0 errors, 1 warning"}},
        CheckCase{"plate_of_negative_thickness",
                  head({{0, 0, 0, "1 1 1 1 1 1"}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1) +
                      plates({{1, 2, 3, 4}}, "-0.25") + loads(),
                  {":15:43: warning: group 1, element 1: thickness -0.25 is negative",
                   ": 0 errors, 1 warning"}},
        CheckCase{"crack_between_two_bricks",
                  head(cube() + cube(1.0), 1) + bricks({kCube, {9, 10, 11, 12, 13, 14, 15, 16}}) +
                      loads(),
                  {":11: warning: nodes 2 and 9 are at one point, but no element holds both and "
                   "no gap, rigid or boundary element joins them: the mesh has a crack there",
                   ":14: warning: nodes 3 and 12 are at one point, but no element holds both and "
                   "no gap, rigid or boundary element joins them: the mesh has a crack there",
                   ":15: warning: nodes 6 and 13 are at one point, but no element holds both and "
                   "no gap, rigid or boundary element joins them: the mesh has a crack there",
                   ":18: warning: nodes 7 and 16 are at one point, but no element holds both and "
                   "no gap, rigid or boundary element joins them: the mesh has a crack there",
                   ": 0 errors, 4 warnings"}},
        CheckCase{"part_without_support",
                  head(cube() + loose_cube(5.0), 1) +
                      bricks({kCube, {9, 10, 11, 12, 13, 14, 15, 16}}) + loads(),
                  {":27: warning: the part of the model that begins with this element (8 nodes) "
                   "has no fixed translation and no boundary element: a static analysis of it is "
                   "singular",
                   ": 0 errors, 1 warning"}},
        CheckCase{"many_parts_without_support",
                  head(
                      [] {
                        std::vector<Node> n;
                        // The integer division pairs the nodes: k = 4 and k = 5 both give x = 4.0,
                        // with y = 0 and 1. The pairs are 2 apart, so no two nodes coincide, and
                        // the default codes leave the translations free.
                        for (int k = 0; k < 24; ++k) n.push_back({k / 2 * 2.0, k % 2 * 1.0, 0});
                        return n;
                      }(),
                      1) +
                      trusses([] {
                        std::vector<std::array<int, 2>> e;
                        // Twelve trusses, {1, 2}, {3, 4} up to {23, 24}, that share no node, so
                        // each is a part of its own without support.
                        for (int k = 1; k < 24; k += 2) e.push_back({k, k + 1});
                        return e;
                      }()) +
                      loads(),
                  [] {
                    std::vector<std::string> lines;
                    for (int k = 0; k < 10; ++k)
                      lines.push_back(at_line(33 + k,
                                              ": warning: the part of the model that begins "
                                              "with this element (2 nodes) has no fixed "
                                              "translation and no boundary element: a static "
                                              "analysis of it is singular"));
                    lines.push_back(": note: 2 more parts of the model without support not shown");
                    // The total counts the findings that were not shown as well, 12 and not 10.
                    lines.push_back(": 0 errors, 12 warnings");
                    return lines;
                  }()},
        CheckCase{"part_held_by_a_truss",
                  head(cube() + loose_cube(5.0), 2) +
                      bricks({kCube, {9, 10, 11, 12, 13, 14, 15, 16}}) + trusses({{2, 9}}) +
                      loads(),
                  {": 0 errors, 0 warnings"}},
        CheckCase{"gap_of_zero_length_joins_its_nodes",
                  head(cube() + cube(1.0), 2) + bricks({kCube, {9, 10, 11, 12, 13, 14, 15, 16}}) +
                      gaps({{2, 9}, {3, 12}, {6, 13}, {7, 16}}) + loads(),
                  {":34:10: warning: group 2, element 1: the element has zero length: nodes 2 "
                   "and 9 are at one point",
                   ":35:10: warning: group 2, element 2: the element has zero length: nodes 3 "
                   "and 12 are at one point",
                   ":36:10: warning: group 2, element 3: the element has zero length: nodes 6 "
                   "and 13 are at one point",
                   ":37:10: warning: group 2, element 4: the element has zero length: nodes 7 "
                   "and 16 are at one point",
                   ": 0 errors, 4 warnings"}},
        CheckCase{"rigid_element_joins_nodes_at_one_point",
                  head(cube() + cube(1.0), 2) + bricks({kCube, {9, 10, 11, 12, 13, 14, 15, 16}}) +
                      "   13    1    0\n    1    8\n" + numbers({2, 9, 3, 12, 6, 13, 7, 16}) +
                      "\n" + loads(),
                  {": 0 errors, 0 warnings"}},
        CheckCase{"part_held_by_a_boundary_element",
                  head(cube() + loose_cube(5.0), 2) +
                      bricks({kCube, {9, 10, 11, 12, 13, 14, 15, 16}}) +
                      "    7    1    0\n\n    9    0    0    0    0    1    0  0.0  0.0  0.0  "
                      "1.0E6\n" +
                      loads(),
                  {": 0 errors, 0 warnings"}},
        CheckCase{"load_on_a_node_of_no_element",
                  head(cube() + std::vector<Node>{{5, 5, 5, "1 1 1 1 1 1"}}, 1) + bricks({kCube}) +
                      loads("    9    1     100.0\n"),
                  {":20:5: warning: a load on node 9, which belongs to no element",
                   ": 0 errors, 1 warning"}},
        CheckCase{"modulus_of_zero",
                  head(cube(), 1) +
                      bricks({kCube}, "    1       0.0       0.3     0.283    6.5E-6    1.15E7\n") +
                      loads(),
                  {":12:13: warning: group 1, material 1: elastic modulus 0.0: no material has a "
                   "modulus of 0 or below",
                   ": 0 errors, 1 warning"}},
        CheckCase{"poisson_ratio_of_one_half",
                  head(cube(), 1) +
                      bricks({kCube}, "    1     3.0E7       0.5     0.283    6.5E-6    1.15E7\n") +
                      loads(),
                  {":12:23: warning: group 1, material 1: Poisson's ratio 0.5: an isotropic "
                   "material's lies above -1 and below 0.5",
                   ": 0 errors, 1 warning"}},
        CheckCase{
            "negative_area",
            head({{0, 0, 0, "1 1 1 1 1 1"}, {1, 0, 0, "1 1 1 1 1 1"}}, 1) +
                trusses({{1, 2}}, "    1     3.0E7    6.5E-6       0.0      -2.0     0.283\n") +
                loads(),
            {":6:42: warning: group 1, material 1: area -2.0 is negative",
             ": 0 errors, 1 warning"}},
        CheckCase{"many_nodes_of_no_element",
                  head(
                      cube() +
                          [] {
                            std::vector<Node> n;
                            // Nodes 9 to 20, at x = 5 to 16. They are one apart, so they do not
                            // coincide and give no second kind of finding.
                            for (int k = 0; k < 12; ++k) n.push_back({5.0 + k, 5, 5});
                            return n;
                          }(),
                      1) +
                      bricks({kCube}) + loads(),
                  [] {
                    std::vector<std::string> lines;
                    for (int k = 0; k < 10; ++k)
                      lines.push_back(at_line(11 + k, ": warning: node ") + std::to_string(9 + k) +
                                      " belongs to no element and is not fixed in all six degrees "
                                      "of freedom: the model cannot hold it");
                    lines.push_back(": note: 2 more nodes that belong to no element not shown");
                    lines.push_back(": 0 errors, 12 warnings");
                    return lines;
                  }()}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

// The directory comes from the build as a macro, so the tests do not depend on where they are
// started. The deck is read into a string; a test changes that copy and leaves the example alone.
std::string example(const std::string& name) {
  return read_file(std::string(ZEMB_SOURCE_DIR) + "/examples/" + name);
}

// Changes the first match alone, so the text looked for must be long enough to hit the intended
// card. If it is not found, the expectation prints it and replace() then throws std::out_of_range,
// which ends the test.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// Every example deck and every test deck of the repository means what it says.
TEST(ModelCheck, ExampleAndTestDecksGiveNoFinding) {
  for (const char* dir : {"/examples", "/tests/decks"}) {
    // The iterator does not go into subdirectories. New decks put in either directory are picked
    // up without a change here.
    for (const auto& e : std::filesystem::directory_iterator(std::string(ZEMB_SOURCE_DIR) + dir)) {
      if (e.path().extension() != ".dat") continue;
      Outcome r = run_zemb({"--check", e.path().string()});
      EXPECT_EQ(r.status, 0) << r.out;
      // The whole output is compared, so even a note without a warning would fail the deck.
      EXPECT_EQ(r.out, e.path().string() + ": 0 errors, 0 warnings\n");
    }
  }
}

// A modal analysis needs every material's mass.
TEST(ModelCheck, ModalAnalysisWithoutDensity) {
  TempDir dir;
  // The middle of the three values is the density, changed from 0.1 to 0.0. Both texts have the
  // same length, so the columns do not move and the 0.0 is reported at column 28.
  const std::string deck =
      dir.write("modal.dat", replaced(example("modal.dat"), "       1.0       0.1       0.0",
                                      "       1.0       0.0       0.0"));
  Outcome r = run_zemb({"--check", deck});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lines_naming(r.out, deck),
            (std::vector<std::string>{":9:28: warning: group 1, material 1: no density: a modal "
                                      "analysis needs the mass of every material",
                                      ": 0 errors, 1 warning"}))
      << r.out;
}

// Only a static analysis needs its parts held: a modal one has free modes.
TEST(ModelCheck, PartsWithoutSupportOnlyInAStaticAnalysis) {
  TempDir dir;
  std::vector<Node> free_cube = cube();
  // Takes away the one fixed translation of the model. In a static analysis this cube would be
  // reported as a part without support, like loose_cube() in the table.
  free_cube[0].codes = "0 0 0 1 1 1";
  // The third argument of head() makes the analysis modal. The deck ends with its own text in
  // place of loads(), since one more card has to stand between the factor card and the last blank
  // line.
  const std::string deck =
      dir.write("model.dat",
                head(free_cube, 1, 1) + bricks({kCube}) +
                    "\n       1.0\n    1    1   20   0.00001       0.0    4    2       0.0    1\n"
                    "\n");
  Outcome r = run_zemb({"--check", deck});
  EXPECT_EQ(r.out, deck + ": 0 errors, 0 warnings\n");
}

}  // namespace
}  // namespace zemb::test
