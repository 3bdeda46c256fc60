// Whole translations of small decks that together hold a group of every element type, each
// deck run long and short in fixed format and long in free format. The model files and console
// transcripts are compared whole against values worked out by hand from the decks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/model_builder.h"
#include "support/test_name.h"

namespace zemb::test::e2e {
namespace {

// Each deck is described three times: a deck function writes the input text, a model function
// builds the expected model file, and a console function builds the expected transcript. A row of
// kTranslations ties the three together, and a row of kForms adds the text format, the switches
// and the record width. The first test runs the translator on each pairing and compares its
// results with the hand-made ones; the second runs it twice and compares the two runs. A change to
// a deck therefore needs matching changes in its model and console functions, down to the offsets.
const LS kElf = {154, 118};
// Sizes and offsets come in pairs, long form first, short form second. This header is 32 bytes
// shorter than kElf in both forms, the room of two factor vectors of four 4-byte reals: elfactor
// takes five vectors, telfactor three.
const LS kTelf = {122, 86};
// Where a group's arrays start, and also where its elements start if it has no arrays. Each array
// adds its rows plus 8 bytes long or 4 short. The membrane group has 12 bytes of materials and 44
// of temperature rows: 186 + 56 + 2 * 8 = 258 long, 134 + 56 + 2 * 4 = 198 short.
const LS kElfArrays = {186, 134};
const LS kTelfArrays = {154, 102};
const Vec4 k0 = {0, 0, 0, 0};
// The four slots of a factor vector stand for load cases 1 to 4, so this is a factor of 1.0 for
// case 1.
const Vec4 kFirst = {1, 0, 0, 0};
const Vec3 kNone = {0, 0, 0};

// A deck written in fixed or free format: only the master card, the group control cards and
// the load cards change with the format; every other card keeps its columns.
class DeckText {
 public:
  explicit DeckText(bool free) : free_(free) {}
  const std::string& text() const { return s_; }
  // Right after a card is added this is also its line number, counted from 1. plane_deck_text
  // takes its expected error positions from here.
  int lines() const { return lines_; }

  // One call must add one line. Text with a newline inside would put the count off, and with it
  // the line numbers expected on the console.
  DeckText& line(const std::string& l) {
    s_ += l + "\n";
    ++lines_;
    return *this;
  }
  // The built card loses its last character because line() puts its own newline behind the text.
  DeckText& card(const Card& c) { return line(c.line().substr(0, c.line().size() - 1)); }

  // In fixed format the six fields take 25 columns: four of 5, then one of 3 and one of 2, so an
  // ndyn of 11 fills columns 24 and 25.
  DeckText& master(long numnp, long ngroup, long ll, long ndyn) {
    if (free_) return line(join({numnp, ngroup, ll, 0, 0, ndyn}));
    return card(Card().i(5, numnp).i(5, ngroup).i(5, ll).i(5, 0).i(3, 0).i(2, ndyn));
  }

  // The model functions pass the same list again, as the sixth argument of elfactor or the fourth
  // of telfactor, and the two must stay equal.
  DeckText& control(const std::vector<long>& npar) {
    if (free_) return line(join(npar));
    Card c;
    for (long v : npar) c.i(5, v);
    return card(c);
  }

  // A load card: the key (a node number, or an axis letter on the first card), the load case
  // and up to six reals.
  DeckText& load(const std::string& key, long lc, const std::vector<std::string>& reals = {}) {
    // Free format pads nothing; in fixed format the key has 5 columns and each real 10. The six
    // reals are a force and then a moment: links_deck gives -100.0 second and 50.0 sixth, and its
    // model expects {0, -100, 0} and {0, 0, 50}.
    if (free_) {
      std::string s = key + "," + std::to_string(lc);
      for (const std::string& r : reals) s += "," + r;
      return line(s);
    }
    Card c;
    c.f(5, key).i(5, lc);
    for (const std::string& r : reals) c.f(10, r);
    return card(c);
  }
  // A blank fixed card reads as node 0, which free format has to spell out. Without this mark the
  // factor cards that follow would be taken for loads.
  DeckText& end_of_loads() { return line(free_ ? "0,0" : ""); }

  // A nodal card; the first one carries the coordinate system fields.
  DeckText& node(int n, const std::string& codes, const std::string& xyz,
                 const std::string& temp = "0.0") {
    std::string s = std::to_string(n) + "  " + codes + "  " + xyz + "  0  " + temp;
    // The test is on the node number, not on the position, so a deck has to give node 1 first.
    return line(n == 1 ? s + "  0  0" : s);
  }

  // Eight values, the most given here, fill an 80-column card. A shorter list leaves the later
  // fields off the card.
  DeckText& reals10(const std::vector<std::string>& values) {
    Card c;
    for (const std::string& v : values) c.f(10, v);
    return card(c);
  }

