// zembdump on model files built here from the record declarations: one group of each of a few
// element types with factor records, array headers and arrays, and a load section with both
// auxiliary records, in either record width.
#include "zembdump.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

#include "model/records.h"
#include "support/harness.h"

namespace zemb::test {
namespace {

// Gives the templates below the record types and version number of the long width. Short has the
// same member names, so Sample<W> and the typed tests can be written once for both; a record used
// by Sample has to be named in both structs.
struct Long {
  using Main = LONG_MAIN_HDR;
  using Special = LONG_SPECIAL_NODE;
  using Group = LONG_FGROUP_HDR;
  using Elf = LONG_ELFACTOR;
  using Arr = LONG_FARRAY_HDR;
  using Ty1 = LONG_TY1_PROP;
  using Ty3 = LONG_TY3_PROP;
  using Ty5 = LONG_TY5_PROP;
  using Ty7 = LONG_TY7_PROP;
  using Ty9 = LONG_TY9_PROP;
  using Ty15 = LONG_TY15_PROP;
  using Lcase = LONG_FLCASE;
  using Lcfm = LONG_LCFM;
  using Centrif = LONG_AUX_CENTRIF;
  using Mode = LONG_AUX_MODE;
  // The sign tells the widths apart: -20 marks long records, 20 short ones.
  static constexpr int16_t version = -20;
};

struct Short {
  using Main = SHORT_MAIN_HDR;
  using Special = SHORT_SPECIAL_NODE;
  using Group = SHORT_FGROUP_HDR;
  using Elf = SHORT_ELFACTOR;
  using Arr = SHORT_FARRAY_HDR;
  using Ty1 = SHORT_TY1_PROP;
  using Ty3 = SHORT_TY3_PROP;
  using Ty5 = SHORT_TY5_PROP;
  using Ty7 = SHORT_TY7_PROP;
  using Ty9 = SHORT_TY9_PROP;
  using Ty15 = SHORT_TY15_PROP;
  using Lcase = SHORT_FLCASE;
  using Lcfm = SHORT_LCFM;
  using Centrif = SHORT_AUX_CENTRIF;
  using Mode = SHORT_AUX_MODE;
  static constexpr int16_t version = 20;
};

template <class T>
void put(std::string& out, const T& rec) {
  // Copies the object as it lies in memory, in the machine's byte order, so T must have the exact
  // layout of the file's record with no padding; FNODE, for one, has to be 18 bytes for the
  // offsets below to hold.
  out.append(reinterpret_cast<const char*>(&rec), sizeof rec);
}

// Builds the sample model: nine nodes (the corners of a unit cube and one more), two special
// nodes, six groups (truss, 2-D elasticity with a quadrilateral and a triangle, brick,
// tetrahedron, boundary, thin composite), two load cases with three forces, a centrifugal and a
// modal record.
template <class W>
class Sample {
 public:
  std::string bytes;
  // Grows by the propoff of each group as group() writes it; lchoff_in_header() then adds what
  // lies before the first group.
  int32_t lchoff = 0;  // everything but the element records and the load section

  // Writes the file front to back: header, title, special nodes, nodes, groups, loads. The counts
  // in the header are typed in by hand, so adding a node, group, force or auxiliary record means
  // changing them here too, as well as the numbers the tests expect. lchoff goes into the header
  // as 0 and is patched once the groups are written.
  Sample() {
    const char title[] = "SAMPLE MODEL";
    typename W::Main h{};
    h.len = sizeof h;
    h.version = W::version;
    h.ghlen = sizeof(typename W::Group);
    // sizeof counts the closing zero byte: 12 characters and the zero make 13.
    h.txtlen = sizeof title;
    h.nsnodes = 2;
    h.nnodes = 9;
    h.ngroups = 6;
    h.nlcase = 2;
    // Three forces, the sum of the two load cases' number fields, 2 + 1, in loads().
    h.nfmlc = 3;
    // 3 is 1 + 2, one bit for the centrifugal and one for the modal record; the disagreement test
    // sets it to 1 to leave the modal one unstated.
    h.flaux = 3;
    h.dview = 7;
    h.grav = 386.4f;
    h.bcmask = 63;
    h.idmax = 6;
    put(bytes, h);
    bytes.append(title, sizeof title);

    for (int k = 0; k < 2; ++k) {
      typename W::Special s{};
      s.node = 1;
      s.dx = 5;
      s.rz = 7;
      put(bytes, s);
    }
    const float corner[9][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1},
                                {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {2, 0, 0}};
    for (int k = 0; k < 9; ++k) {
      FNODE n{};
      n.ptt = {corner[k][0], corner[k][1], corner[k][2]};
      n.bc = k == 0 ? 63 : 0;
      n.temp = 20.0f + k;
      put(bytes, n);
    }

    truss();
    elasticity();
    brick();
    tetra();
    boundary();
    composite();
    lchoff_in_header();
    loads();
  }

  // Overwrites a field of the main header (for the disagreement cases).
  template <class T>
  void patch(size_t offset, T value) {
    // Writes sizeof value bytes, so the type of the argument must match the width of the field:
    // int16_t for flaux, int32_t for a long propoff. offset counts from the start of the file,
    // must leave room for the value, and may lie in a later record than the main header.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
  }

 private:
  // Appends one group in file order: header, factor record, one array header per pair in arrays,
  // contents, then props. A pair gives nitems and the nbytes of one item, and contents must hold
  // the sum of their products; props must hold nele records of proplen bytes. Nothing here
  // compares these, so a mismatch shows up in the tests as a wrong offset.
  void group(int32_t type, int32_t numnode, const std::vector<std::pair<int, int>>& arrays,
             const std::string& contents, int32_t nele, int32_t proplen, const std::string& props) {
    typename W::Group g{};
    g.type = type;
    g.nele = nele;
    g.fixlen = sizeof(typename W::Elf);
    g.narray = arrays.size();
    g.proplen = proplen;
    g.numnode = numnode;
    g.arrayoff = sizeof g + sizeof(typename W::Elf);
    // Offsets count from the start of the group. For the long truss group arrayoff is 32 + 154 =
    // 186, and one array header of 8 bytes with a 16-byte material makes propoff 210.
    g.propoff = g.arrayoff + arrays.size() * sizeof(typename W::Arr) + contents.size();
    put(bytes, g);
    typename W::Elf f{};
    f.Xgrav[0] = 1.0f;
    f.npar[0] = type;
    f.npar[1] = nele;
    put(bytes, f);
    for (auto [nitems, nbytes] : arrays) {
      typename W::Arr a{};
      a.nitems = nitems;
      a.nbytes = nbytes;
      put(bytes, a);
    }
    bytes += contents;
    // propoff is the size of the group without its element records, which is the part that lchoff
    // counts.
    lchoff += g.propoff;
    bytes += props;
  }

