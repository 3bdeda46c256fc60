// The decks of examples/, translated whole in both record widths: every byte of the model file
// and every character of the console, against values worked out by hand from the decks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "e2e/model_builder.h"

namespace zemb::test::e2e {
namespace {

// Twenty floats, a 16-bit flags field and 18 control card integers: 80 + 2 + 72 = 154 bytes in a
// long file, 80 + 2 + 36 = 118 in a short one.
const LS kElf = {154, 118};         // structural factor record
// Twelve floats instead of twenty, the rest as above: 48 + 2 + 72 = 122 and 48 + 2 + 36 = 86.
const LS kTelf = {122, 86};         // thermal factor record
// The group header is eight integers, 32 bytes long or 16 short, so 32 + 154 = 186 and 16 + 118 =
// 134. Offsets in a group count from its own header, so this is where the array headers start.
const LS kElfArrays = {186, 134};   // group header + structural factor record
const LS kTelfArrays = {154, 102};  // group header + thermal factor record
const Vec4 k0 = {0, 0, 0, 0};
const Vec4 kFirst = {1, 0, 0, 0};
const Vec3 kNone = {0, 0, 0};

// Reads from the source tree through a build-time path, so the result does not depend on the
// directory the test is started from.
std::string example_text(const std::string& name) {
  return read_file(std::string(ZEMB_SOURCE_DIR) + "/examples/" + name);
}

// The beam material and section of the cantilever and of the portal frame.
void beam_material(ModelBuilder& m) {
  // Seven floats make up the 28 bytes that both callers give in their "materials" array header.
  // The record is labelled with the group opened last, so call this only after that group's array
  // headers.
  m.reals("beam material", {{"E", 3.0e7f},
                            {"GN", 1.15e7f},
                            {"Wden", 0.283f},
                            {"Alpha1", 6.5e-6f},
                            {"Alpha2", 6.5e-6f},
                            {"Alpha3", 6.5e-6f},
                            {"Tref", 70.0f}});
}

ModelBuilder cantilever(bool wide) {
  ModelBuilder m(wide);
  MainHeader h;
  // txtlen counts the closing NUL: the title has 50 characters, so 51.
  h.txtlen = 51, h.nnodes = 4, h.ngroups = 2, h.nlcase = 2, h.nfmlc = 3, h.idmax = 6;
  // The element property records are not counted in lchoff. In the long file 695 = 84 + 51 for the
  // title + 4 * 18 for the nodes + 278 + 210 for the two propoff values, and the same 84 is left
  // over in the long value of every other deck here. For short files the constant is 64.
  h.lchoff = {695, 551}, h.ll = 2;
  m.header(h).title("CANTILEVER BEAM WITH A TRUSS BRACE, TWO LOAD CASES");
  m.node(1, {0, 0, 0}, 63).node(2, {50, 0, 0}, 0).node(3, {100, 0, 0}, 0);
  m.node(4, {0, -50, 0}, 63);

  // A beam record takes 50 or 44 bytes. propoff skips four array headers, one material and one
  // section: 186 + 4 * 8 + 28 + 32 = 278 long, 134 + 4 * 4 + 28 + 32 = 210 short.
  m.group({2, 2, kElf, 4, {50, 44}, 2, kElfArrays, {278, 210}});
  m.elfactor(k0, {-1, 0, 0, 0}, k0, k0, k0, {2, 2, 1, 0, 1, 0});
  // An array without items still gets its header and its item size, here 48 and 34 bytes. Only the
  // contents are absent, so propoff grows by the header alone.
  m.array("materials", 1, 28).array("sections", 1, 32).array("end forces", 0, 48);
  m.array("coded entries", 0, 34);
  beam_material(m);
  m.reals("section", {{"A1", 4},
                      {"S2", 2},
                      {"S3", 2},
                      {"T1", 1.5f},
                      {"I2", 1.25f},
                      {"I3", 1.25f},
                      {"Z2", 2.5f},
                      {"Z3", 2.5f}});
  m.ty2({1, 2, 4, 1, 1, {0, 0, 0, 0}, 0, 0, {0, 0, 0}, {0, 0.5f, 0}});
  m.ty2({2, 3, 4, 1, 1, {0, 0, 0, 0}, 0, 0x07, kNone, kNone});

  // With one array header and one 16-byte material, propoff is 186 + 8 + 16 = 210 long and 134 + 4
  // + 16 = 154 short.
  m.group({1, 2, kElf, 1, {14, 10}, 2, kElfArrays, {210, 154}});
  m.elfactor(k0, {-1, 0, 0, 0}, k0, {0, 1, 0, 0}, k0, {1, 2, 1});
  m.array("materials", 1, 16);
  m.reals("truss material", {{"E", 3.0e7f}, {"Alpha", 6.5e-6f}, {"Wden", 0.283f}, {"Area", 2}});
  m.ty1(2, 4, 1, 70).ty1(3, 4, 1, 70);

  // Cards for cases 1, 2, 1: the two of case 1 come first, in deck order.
  m.load_case(0, 2, kFirst).load_case(2, 1, k0);
  // Case 1 owns the first two records and case 2 the third, which is why the second load case
  // above has offset 2 and number 1.
  m.force(3, {0, -1000, 0}, kNone).force(2, {0, -500, 0}, kNone).force(3, {500, 0, 0}, kNone);
  m.closing();
  return m;
}

std::string cantilever_console(const std::string& model) {
  using namespace console;
  // The groups are announced in the order they have in the model file, beams before trusses, and
  // the number after each name is its element count.
  return start(model, summary(4, 2, 2, 0, 0)) + few_nodes() + groups_start() +
         group(2, "3-D Beam", 2) + group(1, "3-D Truss", 2) + loads() + end(model);
}

ModelBuilder modal(bool wide) {
  ModelBuilder m(wide);
  MainHeader h;
  // Node 4 has a special node record and an ordinary one as well, so nsnodes = 1 takes nothing off
  // nnodes = 5.
  h.txtlen = 31, h.nsnodes = 1, h.nnodes = 5, h.ngroups = 1, h.nlcase = 2, h.nfmlc = 2;
  h.flaux = 2, h.ndyn = 1, h.xref = {5, 5, 0}, h.idmax = 6, h.lchoff = {467, 377}, h.ll = 1;
  m.header(h).title("SQUARE PANEL, FIRST FOUR MODES");
  m.special_node(4, {0, 0, 3, 0, 0, 0});
  m.node(1, {0, 0, 0}, 63).node(2, {10, 0, 0}, 63).node(3, {10, 10, 0}, 0);
  m.node(4, {0, 10, 0}, 8).node(5, {5, 5, 10}, 63);

  // The plate record holds five node numbers, a 16-bit material number and four floats: 20 + 2 +
  // 16 = 38 bytes, or 10 + 2 + 16 = 28.
  m.group({6, 1, kElf, 1, {38, 28}, 5, kElfArrays, {234, 178}});
  // Plate factor cards: pressure, thermal, then the three gravity directions.
  m.elfactor(k0, k0, {-1, 0, 0, 0}, k0, {0, 1, 0, 0}, {6, 1, 1});
  m.array("materials", 1, 40);
  m.reals("plate material", {{"Ctwm", 1},
                             {"Wden", 0.1f},
                             {"Alpha1", 1.0e-5f},
                             {"Alpha2", 1.0e-5f},
                             {"C11", 3.3e7f},
                             {"C12", 1.0e7f},
                             {"C1s", 0},
                             {"C22", 3.3e7f},
                             {"C2s", 0},
                             {"G", 1.15e7f}});
  m.ty6({1, 2, 3, 4, 5}, 1, 0.25f, 0, 0, 0);

  // Blank load case fields of a modal run mean the mass case, 2.
  m.load_case(0, 0, kFirst).load_case(0, 2, k0);
  m.force(3, {0.01f, 0.01f, 0.01f}, kNone).force(4, {0.01f, 0.01f, 0.01f}, kNone);
  // The record follows the forces and precedes the closing record; the fourth value, NFO, is 4 for
  // the four modes of the title.
  m.modal({1, 1, 20, 4, 2, 1, 0.00001f, 0, 0});
  m.closing();
  return m;
}

std::string modal_console(const std::string& model) {
  using namespace console;
  // The third count is 1, as in h.ll, although the model file holds two load case records
  // (h.nlcase = 2).
  return start(model, summary(5, 1, 1, 0, 1)) + few_nodes() + groups_start() +
         group(6, "3-D Plate/Shell", 1) + loads() + end(model);
}

ModelBuilder thermal(bool wide) {
  ModelBuilder m(wide);
  MainHeader h;
  h.txtlen = 57, h.nnodes = 6, h.ngroups = 2, h.nlcase = 1, h.nfmlc = 1, h.dview = 5;
  h.ndyn = 10, h.bcmask = 47, h.lchoff = {629, 497}, h.ll = 1;
  m.header(h).title("HEAT CONDUCTION IN A PLATE WITH A FIXED EDGE TEMPERATURE");
  m.node(1, {0, 0, 0}, 31).node(2, {1, 0, 0}, 31).node(3, {2, 0, 0}, 31);
  m.node(4, {0, 1, 0}, 31).node(5, {1, 1, 0}, 31).node(6, {2, 1, 0}, 31);

  // Two array headers, a 16-byte material and two 20-byte temperature rows give propoff 154 + 16 +
  // 16 + 40 = 226 long and 102 + 8 + 16 + 40 = 166 short.
  m.group({40, 2, kTelf, 2, {44, 36}, 4, kTelfArrays, {226, 166}});
  m.telfactor(kFirst, k0, kFirst, {40, 2, 1, 0, 1});
  m.array("materials", 1, 16).array("temperature rows", 2, 20);
  // NTC is 2, the number of temperature rows that follow; the electrostatic deck has one row and
  // NTC 1.
  m.temp_material("material", 0, 2, {{"Wden", 0}, {"Sboltz", 1.714e-9f}, {"ATconv", 0}});
  m.reals("temperature row 1", {{"temp", 0}, {"En", 25}, {"Es", 25}, {"Et", 25}, {"Cp", 0.1f}});
  m.reals("temperature row 2", {{"temp", 500}, {"En", 30}, {"Es", 30}, {"Et", 30}, {"Cp", 0.12f}});
  m.ty40({1, 2, 5, 4}, 1, 0, {0, 0, 0, 0, 0}, 1);
  m.ty40({2, 3, 6, 5}, 1, 2, {100, 5, 0, 0, 0}, 1);

  // With no arrays the property records start where the array headers would, so arrayoff and
  // propoff are equal.
  m.group({35, 2, kTelf, 0, {12, 10}, 1, kTelfArrays, kTelfArrays});
  m.telfactor(kFirst, k0, k0, {35, 2});
  m.ty35(1, 100, 0).ty35(4, 100, 0);

  m.load_case(0, 1, kFirst).force(6, {50, 0, 0}, kNone).closing();
  return m;
}

std::string thermal_console(const std::string& model) {
  using namespace console;
  return start(model, summary(6, 2, 1, 0, 10)) + few_nodes() + groups_start() +
         group(40, "2-D planar - thermal", 2) + group(35, "Thermal boundary", 2) + loads() +
         end(model);
}

ModelBuilder electrostatic(bool wide) {
  ModelBuilder m(wide);
  MainHeader h;
  h.txtlen = 40, h.nnodes = 8, h.ngroups = 2, h.nlcase = 1, h.ndyn = 40, h.bcmask = 47;
  h.lchoff = {648, 506}, h.ll = 1;
  m.header(h).title("DIELECTRIC BLOCK BETWEEN TWO ELECTRODES");
  const Vec3 cube[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                       {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int n = 0; n < 8; ++n) m.node(n + 1, cube[n], 31);

  m.group({49, 1, kTelf, 3, {62, 46}, 8, kTelfArrays, {226, 156}});
  m.telfactor(k0, k0, kFirst, {49, 1, 1, 0, 1});
  m.array("materials", 1, 16).array("temperature rows", 1, 20);
  // The material axes record is made of three integers that narrow with the file, so this item
  // size depends on the width while those of the material and the temperature row do not.
  m.array("material axes", 1, wide ? 12 : 6);
  m.temp_material("material", 0, 1, {{"Wden", 0}, {"Sboltz", 0}, {"ATconv", 0}});
  m.reals("temperature row", {{"temp", 0}, {"Ei", 4}, {"Ej", 4}, {"Ek", 4}, {"Cp", 0}});
  m.material_axes(1, 2, 5);
  m.ty39({1, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 2, 2}, 0, {0, 0, 0, 0, 0});

  m.group({45, 8, kTelf, 0, {12, 10}, 1, kTelfArrays, kTelfArrays});
  m.telfactor(kFirst, k0, k0, {45, 8});
  // Nodes 1 to 4 form the face z = 0 and get 0; nodes 5 to 8 form the face z = 1 and get 100.
  for (int n = 1; n <= 8; ++n) m.ty35(n, n <= 4 ? 0 : 100, 0);

  // The load case record is written even though no force cards belong to it, hence number 0.
  m.load_case(0, 0, k0).closing();
  return m;
}

std::string electrostatic_console(const std::string& model) {
  using namespace console;
  return start(model, summary(8, 2, 1, 0, 40)) + few_nodes() + groups_start() +
         group(49, "3-D Electrostat brick", 1) + group(45, "Voltage boundary", 8) + loads() +
         end(model);
}

// The width parameter is ignored but must stay, since the example table calls all the builders
// through one signature.
ModelBuilder frame_free(bool) {
  ModelBuilder m(true);  // a free-format deck always gets long records
  MainHeader h;
  h.txtlen = 48, h.nnodes = 5, h.ngroups = 2, h.nlcase = 1, h.nfmlc = 1, h.idmax = 6;
  // The short halves of the size pairs are 0 in this deck because the builder is always long and
  // never picks them.
  h.lchoff = {710, 0}, h.ll = 1;
  m.header(h).title("PORTAL FRAME WITH A DIAGONAL BRACE, FREE FORMAT");
  m.node(1, {0, 0, 0}, 63).node(2, {0, 120, 0}, 0).node(3, {240, 120, 0}, 0);
  m.node(4, {240, 0, 0}, 63).node(5, {120, 240, 0}, 63);

  m.group({2, 3, kElf, 4, {50, 44}, 2, kElfArrays, {278, 0}});
  m.elfactor(k0, {-1, 0, 0, 0}, k0, k0, k0, {2, 3, 1, 0, 1, 0});
  m.array("materials", 1, 28).array("sections", 1, 32).array("end forces", 0, 48);
  m.array("coded entries", 0, 34);
  beam_material(m);
  m.reals(
      "section",
      {{"A1", 10}, {"S2", 5}, {"S3", 5}, {"T1", 2}, {"I2", 85}, {"I3", 85}, {"Z2", 4}, {"Z3", 4}});
  m.ty2({1, 2, 5, 1, 1, {0, 0, 0, 0}, 0, 0, kNone, kNone});
  m.ty2({2, 3, 5, 1, 1, {0, 0, 0, 0}, 0, 0, kNone, kNone});
  m.ty2({3, 4, 5, 1, 1, {0, 0, 0, 0}, 0, 0, kNone, kNone});

  m.group({1, 1, kElf, 1, {14, 10}, 2, kElfArrays, {210, 0}});
  m.elfactor(k0, {-1, 0, 0, 0}, k0, k0, k0, {1, 1, 1});
  m.array("materials", 1, 16);
  m.reals("truss material", {{"E", 3.0e7f}, {"Alpha", 6.5e-6f}, {"Wden", 0.283f}, {"Area", 1.5f}});
  m.ty1(1, 3, 1, 70);

  m.load_case(0, 1, kFirst).force(2, {1000, 0, 0}, kNone).closing();
  return m;
}

std::string frame_free_console(const std::string& model) {
  using namespace console;
  return start(model, summary(5, 2, 1, 0, 0)) + few_nodes() + groups_start() +
         group(2, "3-D Beam", 3) + group(1, "3-D Truss", 1) + loads() + end(model);
}

// One row per deck: its file name, the name of the model file it must produce, and the functions
// that build the expected bytes and console text. The model's extension varies with the kind of
// analysis.
struct Example {
  const char* deck;
  const char* model;
  bool free_format;
  std::function<ModelBuilder(bool)> expected;
  std::function<std::string(const std::string&)> console;
};

const Example kExamples[] = {
    {"cantilever.dat", "cantilever.lst", false, cantilever, cantilever_console},
    {"modal.dat", "modal.lst", false, modal, modal_console},
    {"thermal.dat", "thermal.ltt", false, thermal, thermal_console},
    {"electrostatic.dat", "electrostatic.let", false, electrostatic, electrostatic_console},
    {"frame_free.dat", "frame_free.lst", true, frame_free, frame_free_console},
};

// Each deck runs once per width switch in a directory of its own, so a model file left by the "/l"
// run cannot be mistaken for the output of "/s".
TEST(Examples, WholeModelFileAndConsoleInBothWidths) {
  for (const Example& e : kExamples) {
    for (const char* width : {"/l", "/s"}) {
      SCOPED_TRACE(std::string(e.deck) + " " + width);
      TempDir dir;
      std::string deck = dir.write(e.deck, example_text(e.deck));
      Outcome r = run_zemb({width, deck});
      std::string model = dir.file(e.model);
      EXPECT_EQ(r.status, 0);
      // The transcript contains the path of the model file, which changes with every temporary
      // directory, so it has to be built after the run's path is known.
      EXPECT_EQ(r.out, e.console(model));
      // A free-format deck is expected to give a long file even under "/s", so both of its runs
      // are compared with the same bytes.
      bool wide = e.free_format || std::string(width) == "/l";
      // file() returns a reference into the temporary builder, which lives until the end of this
      // full expression; do not store that reference past it.
      EXPECT_TRUE(SameModel(e.expected(wide).file(), read_file(model)));
    }
  }
}

// Whatever lands in examples/ later must at least translate cleanly in both widths.
TEST(Examples, EveryDeckTranslatesInBothWidths) {
  int decks = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(ZEMB_SOURCE_DIR) + "/examples")) {
    // The match is exact and case-sensitive, so a deck needs the extension ".dat" to be picked up
    // here.
    if (entry.path().extension() != ".dat") continue;
    ++decks;
    for (const char* width : {"/l", "/s"}) {
      TempDir dir;
      std::string deck =
          dir.write(entry.path().filename().string(), read_file(entry.path().string()));
      Outcome r = run_zemb({width, deck});
      EXPECT_EQ(r.status, 0) << entry.path() << " " << width << "\n" << r.out;
      // A zero exit status is not enough: the console must also be free of "!!" and "Warning", and
      // the error stream empty.
      EXPECT_EQ(r.out.find("!!"), std::string::npos) << entry.path() << "\n" << r.out;
      EXPECT_EQ(r.out.find("Warning"), std::string::npos) << entry.path() << "\n" << r.out;
      EXPECT_EQ(r.err, "") << entry.path() << " " << width;
    }
  }
  // Without this count the test would pass on a directory with no decks, as the loop body would
  // never check anything.
  EXPECT_GE(decks, 5);
}

}  // namespace
}  // namespace zemb::test::e2e