 private:
  static std::string join(const std::vector<long>& values) {
    std::string s;
    for (long v : values) {
      if (!s.empty()) s += ',';
      s += std::to_string(v);
    }
    return s;
  }
  bool free_;
  std::string s_;
  int lines_ = 0;
};

// The eight corners of the unit cube, numbered bottom face first.
void cube_nodes(DeckText& d, const std::string& codes) {
  // Element cards rely on this order, four corners around z = 0 and the same turn above them:
  // nodes 1, 2, 6, 5 are the face y = 0, and 1, 2, 4, 5 are one corner with its three neighbours.
  const char* xyz[] = {"0.0 0.0 0.0", "1.0 0.0 0.0", "1.0 1.0 0.0", "0.0 1.0 0.0",
                       "0.0 0.0 1.0", "1.0 0.0 1.0", "1.0 1.0 1.0", "0.0 1.0 1.0"};
  for (int n = 0; n < 8; ++n) d.node(n + 1, codes, xyz[n]);
}
// The expected records for cube_nodes; the two coordinate lists must stay the same. bc holds the
// six codes as bits, the first code highest, so "0 1 1 1 1 1" becomes 31.
void cube_records(ModelBuilder& m, uint8_t bc) {
  const Vec3 xyz[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int n = 0; n < 8; ++n) m.node(n + 1, xyz[n], bc);
}

// A thermal or electrostatic material: "2I5 2f10 *2f10", then per temperature row a "*4f10"
// card and a "f10" card.
void thermal_material(DeckText& d, int ntc, const std::string& sboltz,
                      const std::vector<std::vector<std::string>>& rows) {
  // ntc announces how many rows follow, so it must equal the number of rows given. With 0 and an
  // empty list this card is the whole material, as in the first 2-D electrostatic group.
  d.card(Card().i(5, 1).i(5, ntc).f(10, "0.0").f(10, "0.0").f(10, sboltz).f(10, "0.0"));
  for (const auto& row : rows) {
    // Each row must hold five strings; a shorter one would be read past its end.
    d.reals10({row[0], row[1], row[2], row[3]});
    d.reals10({row[4]});
  }
}

// The text depends on the format and the model file on the record width, so the functions take
// different flags. The console function also gets the model's path, which the transcript names and
// which is not known before the test has its directory.
struct Translation {
  std::string deck_name, model_name;
  std::function<std::string(bool free)> deck;
  std::function<ModelBuilder(bool wide)> model;
  std::function<std::string(const std::string& model, bool free)> console;
};

// Membrane, brick and tetrahedron; ten nodes, so the nodal countdown shows; a centrifugal card.
std::string solids_deck(bool free) {
  DeckText d(free);
  d.line("SOLIDS: MEMBRANE, BRICK AND TETRAHEDRON").master(10, 3, 1, 0);
  d.node(1, "1 1 1 1 1 1", "0.0 0.0 0.0").node(2, "2 0 0 1 1 1", "1.0 0.0 0.0");
  // The codes 2 and -3 set their bits just as a 1 does, giving 32 + 7 = 39 for node 2 and 16 + 7 =
  // 23 for node 4. Only the 2 also makes a special node record.
  d.node(3, "0 0 0 1 1 1", "1.0 1.0 0.0").node(4, "0 -3 0 1 1 1", "0.0 1.0 0.0");
  d.node(5, "0 0 0 1 1 1", "0.0 0.0 1.0").node(6, "0 0 0 1 1 1", "1.0 0.0 1.0");
  d.node(7, "0 0 0 1 1 1", "1.0 1.0 1.0").node(8, "0 0 0 1 1 1", "0.0 1.0 1.0");
  d.node(9, "0 0 0 1 1 1", "0.5 0.0 0.0").node(10, "0 0 0 1 1 1", "0.5 0.5 0.5", "70.0");

  d.control({3, 1, 1});
  // The weight density is 0.0 and the mass density 0.5, so the weight has to be derived. The angle
  // 30.0 stands on no other card, yet the element record is expected to hold it.
  d.card(Card().i(5, 1).i(5, 1).f(10, "0.0").f(10, "0.5").f(10, "30.0"));
  d.reals10({"0.0", "1.0E7", "1.0E7", "1.0E7", "0.3", "0.3", "0.3", "3.8E6"});
  d.reals10({"1.0E-5", "1.0E-5", "1.0E-5"});
  // These cards go by load case, while elfactor takes one vector each for X, Y and Z gravity,
  // thermal and pressure, so the expected vectors are the cards transposed. The -1.0 on the first
  // card becomes {-1, 0, 0, 0} for Y, and the 2.0 on the second becomes {0, 2, 0, 0} for X.
  d.reals10({"0.5", "1.0", "0.0", "-1.0", "0.0"}).reals10({"0.0", "0.0", "2.0"});
  // Load cases 3 and 4 need their cards even when blank; otherwise the element card would be read
  // as factors.
  d.line("").line("");
  d.line("1 1 2 3 4 1 70.0 5.0 0.0 0.0 0.1");

  d.control({5, 1, 1, 1});
  d.card(Card().i(5, 1).f(10, "3.0E7").f(10, "0.3").f(10, "0.283").f(10, "6.5E-6").f(10, "0.0"));
  // The face number 6 stands last on the card but comes second in the expected face_load call.
  d.card(Card().i(5, 1).i(5, 1).f(10, "100.0").f(10, "0.0").i(5, 6));
  // Here the cards go by factor and the columns by load case: the 1.0 in the second column of the
  // second card is the thermal factor of case 2.
  d.reals10({"1.0"}).reals10({"0.0", "1.0"}).line("").line("").line("");
  d.line("1 1 2 3 4 5 6 7 8 2 1 0.0 1 0 0 0 0.0 0.0 70.0");

  d.control({9, 1, 1, 0});
  d.card(Card().i(5, 1).f(10, "1.0E7").f(10, "0.33").f(10, "0.1").f(10, "1.3E-5").f(10, "0.0"));
  // The order is that of the brick, so -1.0 on the fifth card is Z gravity in case 1.
  d.line("").line("").line("").line("").reals10({"-1.0"});
  d.line("1 1 2 3 4 5 6 7 8 9 10 2 1 0.0 0 0 0 0 70.0");

  // The axis letter Z becomes axis 3 of the centrifugal record. This card makes no force record,
  // which is why nfmlc is 1 although the deck has two load cards.
  d.load("Z", 1, {"1200.0", "0.0", "0.0", "0.0"});
  d.load("10", 1, {"0.0", "0.0", "-50.0"}).end_of_loads();
  // After the loads comes one factor card per load case, then the reference point, which the
  // header holds as xref.
  d.reals10({"1.0"}).reals10({"0.5", "0.5", "0.5"});
  return d.text();
}

ModelBuilder solids_model(bool wide) {
  ModelBuilder m(wide);
  MainHeader h;
  // txtlen is one more than the length of the title: 39 characters give 40.
  h.txtlen = 40, h.nsnodes = 1, h.nnodes = 10, h.ngroups = 3, h.nlcase = 1, h.nfmlc = 1;
  // All ten nodes share the code bits 7, and bcmask is what is left of six bits, 63 - 7 = 56.
  // lchoff adds 84 for the header, 40 for the title, 28 for the special node, 18 for each node and
  // the element offsets of the groups: 84 + 40 + 28 + 180 + 258 + 234 + 222 = 1046. In short form
  // the header takes 64 and the special node 14. Element records are not counted.
  h.flaux = 1, h.xref = {0.5f, 0.5f, 0.5f}, h.bcmask = 56, h.lchoff = {1046, 832}, h.ll = 1;
  m.header(h).title("SOLIDS: MEMBRANE, BRICK AND TETRAHEDRON");
  m.special_node(2, {2, 0, 0, 1, 1, 1});
  m.node(1, {0, 0, 0}, 63).node(2, {1, 0, 0}, 39).node(3, {1, 1, 0}, 7).node(4, {0, 1, 0}, 23);
  m.node(5, {0, 0, 1}, 7).node(6, {1, 0, 1}, 7).node(7, {1, 1, 1}, 7).node(8, {0, 1, 1}, 7);
  m.node(9, {0.5f, 0, 0}, 7).node(10, {0.5f, 0.5f, 0.5f}, 7, 70);

  // The arguments are type, element count, header size, number of arrays, element record size,
  // node slots per element, and the offsets of the arrays and of the elements.
  m.group({3, 1, kElf, 2, {34, 26}, 4, kElfArrays, {258, 198}});
  // One load-case card per case: fields thermal, pressure, then X, Y, Z gravity.
  m.elfactor({0, 2, 0, 0}, {-1, 0, 0, 0}, k0, {0.5f, 0, 0, 0}, kFirst, {3, 1, 1});
  // Each array is given by its row count and row size in bytes: eleven reals of 4 bytes make a
  // temperature row of 44.
  m.array("materials", 1, 12).array("temperature rows", 1, 44);
  // No weight density: the mass density 0.5 times GRAV 386.4.
  m.temp_material("material", 0, 1, {{"Wden", 193.2f}, {"Wang", 30}});
  m.reals("temperature row", {{"temp", 0},
                              {"En", 1.0e7f},
                              {"Es", 1.0e7f},
                              {"Et", 1.0e7f},
                              {"Muns", 0.3f},
                              {"Munt", 0.3f},
                              {"Must", 0.3f},
                              {"Gns", 3.8e6f},
                              {"Alphan", 1.0e-5f},
                              {"Alphas", 1.0e-5f},
                              {"Alphat", 1.0e-5f}});
  // The 30 is the angle of the material; 70 and 5 come from the element card.
  m.ty3({1, 2, 3, 4}, 1, 0.1f, 30, 70, 5);

  m.group({5, 1, kElf, 2, {48, 32}, 8, kElfArrays, {234, 174}});
  // Solid factor cards: pressure, thermal, then the three gravity directions.
  m.elfactor(k0, k0, k0, {0, 1, 0, 0}, kFirst, {5, 1, 1, 1});
  m.array("materials", 1, 20).array("face loads", 1, 12);
  m.reals("material",
          {{"EE", 3.0e7f}, {"Mu", 0.3f}, {"Wden", 0.283f}, {"Alpha", 6.5e-6f}, {"Gn", 0}});
  m.face_load(1, 6, 100, 0);
  m.ty5({1, 2, 3, 4, 5, 6, 7, 8}, 1, {1, 0, 0, 0}, 2, 70);

  m.group({9, 1, kElf, 2, {56, 36}, 10, kElfArrays, {222, 162}});
  m.elfactor(k0, k0, {-1, 0, 0, 0}, k0, k0, {9, 1, 1, 0});
  // An empty array still takes its 8 or 4 bytes, so the elements start at 186 + 20 + 2 * 8 = 222
  // in long form.
  m.array("materials", 1, 20).array("face loads", 0, 12);
  m.reals("material",
          {{"EE", 1.0e7f}, {"Mu", 0.33f}, {"Wden", 0.1f}, {"Alpha", 1.3e-5f}, {"Gn", 0}});
  m.ty9({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, {0, 0, 0, 0}, 2, 70);

  m.load_case(0, 1, kFirst).force(10, {0, 0, -50}, kNone);
  m.centrifugal(1, 3, 1200, {0, 0, 0}).closing();
  return m;
}

std::string solids_console(const std::string& model, bool) {
  using namespace console;
  // Ten nodes are enough for the countdown to print; the decks with eight nodes or fewer expect
  // few_nodes() here.
  return start(model, summary(10, 3, 1, 0, 0)) + "** Nodal data input ...\n" +
         "   10 nodes remaining\r" + "   10 \r" + clear_line() + groups_start() +
         group(3, "3-D Membrane", 1) + group(5, "3-D Brick", 1) + group(9, "3-D Tetra", 1) +
         loads() + end(model);
}

// The three 2-D solids with a boundary and a gap element; load cards out of order and out of
// range.
struct PlaneLines {
  // The line numbers of the two load cards that must be refused, filled in while the deck is
  // written.
  int bad_node = 0, bad_case = 0;
};

// ntc serves as a switch here: any value but 0 writes one temperature row, so it has to be 0 or 1
// to agree with the card.
void plane_material(DeckText& d, int n, int ntc, const char* wt, const char* ro, const char* wang) {
  d.card(Card().i(5, n).i(5, ntc).f(10, wt).f(10, ro).f(10, wang));
  if (ntc) {
    d.reals10({"0.0", "2.0E7", "2.0E7", "2.0E7", "0.25", "0.25", "0.25", "8.0E6"});
    d.reals10({"1.2E-5", "1.2E-5", "1.2E-5"});
  }
}

std::string plane_deck_text(bool free, PlaneLines& lines) {
  DeckText d(free);
  d.line("PLANE ELEMENTS WITH BOUNDARY AND GAP").master(5, 5, 2, 0);
  d.node(1, "1 1 1 1 1 1", "0.0 0.0 0.0").node(2, "1 0 0 1 1 1", "0.0 1.0 0.0");
  d.node(3, "1 0 0 1 1 1", "0.0 1.0 1.0").node(4, "1 0 0 1 1 1", "0.0 0.0 1.0");
  d.node(5, "1 0 0 1 1 1", "0.0 2.0 0.0");

  d.control({4, 1, 2, 0, 2});
  plane_material(d, 1, 0, "0.283", "0.0", "15.0");
  // Both densities are given and disagree: 0.1 * 386.4 = 38.64 against 40.0. This brings the
  // warning expected on the console, and the model keeps the 40. Material 1 has no mass density
  // and so nothing to disagree with.
  plane_material(d, 2, 1, "40.0", "0.1", "45.0");
  d.reals10({"0.5", "1.0", "0.0", "-1.0", "0.0"}).line("").line("").line("");
  d.line("1 1 2 3 4 2 70.0 0.0 0.0 0.0 0.5");
  // The fifth control entry picks the kind of analysis: 0 is axisymmetric and 1 plane strain,
  // while the group above used 2 for plane stress.
  for (long variant : {0, 1}) {
    d.control({4, 1, 1, 0, variant});
    plane_material(d, 1, 1, "0.283", "0.0", "0.0");
    d.line("").line("").line("").line("");
    d.line("1 1 2 3 4 1 0.0 0.0 0.0 0.0 1.0");
  }
  // The boundary group has no materials and a single factor card, where the gap group after it has
  // one for each of the four load cases.
  d.control({7, 1}).reals10({"1.0"}).line("5 2 0 0 0 1 0 0.0 1.0E6 0.0 0.0");
  d.control({14, 1, 1}).card(Card().i(5, 1).f(10, "1.0E5"));
  d.line("").line("").line("").line("");
  d.line("1 2 5 1 0.0 1");

  // The card for case 2 comes before the one for case 1, so the translator has to sort the forces
  // by case.
  d.load("3", 2, {"0.0", "10.0"}).load("2", 1, {"0.0", "0.0", "5.0"});
  // The deck has five nodes and two load cases, so node 9 here and case 3 below must each give a
  // message and no force record. The good card for node 4 comes last to show that reading goes on
  // after them.
  d.load("9", 1, {"1.0"});
  // This has to follow its card at once; a card added in between would shift the expected line
  // number.
  lines.bad_node = d.lines();
  d.load("4", 3, {"1.0"});
  lines.bad_case = d.lines();
  d.load("4", 2, {"0.0", "20.0"}).end_of_loads();
  d.reals10({"1.0"}).reals10({"0.0", "1.0"}).line("");
  return d.text();
}

std::string plane_deck(bool free) {
  // Translation::deck passes the format alone, so the line numbers are dropped here and
  // plane_console works them out again.
  PlaneLines unused;
  return plane_deck_text(free, unused);
}

void plane_temperature_row(ModelBuilder& m) {
  m.reals("temperature row", {{"temp", 0},
                              {"En", 2.0e7f},
                              {"Es", 2.0e7f},
                              {"Et", 2.0e7f},
                              {"Muns", 0.25f},
                              {"Munt", 0.25f},
                              {"Must", 0.25f},
                              {"Gns", 8.0e6f},
                              {"Alphan", 1.2e-5f},
                              {"Alphas", 1.2e-5f},
                              {"Alphat", 1.2e-5f}});
}

ModelBuilder plane_model(bool wide) {
  ModelBuilder m(wide);
  MainHeader h;
  h.txtlen = 37, h.nnodes = 5, h.ngroups = 5, h.nlcase = 2, h.nfmlc = 3, h.dview = 5;
  // Node 1 has the bits 63 and the others 39, so all share 39 and bcmask is 63 - 39 = 24.
  h.bcmask = 24, h.lchoff = {1381, 1073}, h.ll = 2;
  m.header(h).title("PLANE ELEMENTS WITH BOUNDARY AND GAP");
  m.node(1, {0, 0, 0}, 63).node(2, {0, 1, 0}, 39).node(3, {0, 1, 1}, 39);
  m.node(4, {0, 0, 1}, 39).node(5, {0, 2, 0}, 39);

  m.group({4, 1, kElf, 2, {34, 26}, 4, kElfArrays, {270, 210}});
  m.elfactor(k0, {-1, 0, 0, 0}, k0, {0.5f, 0, 0, 0}, kFirst, {4, 1, 2, 0, 2}, 2);
  m.array("materials", 2, 12).array("temperature rows", 1, 44);
  // The number before the list is the row count: material 1 has no temperature row and material 2
  // has one. The group's single row follows after both materials.
  m.temp_material("material 1", 0, 0, {{"Wden", 0.283f}, {"Wang", 15}});
  m.temp_material("material 2", 0, 1, {{"Wden", 40}, {"Wang", 45}});
  plane_temperature_row(m);
  // 45 is the angle of material 2; taking material 1 by mistake would give 15.
  m.ty3({1, 2, 3, 4}, 2, 0.5f, 45, 70, 0);

  for (int16_t variant : {0, 1}) {
    m.group({4, 1, kElf, 2, {34, 26}, 4, kElfArrays, {258, 198}});
    m.elfactor(k0, k0, k0, k0, k0, {4, 1, 1, 0, variant}, variant);
    m.array("materials", 1, 12).array("temperature rows", 1, 44);
    m.temp_material("material", 0, 1, {{"Wden", 0.283f}, {"Wang", 0}});
    plane_temperature_row(m);
    m.ty3({1, 2, 3, 4}, 1, 1, 0, 0, 0);
  }

  m.group({7, 1, kElf, 0, {34, 24}, 5, kElfArrays, kElfArrays});
  m.elfactor(k0, k0, k0, k0, kFirst, {7, 1});
  m.ty7(5, {2, 0, 0, 0}, 1, 0, 1.0e6f, 0, 0);

  m.group({14, 1, kElf, 1, {16, 12}, 2, kElfArrays, {198, 142}});
  m.elfactor(k0, k0, k0, k0, k0, {14, 1, 1});
  m.array("materials", 1, 4).reals("gap material", {{"Stiff", 1.0e5f}});
  // The element record repeats the stiffness 1.0e5 of its gap material.
  m.ty14(2, 5, 1, 1.0e5f, 1);

  // The first number is how many forces come before the case, the second how many it has: 0 and 1,
  // then 1 and 2. The forces must therefore stand grouped by case, so the deck's order 3, 2, 4
  // becomes 2, 3, 4. The two refused cards leave nfmlc at 3.
  m.load_case(0, 1, kFirst).load_case(1, 2, {0, 1, 0, 0});
  m.force(2, {0, 0, 5}, kNone).force(3, {0, 10, 0}, kNone).force(4, {0, 20, 0}, kNone);
  m.closing();
  return m;
}

std::string plane_console(const std::string& model, bool free) {
  using namespace console;
  PlaneLines lines;
  // The deck is written again just to get its line numbers, in the same format as the deck under
  // test so that they fit it.
  plane_deck_text(free, lines);
  return start(model, summary(5, 5, 2, 0, 0)) + few_nodes() + groups_start() +
         group(4, "2-D plane-stress - elasticity", 1,
               "   WT density not consistent with mass density, using WTDEN.\n") +
         group(4, "2-D axisymmetric - elasticity", 1) +
         group(4, "2-D plane-strain - elasticity", 1) + group(7, "3-D boundary", 1) +
         group(14, "3-D Gap element", 1) + loads() + "!! Error in node number at line #" +
         std::to_string(lines.bad_node) + ", data ignored.\n" +
         "!! Error in L.C. number at line #" + std::to_string(lines.bad_case) +
         ", data ignored.\n" + end(model);
}

// Thin and thick sandwich composites; the load section is only its end card.
std::string composites_deck(bool free) {
  DeckText d(free);
  d.line("LAMINATED COMPOSITE PANELS").master(4, 2, 1, 0);
  d.node(1, "1 1 1 1 1 1", "0.0 0.0 0.0").node(2, "1 1 1 1 1 1", "1.0 0.0 0.0");
  d.node(3, "0 0 0 0 0 0", "1.0 1.0 0.0").node(4, "0 0 0 0 0 0", "0.0 1.0 0.0");

  d.control({15, 1, 1, 2});
  d.card(Card()
             .i(5, 1)
             .blank(5)
             .f(10, "2.0E7")
             .f(10, "5.0E5")
             .f(10, "0.0")
             .f(10, "1.0E6")
             .f(10, "0.0")
             .f(10, "5.0E5"));
  // These two finish the list of C values begun on the card before: six there and two here make
  // the eight of type 15.
  d.reals10({"5.0E5", "5.0E5"});
  d.reals10({"1.0E-6", "2.0E-5", "0.0", "0.0", "0.0", "0.0", "0.0"});
  auto ply = [&](const char* thick, const char* theta) {
    d.card(Card().blank(5).f(5, "1").f(10, thick).f(10, theta));
  };
  d.card(Card().i(5, 1).i(5, 2).i(5, 0));
  ply("0.125", "45.0");
  ply("0.125", "-45.0");
  // Laminate 2 has three plies and laminate 1 only two, so laminate 1 must be padded in the model.
  d.card(Card().i(5, 2).i(5, 3).i(5, 1));
  ply("0.1", "0.0");
  ply("0.2", "90.0");
  ply("0.1", "0.0");
  d.reals10({"1.0"}).line("").line("").line("").line("");
  d.line("1 1 2 3 4 2 30.0 0.0 1.0 70.0 1");

  d.control({16, 1, 1, 0});
  d.card(Card()
             .i(5, 1)
             .blank(5)
             .f(10, "1.0E7")
             .f(10, "3.0E5")
             .f(10, "0.0")
             .f(10, "8.0E5")
             .f(10, "0.0")
             .f(10, "3.0E5"));
  // Type 16 takes ten C and nine Alpha values where type 15 takes eight and seven. With 4 bytes
  // each, a material row grows from 15 * 4 = 60 to 19 * 4 = 76.
  d.reals10({"3.0E5", "3.0E5", "1.0E5", "1.0E5"});
  d.reals10({"1.0E-6", "2.0E-5", "0.0", "0.0", "0.0", "0.0", "0.0"});
  d.reals10({"0.0", "0.0"});
  d.line("").line("").line("").line("").line("");
  d.line("1 1 2 3 4 1 0.0 0.0 0.0 0.0 0");

  // There are no loads and the factor card is blank, so the model expects a load case with no
  // forces and zero factors.
  d.end_of_loads().line("").line("");
  return d.text();
}

ModelBuilder composites_model(bool wide) {
  ModelBuilder m(wide);
  MainHeader h;
  h.txtlen = 27, h.nnodes = 4, h.ngroups = 2, h.nlcase = 1, h.idmax = 6;
  h.lchoff = {795, 655}, h.ll = 1;
  m.header(h).title("LAMINATED COMPOSITE PANELS");
  m.node(1, {0, 0, 0}, 63).node(2, {1, 0, 0}, 63).node(3, {1, 1, 0}, 0).node(4, {0, 1, 0}, 0);

  m.group({15, 1, kElf, 2, {40, 28}, 4, kElfArrays, {334, 274}});
  m.elfactor(k0, k0, k0, k0, kFirst, {15, 1, 1, 2});
  // Each laminate is padded to the largest ply count of the group, 3.
  m.array("materials", 1, 60).array("laminates", 2, 36);
  m.reals("material", {{"C[0]", 2.0e7f},
                       {"C[1]", 5.0e5f},
                       {"C[2]", 0},
                       {"C[3]", 1.0e6f},
                       {"C[4]", 0},
                       {"C[5]", 5.0e5f},
                       {"C[6]", 5.0e5f},
                       {"C[7]", 5.0e5f},
                       {"Alpha[0]", 1.0e-6f},
                       {"Alpha[1]", 2.0e-5f},
                       {"Alpha[2]", 0},
                       {"Alpha[3]", 0},
                       {"Alpha[4]", 0},
                       {"Alpha[5]", 0},
                       {"Alpha[6]", 0}});
  // The first number counts the plies given before this laminate, without padding, so the second
  // laminate starts at 2 and not at 3. A row is 6 bytes plus 10 for each ply slot, 6 + 3 * 10 =
  // 36.
  m.laminate(0, 2, 0).ply(1, 0.125f, 45).ply(1, 0.125f, -45).ply(0, 0, 0);
  m.laminate(2, 3, 1).ply(1, 0.1f, 0).ply(1, 0.2f, 90).ply(1, 0.1f, 0);
  m.ty15({1, 2, 3, 4}, 1, 2, 30, 1, 0, 70);

  m.group({16, 1, kElf, 2, {40, 28}, 4, kElfArrays, {278, 218}});
  m.elfactor(k0, k0, k0, k0, k0, {16, 1, 1, 0});
  // With no laminates the largest ply count is 0, which leaves a row size of 6.
  m.array("materials", 1, 76).array("laminates", 0, 6);
  m.reals("material", {{"C[0]", 1.0e7f},
                       {"C[1]", 3.0e5f},
                       {"C[2]", 0},
                       {"C[3]", 8.0e5f},
                       {"C[4]", 0},
                       {"C[5]", 3.0e5f},
                       {"C[6]", 3.0e5f},
                       {"C[7]", 3.0e5f},
                       {"C[8]", 1.0e5f},
                       {"C[9]", 1.0e5f},
                       {"Alpha[0]", 1.0e-6f},
                       {"Alpha[1]", 2.0e-5f},
                       {"Alpha[2]", 0},
                       {"Alpha[3]", 0},
                       {"Alpha[4]", 0},
                       {"Alpha[5]", 0},
                       {"Alpha[6]", 0},
                       {"Alpha[7]", 0},
                       {"Alpha[8]", 0}});
  m.ty15({1, 2, 3, 4}, 0, 1, 0, 0, 0, 0);

  m.load_case(0, 0, k0).closing();
  return m;
}

std::string composites_console(const std::string& model, bool) {
  using namespace console;
  return start(model, summary(4, 2, 1, 0, 0)) + few_nodes() + groups_start() +
         group(15, "Type 15 thin composite element", 1) +
         group(16, "Type 16 Thick sandwich composite element", 1) + loads() + end(model);
}

// A beam with every table, then the types whose groups carry no material records: the 21-node
// brick (no block at all), the stiffness matrix, the pipe and the rigid element.
std::string links_deck(bool free) {
  DeckText d(free);
  d.line("LINE ELEMENTS: BEAM, STIFFNESS, PIPE, RIGID").master(4, 5, 1, 0);
  d.node(1, "1 1 1 1 1 1", "0.0 0.0 0.0").node(2, "0 0 0 0 0 0", "10.0 0.0 0.0");
  d.node(3, "0 0 0 0 0 0", "20.0 0.0 0.0").node(4, "0 0 0 0 0 0", "10.0 10.0 0.0");

  // The last entry announces three coded entries. The second card of the DL entry does not count
  // as one of them.
  d.control({2, 1, 1, 1, 1, 3});
  d.card(Card()
             .i(5, 1)
             .f(10, "3.0E7")
             .f(10, "1.15E7")
             .f(10, "0.25")
             .f(10, "0.0")
             .f(8, "6.5E-6")
             .f(8, "6.5E-6")
             .f(8, "6.5E-6")
             .f(8, "70.0"));
  // This card is 97 columns long: the two wide values and the flag start at column 76, behind two
  // narrow fields that both hold 1.0. The flag decides which pair ends up in the model.
  d.card(Card()
             .i(5, 1)
             .f(10, "4.0")
             .f(10, "2.0")
             .f(10, "2.0")
             .f(10, "1.5")
             .f(10, "1.25")
             .f(10, "1.25")
             .f(5, "1.0")
             .f(5, "1.0")
             .f(10, "2.25")
             .f(10, "3.75")
             .f(2, " A"));
  d.line("").reals10({"-1.0"}).line("");
  // The twelve values of the two cards are all different, so a swapped or shifted field shows in
  // the comparison.
  d.card(
      Card().i(5, 1).f(10, "1.0").f(10, "2.0").f(10, "3.0").f(10, "4.0").f(10, "5.0").f(10, "6.0"));
  d.card(Card()
             .blank(5)
             .f(10, "7.0")
             .f(10, "8.0")
             .f(10, "9.0")
             .f(10, "10.0")
             .f(10, "11.0")
             .f(10, "12.0"));
  auto coded = [&](const char* code, std::vector<std::string> v) {
    d.card(Card().i(5, 1).blank(3).f(2, code).f(10, v[0]).f(10, v[1]).f(10, v[2]).f(10, v[3]));
  };
  // Codes are taken in lower or upper case, and the model holds a number in their place: 1 for cl,
  // 4 for DL and 3 for tn.
  coded("cl", {"1.0", "2.0", "3.0", "4.0"});
  coded("DL", {"5.0", "6.0", "7.0", "8.0"});
  // The DL entry goes on with four more values on a second card. The other two entries have none,
  // so the second half of their records is zero.
  d.card(Card().blank(10).f(10, "9.0").f(10, "10.0").f(10, "11.0").f(10, "12.0"));
  coded("tn", {"13.0", "14.0", "15.0", "16.0"});
  // In the release codes a decimal digit 1 sets the bit of its place and a 2 sets nothing: 1000001
  // gives 0x41, and 12 gives 0x02.
  d.line("1 1 2 4 1 1 1 0 0 0 1000001 12 0 1").line("0.0 0.5 0.0 0.0 -0.5 0.0");

  // A group of no elements has no further cards, so the next control card follows at once.
  d.control({8, 0});

  d.control({10, 1});
  // The matrix joins nodes 2 and 3 and is given by its lower triangle in rows of one, two and
  // three numbers. None of it reaches the model, but it has to be read to its end for the pipe
  // group to start on the right card.
  d.card(Card().i(5, 2).i(5, 3)).line("    2").line("    3");
  d.line("1.0E5").line("-1.0E5 1.0E5").line("0.0 0.0 1.0E5");

  d.control({12, 2, 1, 0, 1, 0});
  d.card(Card().i(5, 1).i(5, 2)).line("    0.0  100.0").line("  500.0  100.0");
  d.card(Card().i(5, 1).f(10, "4.5").f(10, "0.2").f(10, "6.5E-6").f(10, "0.283").f(10, "0.0"));
  // The five factor cards stand in the order elfactor uses, with load cases across: -1.0 is the Y
  // factor of case 1, and 2.0 on the fifth card belongs to case 2.
  d.line("").reals10({"-1.0"}).line("").line("").reals10({"0.0", "2.0"});
  // The bend takes a second card for its radius and the straight piece does not. Reading one card
  // too many or too few would spoil the rigid group behind it.
  d.line("    B    1    2").line("    bend radius 30.0").line("    S    2    3");

  d.control({13, 2});
  // The second field is the number of nodes, and the first node is tied to each of the others:
  // three nodes give the links 1-2 and 1-3, and the two nodes of the second element give 4-2.
  d.card(Card().i(5, 1).i(5, 3)).card(Card().i(5, 1).i(5, 2).i(5, 3));
  d.card(Card().i(5, 2).i(5, 2)).card(Card().i(5, 4).i(5, 2));

  d.load("3", 1, {"0.0", "-100.0", "0.0", "0.0", "0.0", "50.0"}).end_of_loads();
  d.reals10({"1.0"}).line("");
  return d.text();
}

ModelBuilder links_model(bool wide) {
  ModelBuilder m(wide);
  MainHeader h;
  // ngroups counts all five control cards, although the empty brick group leaves only four groups
  // in the file.
  h.txtlen = 44, h.nnodes = 4, h.ngroups = 5, h.nlcase = 1, h.nfmlc = 1, h.idmax = 6;
  h.lchoff = {1186, 942}, h.ll = 1;
  m.header(h).title("LINE ELEMENTS: BEAM, STIFFNESS, PIPE, RIGID");
  m.node(1, {0, 0, 0}, 63).node(2, {10, 0, 0}, 0).node(3, {20, 0, 0}, 0);
  m.node(4, {10, 10, 0}, 0);

  m.group({2, 1, kElf, 4, {50, 44}, 2, kElfArrays, {428, 360}});
  m.elfactor(k0, {-1, 0, 0, 0}, k0, k0, k0, {2, 1, 1, 1, 1, 3});
  m.array("materials", 1, 28).array("sections", 1, 32).array("end forces", 1, 48);
  m.array("coded entries", 3, 34);
  // No weight density: the mass density 0.25 times GRAV 386.4.
  m.reals("material", {{"E", 3.0e7f},
                       {"GN", 1.15e7f},
                       {"Wden", 96.6f},
                       {"Alpha1", 6.5e-6f},
                       {"Alpha2", 6.5e-6f},
                       {"Alpha3", 6.5e-6f},
                       {"Tref", 70}});
  // The flag " A" puts the wide values in place of Z2 and Z3.
  m.reals("section", {{"A1", 4},
                      {"S2", 2},
                      {"S3", 2},
                      {"T1", 1.5f},
                      {"I2", 1.25f},
                      {"I3", 1.25f},
                      {"Z2", 2.25f},
                      {"Z3", 3.75f}});
  m.reals("end forces", {{"fiptt.x", 1},
                         {"fiptt.y", 2},
                         {"fiptt.z", 3},
                         {"miptt.x", 4},
                         {"miptt.y", 5},
                         {"miptt.z", 6},
                         {"fjptt.x", 7},
                         {"fjptt.y", 8},
                         {"fjptt.z", 9},
                         {"mjptt.x", 10},
                         {"mjptt.y", 11},
                         {"mjptt.z", 12}});
  m.coded_entry(1, {1, 2, 3, 4, 0, 0, 0, 0});
  m.coded_entry(4, {5, 6, 7, 8, 9, 10, 11, 12});
  m.coded_entry(3, {13, 14, 15, 16, 0, 0, 0, 0});
  // End releases 1000001 and 12: bits 6 and 0, and bit 1.
  m.ty2({1, 2, 4, 1, 1, {1, 0, 0, 0}, 0x41, 0x02, {0, 0.5f, 0}, {0, -0.5f, 0}});

  // The 21-node brick writes nothing; the stiffness matrix a header and zero factors.
  m.group({10, 1, kElf, 0, {0, 0}, 0, kElfArrays, kElfArrays});
  m.elfactor(k0, k0, k0, k0, k0, {10, 1});

  m.group({12, 2, kElf, 0, {0, 0}, 0, kElfArrays, kElfArrays});
  m.elfactor(k0, {-1, 0, 0, 0}, k0, k0, {0, 2, 0, 0}, {12, 2, 1, 0, 1, 0});

  // The header counts rigid links, not rigid elements.
  m.group({13, 3, kElf, 0, {14, 8}, 2, kElfArrays, kElfArrays});
  m.elfactor(k0, k0, k0, k0, k0, {13, 2});
  // The last two numbers are the element and how many links it has: element 1 has two links and
  // element 2 has one, which makes the 3 of the group header.
  m.ty13(1, 2, 1, 2).ty13(1, 3, 1, 2).ty13(4, 2, 2, 1);

  m.load_case(0, 1, kFirst).force(3, {0, -100, 0}, {0, 0, 50}).closing();
  return m;
}

std::string links_console(const std::string& model, bool) {
  using namespace console;
  // The empty brick group still gets its line here. The rigid group shows its 2 elements, not its
  // 3 links, and its own countdown text.
  return start(model, summary(4, 5, 1, 0, 0)) + few_nodes() + groups_start() +
         group(2, "3-D Beam", 1) + group(8, "3-D 21-node brick", 0) +
         group(10, "3-D Stiffness matrix", 1) + group(12, "3-D Pipe", 2) +
         group(13, "3-D Rigid element", 2, "   0 \r") + loads() + end(model);
}

// Thermal tetrahedron, brick and axisymmetric element under NDYN 11, which reads no reference
// point: the line after the factor card would move it if it were read.
std::string thermal_deck(bool free) {
  DeckText d(free);
  d.line("THERMAL SOLIDS").master(8, 3, 1, 11);
  cube_nodes(d, "0 1 1 1 1 1");

  // The fifth entry announces one set of material axes and the tenth one surface column. Shorter
  // lists, such as that of the electrostatic tetrahedron, leave both at none.
  d.control({38, 1, 1, 0, 1, 0, 0, 0, 0, 1});
  thermal_material(d, 1, "1.714E-9", {{"0.0", "25.0", "25.0", "25.0", "0.11"}});
  d.card(Card().i(5, 1).i(5, 2).i(5, 4));
  // These fields are 11 columns wide, so reals10 does not fit here.
  d.card(Card().blank(5).f(11, "70.0").f(11, "2.5").f(11, "0.0").f(11, "0.0").f(11, "0.0"));
  d.reals10({"1.0"}).line("").line("");
  // The element takes three cards. Its node card has ten places, and a tetrahedron with just its
  // corners fills the last six with 0.
  d.line("1 0.0 0.0 1 1 0.0 2 2").line("1 0 0 0 0").line("1 2 4 5 0 0 0 0 0 0");

  d.control({39, 1, 1, 0, 0});
  thermal_material(
      d, 2, "1.714E-9",
      {{"0.0", "25.0", "25.0", "25.0", "0.11"}, {"1000.0", "30.0", "30.0", "30.0", "0.13"}});
  d.line("").line("").line("");
  // The brick carries its surface values on its own second card, where the tetrahedron refers to
  // surface column 1.
  d.line("1 0.0 0.0 1 0 0.0 2 2").line("70.0 2.5 0.0 0.0 0.0 5").line("1 2 3 4 5 6 7 8");

  d.control({40, 1, 1, 0, 0});
  thermal_material(d, 1, "0.0", {{"0.0", "25.0", "25.0", "25.0", "0.11"}});
  // The 2-D thermal type has one factor card per load case, while the two solids above have one
  // per factor. Here 1.0 and 2.0 both belong to case 1 and go to the first slot of the first and
  // third vectors.
  d.reals10({"1.0", "0.0", "2.0"}).line("").line("").line("");
  d.line("1 1 2 6 5 1 0.0 0.0 0.0 0.0 10.0 0 0.0 1.0");

  d.load("8", 1, {"25.0"}).end_of_loads().reals10({"1.0"});
  // The model leaves xref at its default, so these values would show in the header if they were
  // read.
  d.reals10({"9.0", "9.0", "9.0"});
  return d.text();
}

ModelBuilder thermal_model(bool wide) {
  ModelBuilder m(wide);
  MainHeader h;
  h.txtlen = 15, h.nnodes = 8, h.ngroups = 3, h.nlcase = 1, h.nfmlc = 1, h.ndyn = 11;
  h.bcmask = 47, h.lchoff = {941, 723}, h.ll = 1;
  m.header(h).title("THERMAL SOLIDS");
  cube_records(m, 31);

  m.group({38, 1, kTelf, 4, {58, 38}, 10, kTelfArrays, {258, 184}});
  m.telfactor(kFirst, k0, k0, {38, 1, 1, 0, 1, 0, 0, 0, 0, 1});
  m.array("materials", 1, 16).array("temperature rows", 1, 20);
  // A row of material axes is three integers, so it is 12 bytes long or 6 short. The rows of reals
  // keep their size in both forms.
  m.array("material axes", 1, wide ? 12 : 6).array("surface columns", 1, 24);
  m.temp_material("material", 0, 1, {{"Wden", 0}, {"Sboltz", 1.714e-9f}, {"ATconv", 0}});
  m.reals("temperature row", {{"temp", 0}, {"Ei", 25}, {"Ej", 25}, {"Ek", 25}, {"Cp", 0.11f}});
  m.material_axes(1, 2, 4);
  m.reals("surface column",
          {{"Tconv", 70}, {"Cconv", 2.5f}, {"Trad", 0}, {"Crad", 0}, {"Hgen", 0}, {"dum", 0}});
  m.ty38({1, 2, 4, 5, 0, 0, 0, 0, 0, 0}, {1, 1, 2, 2}, {1, 0, 0, 0, 0});

  m.group({39, 1, kTelf, 3, {62, 46}, 8, kTelfArrays, {234, 170}});
  m.telfactor(k0, k0, k0, {39, 1, 1, 0, 0});
  m.array("materials", 1, 16).array("temperature rows", 2, 20);
  m.array("material axes", 0, wide ? 12 : 6);
  m.temp_material("material", 0, 2, {{"Wden", 0}, {"Sboltz", 1.714e-9f}, {"ATconv", 0}});
  m.reals("temperature row 1", {{"temp", 0}, {"Ei", 25}, {"Ej", 25}, {"Ek", 25}, {"Cp", 0.11f}});
  m.reals("temperature row 2", {{"temp", 1000}, {"Ei", 30}, {"Ej", 30}, {"Ek", 30}, {"Cp", 0.13f}});
  m.ty39({1, 2, 3, 4, 5, 6, 7, 8}, {1, 0, 2, 2}, 5, {70, 2.5f, 0, 0, 0});

  m.group({40, 1, kTelf, 2, {44, 36}, 4, kTelfArrays, {206, 146}});
  m.telfactor(kFirst, k0, {2, 0, 0, 0}, {40, 1, 1, 0, 0});
  m.array("materials", 1, 16).array("temperature rows", 1, 20);
  m.temp_material("material", 0, 1, {{"Wden", 0}, {"Sboltz", 0}, {"ATconv", 0}});
  m.reals("temperature row", {{"temp", 0}, {"En", 25}, {"Es", 25}, {"Et", 25}, {"Cp", 0.11f}});
  m.ty40({1, 2, 6, 5}, 1, 0, {0, 0, 0, 0, 10}, 1);

  m.load_case(0, 1, kFirst).force(8, {25, 0, 0}, kNone).closing();
  return m;
}

std::string thermal_console(const std::string& model, bool) {
  using namespace console;
  return start(model, summary(8, 3, 1, 0, 11)) + few_nodes() + groups_start() +
         group(38, "3-D Thermal tetrahedron", 1) + group(39, "3-D Thermal brick", 1) +
         group(40, "2-D axisymmetric - thermal", 1) + loads() + end(model);
}

// The electrostatic twins: tetrahedron, both 2-D variants (one without temperature rows) and
// the voltage boundary, under NDYN 41.
std::string electrostatic_deck(bool free) {
  DeckText d(free);
  d.line("ELECTROSTATIC ELEMENTS").master(8, 4, 1, 41);
  cube_nodes(d, "0 1 1 1 1 1");

  d.control({48, 1, 1});
  thermal_material(d, 1, "0.0", {{"0.0", "4.0", "4.0", "4.0", "0.0"}});
  d.line("").line("").line("");
  d.line("1 0.0 0.0 1 0 0.0 1 1").line("0 0 0 0 0").line("1 2 4 5 0 0 0 0 0 0");

  d.control({50, 1, 1, 0, 0});
  // Without temperature rows the model holds an empty row array, and the elements start 20 bytes
  // sooner than in the planar group: 186 against 206 in long form.
  thermal_material(d, 0, "0.0", {});
  d.line("").line("").line("").line("");
  d.line("1 1 2 6 5 1 0.0 0.0 0.0 0.0 0.0 0 0.0 1.0");

  d.control({50, 1, 1, 0, 1});
  thermal_material(d, 1, "0.0", {{"0.0", "4.0", "4.0", "4.0", "0.0"}});
  d.line("").line("").line("").line("");
  d.line("1 2 3 7 6 1 0.0 0.0 0.0 0.0 0.0 0 0.0 1.0");

  // The boundary group has no materials and one factor card, left blank here.
  d.control({45, 2}).line("");
  d.line("1 0.0 0.0 0.0 0.0").line("7 0.0 0.0 100.0 0.0");

  // NDYN 41 does read the reference point, unlike NDYN 11, so the 0.5 is expected in xref.
  d.end_of_loads().line("").reals10({"0.0", "0.0", "0.5"});
  return d.text();
}

ModelBuilder electrostatic_model(bool wide) {
  ModelBuilder m(wide);
  MainHeader h;
  h.txtlen = 23, h.nnodes = 8, h.ngroups = 4, h.nlcase = 1, h.ndyn = 41, h.bcmask = 47;
  h.xref = {0, 0, 0.5f}, h.lchoff = {1019, 759}, h.ll = 1;
  m.header(h).title("ELECTROSTATIC ELEMENTS");
  cube_records(m, 31);

  m.group({48, 1, kTelf, 4, {58, 38}, 10, kTelfArrays, {222, 154}});
  m.telfactor(k0, k0, k0, {48, 1, 1});
  m.array("materials", 1, 16).array("temperature rows", 1, 20);
  m.array("material axes", 0, wide ? 12 : 6).array("surface columns", 0, 24);
  m.temp_material("material", 0, 1, {{"Wden", 0}, {"Sboltz", 0}, {"ATconv", 0}});
  m.reals("temperature row", {{"temp", 0}, {"Ei", 4}, {"Ej", 4}, {"Ek", 4}, {"Cp", 0}});
  m.ty38({1, 2, 4, 5, 0, 0, 0, 0, 0, 0}, {1, 0, 1, 1}, {0, 0, 0, 0, 0});

  m.group({50, 1, kTelf, 2, {44, 36}, 4, kTelfArrays, {186, 126}});
  m.telfactor(k0, k0, k0, {50, 1, 1, 0, 0});
  m.array("materials", 1, 16).array("temperature rows", 0, 20);
  m.temp_material("material", 0, 0, {{"Wden", 0}, {"Sboltz", 0}, {"ATconv", 0}});
  m.ty40({1, 2, 6, 5}, 1, 0, {0, 0, 0, 0, 0}, 1);

  m.group({50, 1, kTelf, 2, {44, 36}, 4, kTelfArrays, {206, 146}});
  m.telfactor(k0, k0, k0, {50, 1, 1, 0, 1});
  m.array("materials", 1, 16).array("temperature rows", 1, 20);
  m.temp_material("material", 0, 1, {{"Wden", 0}, {"Sboltz", 0}, {"ATconv", 0}});
  m.reals("temperature row", {{"temp", 0}, {"En", 4}, {"Es", 4}, {"Et", 4}, {"Cp", 0}});
  m.ty40({2, 3, 7, 6}, 1, 0, {0, 0, 0, 0, 0}, 1);

  m.group({45, 2, kTelf, 0, {12, 10}, 1, kTelfArrays, kTelfArrays});
  m.telfactor(k0, k0, k0, {45, 2});
  // The voltage boundaries of type 45 are expected as ty35 records; the 100 is the third real on
  // the deck's card.
  m.ty35(1, 0, 0).ty35(7, 100, 0);

  m.load_case(0, 0, k0).closing();
  return m;
}

std::string electrostatic_console(const std::string& model, bool) {
  using namespace console;
  return start(model, summary(8, 4, 1, 0, 41)) + few_nodes() + groups_start() +
         group(48, "3-D Electrostat tetrahedron", 1) +
         group(50, "2-D axisymmetric - electrostat", 1) + group(50, "2-D planar - electrostat", 1) +
         group(45, "Voltage boundary", 2) + loads() + end(model);
}

// A group of more than ten elements shows its countdown.
std::string truss_deck(bool free) {
  DeckText d(free);
  d.line("TWELVE TRUSS MEMBERS").master(3, 1, 1, 0);
  d.node(1, "1 1 1 1 1 1", "0.0 0.0 0.0").node(2, "0 0 0 1 1 1", "1.0 0.0 0.0");
  d.node(3, "0 0 0 1 1 1", "2.0 0.0 0.0");
  d.control({1, 12, 1});
  // The last two fields are area and weight density in this order; the model's material has them
  // the other way round.
  d.card(Card().i(5, 1).f(10, "1.0E7").f(10, "0.0").f(10, "0.0").f(10, "0.5").f(10, "0.1"));
  d.line("").line("").line("").line("");
  // Odd members join nodes 1 and 2, even ones nodes 2 and 3. The last field is the member's own
  // number, so a lost or misplaced member shows in the model.
  for (int k = 1; k <= 12; ++k)
    d.line(std::to_string(k) + (k % 2 ? " 1 2 1 " : " 2 3 1 ") + std::to_string(k) + ".0");
  d.load("3", 1, {"10.0"}).end_of_loads().reals10({"1.0"}).line("");
  return d.text();
}

ModelBuilder truss_model(bool wide) {
  ModelBuilder m(wide);
  MainHeader h;
  h.txtlen = 21, h.nnodes = 3, h.ngroups = 1, h.nlcase = 1, h.nfmlc = 1, h.bcmask = 56;
  // The twelve members add nothing to lchoff: 84 + 21 + 3 * 18 + 210 = 369 in long form.
  h.lchoff = {369, 293}, h.ll = 1;
  m.header(h).title("TWELVE TRUSS MEMBERS");
  m.node(1, {0, 0, 0}, 63).node(2, {1, 0, 0}, 7).node(3, {2, 0, 0}, 7);
  m.group({1, 12, kElf, 1, {14, 10}, 2, kElfArrays, {210, 154}});
  m.elfactor(k0, k0, k0, k0, k0, {1, 12, 1});
  m.array("materials", 1, 16);
  m.reals("material", {{"E", 1.0e7f}, {"Alpha", 0}, {"Wden", 0.1f}, {"Area", 0.5f}});
  m.ty1(1, 2, 1, 1).ty1(2, 3, 1, 2).ty1(1, 2, 1, 3).ty1(2, 3, 1, 4).ty1(1, 2, 1, 5);
  m.ty1(2, 3, 1, 6).ty1(1, 2, 1, 7).ty1(2, 3, 1, 8).ty1(1, 2, 1, 9).ty1(2, 3, 1, 10);
  m.ty1(1, 2, 1, 11).ty1(2, 3, 1, 12);
  m.load_case(0, 1, kFirst).force(3, {10, 0, 0}, kNone).closing();
  return m;
}

std::string truss_console(const std::string& model, bool) {
  using namespace console;
  // The countdown starts at the full count of 12 and prints next at 10.
  return start(model, summary(3, 1, 1, 0, 0)) + few_nodes() + groups_start() +
         group(1, "3-D Truss", 12, "   12 elements remaining\r   10 \r") + loads() + end(model);
}

// The translator is given the deck's path and not the model's, so the extensions here are part of
// what is tested: .ltt for NDYN 11, .let for NDYN 41 and .lst for the rest.
const Translation kTranslations[] = {
    {"solids.dat", "solids.lst", solids_deck, solids_model, solids_console},
    {"plane.dat", "plane.lst", plane_deck, plane_model, plane_console},
    {"composites.dat", "composites.lst", composites_deck, composites_model, composites_console},
    {"links.dat", "links.lst", links_deck, links_model, links_console},
    {"heat.dat", "heat.ltt", thermal_deck, thermal_model, thermal_console},
    {"field.dat", "field.let", electrostatic_deck, electrostatic_model, electrostatic_console},
    {"truss.dat", "truss.lst", truss_deck, truss_model, truss_console},
};

// wide is the width the model must come out in, which need not be the one the switches ask for.
struct Form {
  const char* name;
  bool free;
  std::vector<std::string> switches;
  bool wide;
};

// Fixed format in both widths; free format is always long, whatever the switch says.
const Form kForms[] = {{"fixed long", false, {"/l"}, true},
                       {"fixed short", false, {"/s"}, false},
                       {"free", true, {}, true},
                       {"free with /s", true, {"/s"}, true}};

// GoogleTest calls this to show the parameter of a failed test; without it the struct would appear
// as raw bytes.
void PrintTo(const Translation& t, std::ostream* os) {
  *os << t.deck_name;
}

void PrintTo(const Form& f, std::ostream* os) {
  *os << f.name;
}

class ElementTypes : public testing::TestWithParam<std::tuple<Translation, Form>> {};

TEST_P(ElementTypes, WholeTranslation) {
  const auto& [t, form] = GetParam();
  TempDir dir;
  std::vector<std::string> args = form.switches;
  args.push_back(dir.write(t.deck_name, t.deck(form.free)));
  Outcome r = run_zemb(args);
  // The model is expected beside the deck, and its path goes into the expected console text, so it
  // is needed before the comparison.
  std::string model = dir.file(t.model_name);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, t.console(model, form.free));
  EXPECT_TRUE(SameModel(t.model(form.wide).file(), read_file(model)));
}

// The fast path reads plain element cards in place and leaves any other card to the field
// readers; a whole translation must not show which read a card. Blank lines behind the deck,
// which the translator ignores, keep the last cards away from the deck's end, where every card
// takes the readers' way.
TEST_P(ElementTypes, FastPathGivesWhatTheReadersAloneGive) {
  // Named, not bound: the lambda below captures them, which C++20 allows of no binding.
  const Translation& t = std::get<0>(GetParam());
  const Form& form = std::get<1>(GetParam());
  TempDir dir;
  std::string deck = t.deck(form.free);
  // Forty lines of eleven characters put 440 characters between the last card and the end of the
  // deck.
  for (int k = 0; k < 40; ++k) deck += "          \n";
  std::vector<std::string> args = form.switches;
  args.push_back(dir.write(t.deck_name, deck));
  const auto translate = [&](bool readers_only) {
    RunOptions options;
    // The same deck and switches serve both runs; this setting is the only thing that differs.
    options.tweak = [&](Host& h) { h.readers_only = readers_only; };
    const Outcome r = run_zemb(args, options);
    // The model has to be read inside the run, because the second run writes to the same path.
    return std::make_tuple(r.status, r.out, r.err, read_file(dir.file(t.model_name)));
  };
  const auto fast = translate(false);
  const auto readers = translate(true);
  // Two runs that failed alike would agree with each other, so one of them is checked for success
  // as well.
  EXPECT_EQ(std::get<0>(fast), 0);
  EXPECT_EQ(std::get<0>(fast), std::get<0>(readers));
  EXPECT_EQ(std::get<1>(fast), std::get<1>(readers));
  EXPECT_EQ(std::get<2>(fast), std::get<2>(readers));
  // Comparing inside EXPECT_TRUE keeps the contents of the model files out of the failure message.
  EXPECT_TRUE(std::get<3>(fast) == std::get<3>(readers)) << "the model files differ";
}

// Seven translations in four forms give 28 runs of each test.
INSTANTIATE_TEST_SUITE_P(EveryForm, ElementTypes,
                         testing::Combine(testing::ValuesIn(kTranslations),
                                          testing::ValuesIn(kForms)),
                         [](const testing::TestParamInfo<std::tuple<Translation, Form>>& info) {
                           // GoogleTest wants test names that are unique and made of letters,
                           // digits and underscores, but the deck and form names hold dots, spaces
                           // and a slash, so the pair goes through test_name.
                           return test_name(std::get<0>(info.param).deck_name + " " +
                                            std::get<1>(info.param).name);
                         });

}  // namespace
}  // namespace zemb::test::e2e