  void truss() {
    std::string mats, props;
    put(mats, TY1_MAT{3.0e7f, 6.5e-6f, 0.283f, 1.5f});
    for (auto [i, j] : {std::pair{1, 2}, std::pair{2, 9}}) {
      typename W::Ty1 r{};
      r.i = i;
      r.j = j;
      r.Matid = 1;
      r.Tref = 20.5f;
      put(props, r);
    }
    group(1, 2, {{1, 16}}, mats, 2, sizeof(typename W::Ty1), props);
  }

  // A quadrilateral and a triangle written with its third corner twice.
  void elasticity() {
    // The one material record of 12 bytes says NTC = 2, and two TY3_TEMP records of 44 bytes
    // follow as the second array, so the contents take 12 + 88 = 100 bytes.
    std::string arrays, props;
    TY3_MAT m{};
    m.NTC = 2;
    put(arrays, m);
    put(arrays, TY3_TEMP{});
    put(arrays, TY3_TEMP{});
    for (auto corners : {std::vector<int>{1, 2, 3, 4}, std::vector<int>{5, 6, 7, 7}}) {
      typename W::Ty3 r{};
      r.i = corners[0];
      r.j = corners[1];
      r.k = corners[2];
      r.l = corners[3];
      r.Matid = 1;
      put(props, r);
    }
    group(4, 4, {{1, 12}, {2, 44}}, arrays, 2, sizeof(typename W::Ty3), props);
  }

  void brick() {
    std::string arrays, props;
    put(arrays, TY5_MAT{});
    typename W::Ty5 r{};
    r.n1 = 1, r.n2 = 2, r.n3 = 3, r.n4 = 4, r.n5 = 5, r.n6 = 6, r.n7 = 7, r.n8 = 8;
    r.Matid = 1;
    put(props, r);
    // The second array has no items: its header is written, but the contents hold just the 20
    // bytes of the material. The JSON test still expects two arrays for this group.
    group(5, 8, {{1, 20}, {0, 12}}, arrays, 1, sizeof r, props);
  }

  void tetra() {
    std::string arrays, props;
    put(arrays, TY5_MAT{});
    put(arrays, TY5_SLOAD{});
    typename W::Ty9 r{};
    // Four corners are set although numnode is 10; the other node fields stay 0, and the VTK test
    // expects a plain tetra cell. Matid 2 makes this element stand out in that test's row of
    // material numbers.
    r.n1 = 1, r.n2 = 2, r.n3 = 4, r.n4 = 5;
    r.Matid = 2;
    put(props, r);
    group(9, 10, {{1, 20}, {1, 12}}, arrays, 1, sizeof r, props);
  }

  void boundary() {
    std::string props;
    typename W::Ty7 r{};
    r.np = 9;
    r.i = 1;
    put(props, r);
    // Without arrays propoff equals arrayoff, and the element record follows the factor record
    // directly.
    group(7, 5, {}, "", 1, sizeof r, props);
  }

  // A laminate of two plies: its head and two ply records, 26 bytes.
  void composite() {
    std::string arrays, props;
    put(arrays, TY15_MAT{});
    TY15_LAMH lam{};
    lam.nlay = 2;
    put(arrays, lam);
    put(arrays, TY15_LAMREC{1, 0.1f, 0.0f});
    put(arrays, TY15_LAMREC{1, 0.1f, 90.0f});
    typename W::Ty15 r{};
    r.i = 5, r.j = 6, r.k = 7, r.l = 8;
    r.Lamno = 1;
    put(props, r);
    // The laminate counts as one item of 26 bytes that holds the head and both plies; its nlay = 2
    // tells how many ply records follow the head. The 60 bytes are the material.
    group(15, 4, {{1, 60}, {1, 26}}, arrays, 1, sizeof r, props);
  }

  void lchoff_in_header() {
    // Adds header, title, special nodes and nodes. Long records: 84 + 13 + 56 + 162 = 315, and
    // with the 1442 bytes of the six propoffs lchoff becomes 1757; short ones give 267 + 1094 =
    // 1361.
    lchoff += sizeof(typename W::Main) + 13 + 2 * sizeof(typename W::Special) + 9 * 18;
    patch(offsetof(typename W::Main, lchoff), lchoff);
  }

  void loads() {
    typename W::Lcase c1{}, c2{};
    // offset is the index of a case's first force: case 1 has forces 0 and 1, on nodes 2 and 3,
    // and case 2 has force 2, on node 9.
    c1.offset = 0;
    c1.number = 2;
    c1.elm[0] = 1.0f;
    c2.offset = 2;
    c2.number = 1;
    put(bytes, c1);
    put(bytes, c2);
    for (int node : {2, 3, 9}) {
      typename W::Lcfm f{};
      f.node = node;
      f.fvec = {0, 0, -100};
      put(bytes, f);
    }
    typename W::Centrif c{};
    c.len = sizeof c;
    c.id = 1;
    c.lcase = 1;
    c.axis = 3;
    c.rpm = 1200;
    put(bytes, c);
    typename W::Mode m{};
    m.len = sizeof m;
    m.id = 2;
    m.NITER = 16;
    m.RTOL = 1e-5f;
    put(bytes, m);
    put(bytes, int64_t{0});  // the closing record
  }
};

struct Result {
  int status;
  std::string out, err;
};

// Calls dump_main in this process, with string streams for its two outputs, so the tests can
// compare status and messages exactly. args leaves out the program name.
Result dump(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = zembdump::dump_main(args, out, err);
  return {status, out.str(), err.str()};
}

// GoogleTest makes a new fixture for each test, so a test may patch sample without touching the
// others. write() uses one file name, and a second call replaces the first file.
template <class W>
class ZembdumpTest : public ::testing::Test {
 protected:
  TempDir dir;
  Sample<W> sample;
  std::string write(const std::string& bytes) { return dir.write("model.lst", bytes); }
};

using Widths = ::testing::Types<Long, Short>;
// Runs each TYPED_TEST below twice, once with TypeParam = Long and once with Short.
TYPED_TEST_SUITE(ZembdumpTest, Widths);

bool is_long(int16_t version) {
  return version == -20;
}

TYPED_TEST(ZembdumpTest, ListingShowsEverySectionAndAgreesWithTheHeader) {
  std::string path = this->write(this->sample.bytes);
  Result r = dump({path});
  ASSERT_EQ(r.status, 0) << r.err;
  const bool lng = is_long(TypeParam::version);
  // Sizes and offsets worked out from the layouts: header 84/64, title 13, special nodes 28/14.
  const std::vector<std::string> lines = {
      lng ? "main header  @0, 84 bytes, LONG_MAIN_HDR"
          : "main header  @0, 64 bytes, SHORT_MAIN_HDR",
      lng ? "    version = -20" : "    version = 20",
      lng ? "title  @84, 13 bytes" : "title  @64, 13 bytes",
      "    text = \"SAMPLE MODEL\"",
      lng ? "special nodes  @97, 56 bytes, 2 x 28 bytes LONG_SPECIAL_NODE"
          : "special nodes  @77, 28 bytes, 2 x 14 bytes SHORT_SPECIAL_NODE",
      lng ? "nodes  @153, 162 bytes, 9 x 18 bytes FNODE"
          : "nodes  @105, 162 bytes, 9 x 18 bytes FNODE",
      lng ? "    [9] @297  ptt=(2.0, 0.0, 0.0)  bc=0  flags=0  temp=28.0"
          : "    [9] @249  ptt=(2.0, 0.0, 0.0)  bc=0  flags=0  temp=28.0",
      lng ? "group 1: type 1, 3-D Truss  @315" : "group 1: type 1, 3-D Truss  @267",
      lng ? "        [2] @" : "        [2] @",
      "  i=2  j=9  Matid=1  Tref=20.5",
      "group 6: type 15, Type 15 thin composite element",
      "  offset=0  nlay=2  core=0  plies=[{matid=1 thick=0.1 theta=0.0}, {matid=1 thick=0.1 "
      "theta=90.0}]",
      "    ok  propoff of group 1 = " + std::string(lng ? "210" : "154"),
      "    ok  lchoff = " + std::string(lng ? "1757" : "1361"),
      "    ok  nfmlc = 3",
      "    ok  flaux = 3",
      "the file agrees with its header",
  };
  for (const std::string& line : lines) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\nin\n" << r.out;
  }
  // Disagreements are marked with two exclamation marks; this file must show none.
  EXPECT_EQ(r.out.find("!!"), std::string::npos) << r.out;
}

TYPED_TEST(ZembdumpTest, JsonHoldsTheCountsOfEverySection) {
  std::string path = this->write(this->sample.bytes);
  Result r = dump({"--json", path});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  const bool lng = is_long(TypeParam::version);
  EXPECT_EQ(j["records"], lng ? "long" : "short");
  EXPECT_EQ(j["file_size"], this->sample.bytes.size());
  EXPECT_EQ(j["header"]["fields"]["nnodes"], 9);
  EXPECT_EQ(j["title"]["fields"]["text"], "SAMPLE MODEL");
  EXPECT_EQ(j["special_nodes"]["count"], 2);
  EXPECT_EQ(j["special_nodes"]["items"][1]["rz"], 7);
  EXPECT_EQ(j["nodes"]["count"], 9);
  ASSERT_EQ(j["groups"].size(), 6u);
  // The three tables follow the order of the file, so type 9 comes before type 7. The brick's
  // empty array counts as well, hence the 2 for the third group.
  const int types[] = {1, 4, 5, 9, 7, 15};
  const int elements[] = {2, 2, 1, 1, 1, 1};
  const size_t arrays[] = {1, 2, 2, 2, 0, 2};
  for (int g = 0; g < 6; ++g) {
    SCOPED_TRACE(g + 1);
    const auto& group = j["groups"][g];
    EXPECT_EQ(group["type"], types[g]);
    EXPECT_EQ(group["header"]["fields"]["nele"], elements[g]);
    EXPECT_EQ(group["properties"]["count"], elements[g]);
    EXPECT_EQ(group["array_headers"]["count"], arrays[g]);
    // The boundary group has no arrays, and its JSON may lack the key; the default of an empty
    // array then gives size 0.
    EXPECT_EQ(group.value("arrays", nlohmann::json::array()).size(), arrays[g]);
  }
  EXPECT_EQ(j["groups"][1]["arrays"][1]["record"], "TY3_TEMP");
  EXPECT_EQ(j["groups"][1]["arrays"][1]["count"], 2);
  EXPECT_EQ(j["groups"][0]["factor"]["record"], lng ? "LONG_ELFACTOR" : "SHORT_ELFACTOR");
  EXPECT_EQ(j["groups"][0]["arrays"][0]["items"][0]["Area"], 1.5);
  EXPECT_EQ(j["load_cases"]["count"], 2);
  EXPECT_EQ(j["forces"]["count"], 3);
  EXPECT_EQ(j["forces"]["items"][2]["fvec"]["z"], -100);
  ASSERT_EQ(j["auxiliary"].size(), 2u);
  EXPECT_EQ(j["auxiliary"][0]["fields"]["rpm"], 1200);
  // Holds only when the float is written in a short decimal form: widened to double, 1e-5f is
  // about 9.9999997e-06, which differs from 1e-5.
  EXPECT_EQ(j["auxiliary"][1]["fields"]["RTOL"], 1e-5);
  EXPECT_EQ(j["closing"]["size"], 8);
  EXPECT_EQ(j["disagreements"], 0);
}

#ifndef _WIN32
// Python and the shell are the build machine's, out of reach of a Windows test program.
// Runs meshio (Debian's python3-meshio, hence the system interpreter) on the VTK file.
std::string meshio_summary(const TempDir& dir, const std::string& vtu) {
  // The script prints six lines: the number of points, the cell blocks with their sizes, bc, the
  // element types, the material numbers, and the point numbers of the first cell in the third
  // block. The last one needs a mesh of three blocks; the tests with smaller meshes compare just
  // the first two lines.
  std::string script = dir.write("summary.py",
                                 "import sys, meshio\n"
                                 "m = meshio.read(sys.argv[1])\n"
                                 "print(len(m.points))\n"
                                 "print(' '.join(f'{b.type}:{len(b.data)}' for b in m.cells))\n"
                                 "print(' '.join(str(int(v)) for v in m.point_data['bc']))\n"
                                 "print(' '.join(str(int(v)) for d in m.cell_data['type'] "
                                 "for v in d))\n"
                                 "print(' '.join(str(int(v)) for d in m.cell_data['matid'] "
                                 "for v in d))\n"
                                 "print(' '.join(str(int(v)) for v in m.cells[2].data[0]))\n");
  // 2>&1 puts Python's error messages into the returned text, where a failed comparison shows
  // them.
  std::string command = "/usr/bin/python3 " + script + " " + vtu + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "popen failed";
  std::string text;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
  pclose(pipe);
  return text;
}

TYPED_TEST(ZembdumpTest, VtkFileOpensInMeshioWithTheNaturalCellTypes) {
  std::string path = this->write(this->sample.bytes);
  std::string vtu = this->dir.file("model.vtu");
  Result r = dump({"--vtk", vtu, path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, vtu + ": 9 points, 8 cells\n");
  // Truss lines, the quadrilateral and the triangle whose corner 7 was given twice (points 4, 5,
  // 6 counted from 0), the brick, the tetrahedron, the boundary vertex, the composite's quad.
  EXPECT_EQ(meshio_summary(this->dir, vtu),
            "9\n"
            "line:2 quad:1 triangle:1 hexahedron:1 tetra:1 vertex:1 quad:1\n"
            "63 0 0 0 0 0 0 0 0\n"
            "1 1 4 4 5 9 7 15\n"
            "1 1 1 1 1 2 0 0\n"
            "4 5 6\n");
}

// The data arrays are binary unless text is asked for; both read the same in meshio.
TYPED_TEST(ZembdumpTest, VtkDataArraysAreBinaryUnlessTextIsAsked) {
  std::string path = this->write(this->sample.bytes);
  std::string binary = this->dir.file("binary.vtu"), text = this->dir.file("text.vtu");
  ASSERT_EQ(dump({"--vtk", binary, path}).status, 0);
  ASSERT_EQ(dump({"--vtk", text, "--ascii", path}).status, 0);
  const std::string b = read_file(binary), t = read_file(text);
  EXPECT_EQ(b.find("format=\"ascii\""), std::string::npos);
  // In VTK's appended raw data the underscore marks where the bytes begin.
  EXPECT_NE(b.find("<AppendedData encoding=\"raw\">\n   _"), std::string::npos);
  EXPECT_EQ(t.find("format=\"appended\""), std::string::npos);
  // The nine bc values are written eight to a line, so the ninth stands alone.
  EXPECT_NE(t.find("<DataArray type=\"Int32\" Name=\"bc\" format=\"ascii\">\n"
                   "          63 0 0 0 0 0 0 0\n"
                   "          0\n"
                   "        </DataArray>\n"),
            std::string::npos)
      << t;
  const std::string b_mesh = meshio_summary(this->dir, binary);
  EXPECT_EQ(b_mesh, meshio_summary(this->dir, text));
  // Two runs that failed alike would give equal text, so the point count is looked at as well.
  EXPECT_EQ(b_mesh.substr(0, 2), "9\n") << b_mesh;
}

#endif  // _WIN32

TYPED_TEST(ZembdumpTest, EveryTruncatedCopyIsRefusedWithTheOffset) {
  const std::string& whole = this->sample.bytes;
  // Cuts at each length from 0 to one byte short of the whole file. Standard output has to stay
  // empty, so no JSON may come out before the damage is found. ASSERT stops at the first wrong cut
  // instead of reporting the later ones too.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    std::string path = this->write(whole.substr(0, cut));
    Result r = dump({"--json", path});
    ASSERT_EQ(r.status, 1) << "cut at " << cut;
    ASSERT_NE(r.err.find(": byte "), std::string::npos) << r.err;
    ASSERT_NE(r.err.find("expected"), std::string::npos) << r.err;
    ASSERT_TRUE(r.out.empty()) << "cut at " << cut;
  }
}

TYPED_TEST(ZembdumpTest, TruncationNamesTheRecordCutShort) {
  const bool lng = is_long(TypeParam::version);
  const std::string& whole = this->sample.bytes;
  // Node 3 starts after header, title, two special nodes and two nodes; cut 5 bytes into it.
  size_t node3 = (lng ? 84 + 13 + 56 : 64 + 13 + 28) + 2 * 18;
  struct Case {
    size_t cut;
    std::string message;
  };
  // The messages give the start of the record that is cut, not the place of the cut: in long
  // records node 3 starts at 153 + 36 = 189 and the file ends at 194. The last case leaves 7 of
  // the closing record's 8 bytes, so it names size - 8.
  const Case cases[] = {
      {0, "byte 0: expected the main header (len and version), but the file has only 0 bytes"},
      {node3 + 5, "byte " + std::to_string(node3) +
                      ": expected nodes record 3 of 9 (FNODE, 18 bytes), but the file ends at "
                      "byte " +
                      std::to_string(node3 + 5)},
      {whole.size() - 1, "byte " + std::to_string(whole.size() - 8) +
                             (lng ? ": expected an auxiliary record or the closing record"
                                  : ": expected closing record AUX_END") +
                             " (8 bytes), but the file ends at byte " +
                             std::to_string(whole.size() - 1)},
  };
  for (const Case& c : cases) {
    std::string path = this->write(whole.substr(0, c.cut));
    Result r = dump({path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zembdump: " + path + ": " + c.message + "\n");
  }
}

TYPED_TEST(ZembdumpTest, DisagreementsWithTheHeaderAreReported) {
  using Main = typename TypeParam::Main;
  Sample<TypeParam>& s = this->sample;
  const bool lng = is_long(TypeParam::version);
  // No modal record is stated, and the first group's propoff is 4 bytes off.
  s.patch(offsetof(Main, flaux), int16_t{1});
  size_t group1 = (lng ? 84 + 13 + 56 : 64 + 13 + 28) + 9 * 18;
  size_t propoff = group1 + offsetof(typename TypeParam::Group, propoff);
  // propoff has 4 bytes in a long group header and 2 in a short one, and patch() writes as many
  // bytes as its argument has.
  if (lng) {
    s.patch(propoff, int32_t{214});
  } else {
    s.patch(propoff, uint16_t{158});
  }
  std::string path = this->write(s.bytes);
  Result r = dump({path});
  // The listing is written whole, and the status says the file is damaged, naming the first
  // disagreement.
  EXPECT_EQ(r.status, 1);
  // propoff is the one named although flaux stands earlier in the file; flaux is the "1 more".
  EXPECT_EQ(r.err, "zembdump: " + path + ": propoff of group 1: the file says " +
                       (lng ? "214, expected 210" : "158, expected 154") +
                       " (and 1 more disagreement)\n");
  EXPECT_NE(r.out.find("    !!  flaux: the file says 1, expected 3\n"), std::string::npos);
  EXPECT_NE(r.out.find(lng ? "    !!  propoff of group 1: the file says 214, expected 210\n"
                           : "    !!  propoff of group 1: the file says 158, expected 154\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\n2 disagreements ("), std::string::npos);
  Result json = dump({"--json", path});
  EXPECT_EQ(json.status, 1);
  // JSON output reports the damage with the same status and message as the listing.
  EXPECT_EQ(json.err, r.err);
  EXPECT_NE(json.out.find("\"disagreements\": 2"), std::string::npos);
}

TEST(Zembdump, GarbageAndImpossibleCountsAreRefused) {
  TempDir dir;
  Sample<Long> s;
  struct Case {
    const char* name;
    std::function<std::string()> bytes;
    const char* message;
  };
  // Returns a function that patches its own copy of the sample, so the cases do not add up. The
  // value takes 4 bytes, the width of the fields patched here in a long file.
  auto patched = [&](size_t offset, int32_t value) {
    return [=]() mutable {
      Sample<Long> t = s;
      t.patch(offset, value);
      return t.bytes;
    };
  };
  // The text case is read as a header: bytes 2 and 3 are "2" and a space, 0x32 and 0x20, which
  // give 0x2032 = 8242 in little-endian order. The negative counts are reported at the place where
  // their records would start, 84 for the title and 97 for the special nodes.
  const Case cases[] = {
      {"text", [] { return std::string("1 2 3 this is a deck, not a model file\n"); },
       "byte 2: expected the main header's version, 20 (short records) or -20 (long records), "
       "found 8242"},
      {"huge node count", patched(offsetof(LONG_MAIN_HDR, nnodes), 0x7fffffff),
       " of 2147483647 (FNODE, 18 bytes), but the file ends at byte"},
      {"negative special-node count", patched(offsetof(LONG_MAIN_HDR, nsnodes), -3),
       "byte 97: the count of special nodes records is negative (-3)"},
      {"negative title length", patched(offsetof(LONG_MAIN_HDR, txtlen), -1),
       "byte 84: the title length txtlen is negative (-1)"},
      // Group 1's array header claims a billion materials of 16 bytes.
      {"huge array", patched(315 + 32 + 154, 1000000000),
       " of 1000000000 (TY1_MAT, 16 bytes), but the file ends at byte"},
  };
  // Counted back from the end of the file over the closing record's 8 bytes, the modal and the
  // centrifugal record, then 4 forward over len to reach id.
  const size_t centrif_id =
      s.bytes.size() - 8 - sizeof(LONG_AUX_MODE) - sizeof(LONG_AUX_CENTRIF) + 4;
  // Byte 315 is where group 1 starts, and type is the first field of its header.
  const Case more[] = {
      {"unknown auxiliary record", patched(centrif_id, 7),
       ": expected an auxiliary record (id 1 or 2, once each) or the closing record (two zeros), "
       "found len 32 and id 7"},
      {"group of an unknown type", patched(315, 11),
       "byte 315: expected a group header with a known element type, found type 11"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), std::begin(more), std::end(more));
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    std::string path = dir.write("bad.lst", c.bytes());
    Result r = dump({path});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// A group of type 8 writes no block, so a header may count more groups than the file has.
TEST(Zembdump, GroupsWithoutBlocksAreNoted) {
  TempDir dir;
  Sample<Short> s;
  s.patch(offsetof(SHORT_MAIN_HDR, ngroups), int16_t{7});
  Result r = dump({dir.write("model.lst", s.bytes)});
  // The difference is noted and not counted as a disagreement, so the status stays 0.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("    the header counts 7 groups, the file has 6 group blocks; groups of "
                       "type 8 write none\n"),
            std::string::npos)
      << r.out;
}

TEST(Zembdump, CommandLine) {
  Result help = dump({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: zembdump [--json] [--vtk OUT.vtu [--ascii]] FILE\n", 0), 0u);
  Result version = dump({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zembdump " ZEMB_VERSION "\n");
  // A wrong command line is told apart from a damaged file by its status.
  const std::vector<std::string> wrong[] = {{}, {"--frobnicate", "x"}, {"--vtk"}, {"a", "b"}};
  // No file, an unknown option, an option without its value, and two files.
  for (const auto& args : wrong) {
    Result r = dump(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Usage:"), std::string::npos);
  }
  EXPECT_EQ(dump({"--ascii", "m.lst"}).status, 2);  // without --vtk
  Result missing = dump({"/nonexistent/model.lst"});
  // A file that cannot be read gives 1, as a damaged one does, and not the 2 of a wrong command
  // line.
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "zembdump: /nonexistent/model.lst: cannot be read (No such file or directory)\n");
}

// The manual page names every option of the usage text and every exit status.
TEST(Zembdump, ManualPageCoversTheCommandLine) {
  const std::string page = read_file(std::string(ZEMB_SOURCE_DIR) + "/doc/zembdump.1");
  ASSERT_EQ(page.rfind(".TH ZEMBDUMP 1 ", 0), 0u);
  const std::string usage = dump({"--help"}).out;
  for (const char* option : {"--json", "--vtk", "--ascii", "--help", "--version"}) {
    SCOPED_TRACE(option);
    EXPECT_NE(usage.find(option), std::string::npos);
    std::string roff;  // a hyphen in a manual page is written "\-"
    // Puts a backslash before each hyphen, so "--json" is looked for as "\-\-json".
    for (const char* c = option; *c != '\0'; ++c) {
      if (*c == '-') roff += '\\';
      roff += *c;
    }
    EXPECT_NE(page.find(roff), std::string::npos);
  }
  for (const char* section : {".SH SYNOPSIS", ".SH OPTIONS", ".SH EXIT STATUS", ".SH EXAMPLES"}) {
    EXPECT_NE(page.find(section), std::string::npos) << section;
  }
  for (const char* status : {".B 0\n", ".B 1\n", ".B 2\n"}) {
    EXPECT_NE(page.find(status), std::string::npos) << status;
  }
}

#ifndef _WIN32
// Runs the installed program through the shell; returns the exit status.
int shell_status(const std::string& command) {
  // system() returns a wait status, not an exit status. -1 means that the shell did not exit
  // normally, a value no exit status can take.
  int rc = std::system(command.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

const std::string kProgram = ZEMBDUMP_BINARY;

// The installed program itself: exit status and streams.
TEST(Zembdump, ProgramExitStatus) {
  TempDir dir;
  Sample<Short> s;
  std::string good = dir.write("good.lst", s.bytes);
  // 100 bytes end inside the second special node, which fills bytes 91 to 104 of a short file.
  std::string cut = dir.write("cut.lst", s.bytes.substr(0, 100));
  auto status = [](const std::string& args) {
    return shell_status(kProgram + " " + args + " >/dev/null 2>&1");
  };
  EXPECT_EQ(status("--help"), 0);
  EXPECT_EQ(status("--version"), 0);
  EXPECT_EQ(status(good), 0);
  EXPECT_EQ(status("--json " + good), 0);
  EXPECT_EQ(status(cut), 1);
  EXPECT_EQ(status(""), 2);
  EXPECT_EQ(status("--frobnicate " + good), 2);
}

// Anything but a readable regular file is refused at once: a directory, a device that would be
// read without end, a FIFO that would block, a file without read permission.
TEST(Zembdump, OnlyARegularFileIsRead) {
  TempDir dir;
  std::string fifo = dir.file("fifo.lst");
  // Nothing here writes into this FIFO, so an ordinary open for reading would wait without end;
  // the program has to find out what it is without a blocking open.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string locked = dir.write("locked.lst", Sample<Short>().bytes);
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {dir.path().string(), "not a regular file (a directory)"},
      {"/dev/zero", "not a regular file (a device)"},
      {fifo, "not a regular file (a pipe)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The listing, JSON and VTK output all have to refuse the file in the same words and with
    // nothing on standard output.
    const std::vector<std::string> modes[] = {
        {c.path}, {"--json", c.path}, {"--vtk", dir.file("m.vtu"), c.path}};
    for (const auto& args : modes) {
      Result r = dump(args);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "zembdump: " + c.path + ": " + c.message + "\n");
      EXPECT_EQ(r.out, "");
    }
  }
  if (geteuid() != 0) {  // root reads it all the same
    Result r = dump({locked});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zembdump: " + locked + ": cannot be read (Permission denied)\n");
  }
  // The program itself, where an uncaught exception or a blocked open would show.
  EXPECT_EQ(shell_status("timeout 10 " + kProgram + " " + dir.path().string() + " 2>/dev/null"), 1);
  // timeout would give 124 if the open blocked, so a status of 1 means that the program ended by
  // itself.
  EXPECT_EQ(shell_status("timeout 10 " + kProgram + " " + fifo + " 2>/dev/null"), 1);
}

// No output may overwrite the model, whatever name it is reached by.
TEST(Zembdump, TheModelIsNeverAnOutput) {
  TempDir dir;
  const std::string bytes = Sample<Long>().bytes;
  std::string model = dir.write("model.lst", bytes);
  std::string link = dir.file("link.vtu");
  ASSERT_EQ(symlink(model.c_str(), link.c_str()), 0);
  std::string hard = dir.file("hard.vtu");
  ASSERT_EQ(::link(model.c_str(), hard.c_str()), 0);
  // The model's own name, a symbolic link, a hard link and another spelling of the path: comparing
  // names would miss three of the four.
  for (const std::string& out : {model, link, hard, dir.path().string() + "/./model.lst"}) {
    SCOPED_TRACE(out);
    Result r = dump({"--vtk", out, model});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "zembdump: " + out + ": is the model file " + model + " itself; not overwritten\n");
    EXPECT_EQ(read_file(model), bytes);
  }
  for (const char* mode : {"", "--json"}) {
    SCOPED_TRACE(mode);
    // The shell opens the model with >> because a plain > would empty it before the program
    // starts, and the check that its bytes are unchanged would then fail whatever the program
    // does.
    std::string command =
        kProgram + " " + mode + " " + model + " >>" + model + " 2>" + dir.file("err.txt");
    EXPECT_EQ(shell_status(command), 1);
    EXPECT_EQ(read_file(dir.file("err.txt")), "zembdump: the standard output is the model file " +
                                                  model + " itself; nothing written\n");
    EXPECT_EQ(read_file(model), bytes);
  }
}

// A long-record model of `nodes` nodes on a line and one truss group joining each to the next.
std::string line_model(int32_t nodes) {
  // Writes the records directly, without Sample. The header leaves nlcase and nfmlc at 0, so the
  // closing record follows the element records with no load section between them.
  const char title[] = "LINE";
  LONG_MAIN_HDR h{};
  h.len = sizeof h;
  h.version = -20;
  h.ghlen = sizeof(LONG_FGROUP_HDR);
  h.txtlen = sizeof title;
  h.nnodes = nodes;
  h.ngroups = 1;
  LONG_FGROUP_HDR g{};
  g.type = 1;
  g.nele = nodes - 1;
  g.fixlen = sizeof(LONG_ELFACTOR);
  g.narray = 1;
  g.proplen = sizeof(LONG_TY1_PROP);
  g.numnode = 2;
  g.arrayoff = sizeof g + sizeof(LONG_ELFACTOR);
  g.propoff = g.arrayoff + sizeof(LONG_FARRAY_HDR) + sizeof(TY1_MAT);
  // The size of the file without its element records and closing record. For 150000 nodes: 84 + 5
  // + 2700000 + 210 = 2700299.
  h.lchoff = sizeof h + sizeof title + nodes * sizeof(FNODE) + g.propoff;
  std::string bytes;
  put(bytes, h);
  bytes.append(title, sizeof title);
  for (int32_t k = 0; k < nodes; ++k) {
    FNODE n{};
    n.ptt = {static_cast<float>(k), 0, 0};
    put(bytes, n);
  }
  put(bytes, g);
  put(bytes, LONG_ELFACTOR{});
  put(bytes, LONG_FARRAY_HDR{1, sizeof(TY1_MAT)});
  put(bytes, TY1_MAT{3.0e7f, 0, 0, 1});
  for (int32_t k = 1; k < nodes; ++k) {
    LONG_TY1_PROP r{};
    // Element k joins nodes k and k + 1, so the last of the nodes - 1 elements ends at the last
    // node.
    r.i = k;
    r.j = k + 1;
    r.Matid = 1;
    put(bytes, r);
  }
  put(bytes, int64_t{0});  // the closing record
  return bytes;
}

struct Measured {
  // Stays -1 when the fork fails or the program is ended by a signal, so a test that expects 0
  // fails in either case.
  int status = -1;
  long peak_kb = 0;  // largest resident set
};

// Runs the program with its standard output into a file, and measures it.
Measured run_measured(const std::vector<std::string>& args, const std::string& out) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(kProgram.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // execv needs a null pointer after the last argument. The list is complete before the fork, so
  // the child makes only a few system calls.
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit leaves without running the exit handlers or flushing the stream buffers copied from
    // the parent. 126 and 127 tell a failed redirection and a failed start from the statuses 0, 1
    // and 2 that the tests expect of the program.
    if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Measured m;
  int status = 0;
  struct rusage usage {};
  // wait4 gives the usage of this one child; getrusage with RUSAGE_CHILDREN would give the largest
  // peak among the children waited for so far.
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
    m.status = WEXITSTATUS(status);
    m.peak_kb = usage.ru_maxrss;
  }
  return m;
}

// Each output is written as the file is walked, so memory does not grow with the model: a
// model of 5 MB, which took 26 to 92 times its size to show, now takes a few megabytes.
TEST(Zembdump, MemoryStaysTheSameWhateverTheModelsSize) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer keeps freed memory in quarantine, so its peak grows with the work done.
  GTEST_SKIP() << "peak memory is measured without the address sanitizer";
#endif
  TempDir dir;
  const int32_t nodes = 150000;
  std::string model = dir.write("line.lst", line_model(nodes));
  // 32 MB, in the kilobytes of ru_maxrss. A program that held 26 times a 5 MB model would need
  // about 130 MB.
  const long bound_kb = 32 * 1024;
  struct Case {
    std::vector<std::string> args;
    const char* name;
  };
  const std::string vtu = dir.file("line.vtu");
  const Case cases[] = {
      {{model}, "listing"},
      {{"--json", model}, "json"},
      {{"--vtk", vtu, model}, "vtk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives listing.out, json.out and vtk.out, which are read back below.
    std::string out = dir.file(std::string(c.name) + ".out");
    Measured m = run_measured(c.args, out);
    ASSERT_EQ(m.status, 0);
    EXPECT_LT(m.peak_kb, bound_kb);
  }
  // What was written is whole: the last node and the last element record, the counts.
  std::string listing = read_file(dir.file("listing.out"));
  // 84 + 5 + 149999 * 18 = 2700071, the offset of node 150000.
  const int64_t last_node = sizeof(LONG_MAIN_HDR) + 5 + int64_t{nodes - 1} * 18;
  EXPECT_NE(listing.find("    [150000] @" + std::to_string(last_node) +
                         "  ptt=(149999.0, 0.0, 0.0)  bc=0  flags=0  temp=0.0\n"),
            std::string::npos);
  EXPECT_NE(listing.find("  i=149999  j=150000  Matid=1  Tref=0.0\n"), std::string::npos);
  EXPECT_NE(listing.find("\nthe file agrees with its header ("), std::string::npos);
  auto j = nlohmann::json::parse(read_file(dir.file("json.out")));
  EXPECT_EQ(j["nodes"]["count"], nodes);
  EXPECT_EQ(j["nodes"]["items"][nodes - 1]["ptt"]["x"], 149999.0);
  // Items count from 0, so the last of the 149999 elements is at nodes - 2, and its j is the last
  // node.
  EXPECT_EQ(j["groups"][0]["properties"]["items"][nodes - 2]["j"], nodes);
  EXPECT_EQ(j["disagreements"], 0);
  EXPECT_EQ(read_file(dir.file("vtk.out")), vtu + ": 150000 points, 149999 cells\n");
  std::string mesh = meshio_summary(dir, vtu);
  // The first line and its newline take 7 characters, so a search from position 7 finds the end of
  // the second line.
  EXPECT_EQ(mesh.substr(0, mesh.find('\n', 7) + 1), "150000\nline:149999\n") << mesh;
}

// A full device or file system: every write is checked, so the run fails with a message.
TEST(Zembdump, OutputThatCannotBeWrittenFails) {
  TempDir dir;
  std::string model = dir.write("model.lst", Sample<Long>().bytes);
  std::string err = dir.file("err.txt");
  const std::string full = "the standard output cannot be written (No space left on device)\n";
  struct Case {
    std::string args;
    std::string message;
  };
  // /dev/full answers each write with "No space left on device". Standard output goes there in all
  // the cases, so in the third one the VTK file itself can be written and the summary line fails;
  // in the fourth the failure reported is that of the named file.
  const Case cases[] = {
      {model, full},
      {"--json " + model, full},
      {"--vtk " + dir.file("m.vtu") + " " + model, full},
      {"--vtk /dev/full " + model, "/dev/full: cannot be written (No space left on device)\n"},
      {"--version", full},
      {"--help", full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(shell_status(kProgram + " " + c.args + " >/dev/full 2>" + err), 1);
    EXPECT_EQ(read_file(err), "zembdump: " + c.message);
  }
}
#endif  // _WIN32

}  // namespace
}  // namespace zemb::test

namespace zemb::test {
namespace {

// A deck translated by the translator itself, in both widths: three nodes, two trusses, one
// load case with one force.
TEST(Zembdump, TranslatedDeckAgreesWithItsHeader) {
  const std::string deck =
      "TRUSS EXAMPLE\n"
      "    3    1    1    0  0 0\n"
      "1 1 1 1 1 1 1 0 0 0 0 0 0 0\n"
      "2 0 0 0 1 1 1 10 0 0 0 0\n"
      "3 0 0 0 1 1 1 10 10 0 0 0\n"
      "    1    2    1\n"
      "    1     3.0E7    6.5E-6       0.1       2.5         0\n"
      "         1         0         0         0\n"
      "\n"
      "\n"
      "\n"
      "1 1 2 1 20\n"
      "2 2 3 1 20\n"
      "    3    1       0.0    -100.0\n"
      "\n"
      "       1.0\n"
      "       0.0       0.0       0.0\n";
  for (const char* width : {"/l", "/s"}) {
    SCOPED_TRACE(width);
    TempDir dir;
    // The translator writes truss.lst beside truss.dat, so the model lands in dir.
    Outcome run = run_zemb({width, dir.write("truss.dat", deck)});
    ASSERT_EQ(run.status, 0) << run.out;
    std::string model = dir.file("truss.lst");
    Result listing = dump({model});
    ASSERT_EQ(listing.status, 0) << listing.err;
    EXPECT_NE(listing.out.find("\nthe file agrees with its header"), std::string::npos)
        << listing.out;
    auto j = nlohmann::json::parse(dump({"--json", model}).out);
    EXPECT_EQ(j["records"], width == std::string("/l") ? "long" : "short");
    EXPECT_EQ(j["nodes"]["count"], 3);
    ASSERT_EQ(j["groups"].size(), 1u);
    EXPECT_EQ(j["groups"][0]["properties"]["count"], 2);
    EXPECT_EQ(j["forces"]["count"], 1);
    std::string vtu = dir.file("truss.vtu");
    ASSERT_EQ(dump({"--vtk", vtu, model}).status, 0);
#ifndef _WIN32
    EXPECT_EQ(meshio_summary(dir, vtu).substr(0, 9), "3\nline:2\n");
#endif
    const std::string bytes = read_file(model);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      Result r = dump({dir.write("cut.lst", bytes.substr(0, cut))});
      ASSERT_EQ(r.status, 1) << "cut at " << cut;
      ASSERT_NE(r.err.find("expected"), std::string::npos) << r.err;
    }
  }
}

// The example decks, translated in both widths: the listing agrees with the header, the JSON
// counts the model's parts, meshio reads the mesh, and no cut copy gets through.
TEST(Zembdump, ExampleModels) {
  struct Example {
    const char* deck;
    const char* model;
    int nodes;
    size_t groups;
    const char* mesh;  // meshio: points, then the cell blocks
  };
  // The extension of the model differs with the deck: .lst, .ltt or .let. The mesh text counts
  // cell blocks, not groups: cantilever.dat has two groups but one block of 4 lines.
  const Example examples[] = {
      {"cantilever.dat", "cantilever.lst", 4, 2, "4\nline:4\n"},
      {"modal.dat", "modal.lst", 5, 1, "5\nquad:1\n"},
      {"thermal.dat", "thermal.ltt", 6, 2, "6\nquad:2 vertex:2\n"},
      {"electrostatic.dat", "electrostatic.let", 8, 2, "8\nhexahedron:1 vertex:8\n"},
      {"frame_free.dat", "frame_free.lst", 5, 2, "5\nline:4\n"},
  };
  for (const Example& e : examples) {
    for (const char* width : {"/l", "/s"}) {
      SCOPED_TRACE(std::string(e.deck) + " " + width);
      TempDir dir;
      std::string deck = read_file(std::string(ZEMB_SOURCE_DIR) + "/examples/" + e.deck);
      // The deck is copied into dir, so the model is written there and not beside the example.
      Outcome run = run_zemb({width, dir.write(e.deck, deck)});
      ASSERT_EQ(run.status, 0) << run.out;
      std::string model = dir.file(e.model);
      Result listing = dump({model});
      ASSERT_EQ(listing.status, 0) << listing.err;
      EXPECT_NE(listing.out.find("\nthe file agrees with its header"), std::string::npos)
          << listing.out;
      auto j = nlohmann::json::parse(dump({"--json", model}).out);
      EXPECT_EQ(j["nodes"]["count"], e.nodes);
      EXPECT_EQ(j["groups"].size(), e.groups);
      std::string vtu = dir.file("model.vtu");
      ASSERT_EQ(dump({"--vtk", vtu, model}).status, 0);
#ifndef _WIN32
      std::string mesh = meshio_summary(dir, vtu);
      // Position of the second newline. With fewer than two, find gives npos, and second + 1 wraps
      // round to 0, so an empty text is compared and the failure shows the whole output.
      size_t second = mesh.find('\n', mesh.find('\n') + 1);
      EXPECT_EQ(mesh.substr(0, second + 1), e.mesh) << mesh;
#endif
      const std::string bytes = read_file(model);
      for (size_t cut = 0; cut < bytes.size(); ++cut) {
        Result r = dump({dir.write("cut.lst", bytes.substr(0, cut))});
        ASSERT_EQ(r.status, 1) << "cut at " << cut;
        ASSERT_NE(r.err.find("expected"), std::string::npos) << r.err;
      }
    }
  }
}

}  // namespace
}  // namespace zemb::test
