// Builders for whole expected model files and console transcripts of end-to-end runs.
//
// Every value handed to these builders is worked out by hand from the deck; the builders only
// lay the fields out in file order, narrowed the way a short file narrows them. Sizes that
// differ between the widths are given as {long, short} pairs by the caller, so that a wrong
// size in the program shows up as a wrong field, not as a shifted file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/console_text.h"
#include "support/expect.h"
#include "support/harness.h"
#include "support/model_records.h"

namespace zemb::test::e2e {

using Vec4 = std::array<float, 4>;
using Vec3 = std::array<float, 3>;

// Collects the expected file one record at a time. Each call appends at once and returns the
// builder, so the order of calls is the order of the file: header, title, nodes, then each group
// with its factors, array headers, array contents and elements, then the loads. Nothing checks
// that order, or the counts and offsets the caller gives, against what is appended.
class ModelBuilder {
 public:
  explicit ModelBuilder(bool wide) : wide_(wide) {}
  bool wide() const { return wide_; }
  const ExpectedFile& file() const { return f_; }

  ModelBuilder& header(const MainHeader& h) {
    put_main_header(f_, wide_, h);
    return *this;
  }

  ModelBuilder& title(const std::string& text) {
    // The NUL is added as a character and belongs to the record, so the header's txtlen must be
    // the title length plus one.
    f_.record("title").text("text", text + '\0');
    return *this;
  }

  ModelBuilder& special_node(int32_t node, std::array<int32_t, 6> codes) {
    // Seven integers, so 28 bytes in a long file and 14 in a short one.
    f_.record("special node " + std::to_string(node));
    u16("node", node);
    const char* names[] = {"dx", "dy", "dz", "rx", "ry", "rz"};
    for (int k = 0; k < 6; ++k) u16(names[k], codes[k]);
    return *this;
  }

  ModelBuilder& node(int n, Vec3 xyz, uint8_t bc, float temp = 0) {
    // The node number appears only in the label; in the file a node is known by its position, so
    // nodes must be added in ascending order. The fields take 12 + 1 + 1 + 4 = 18 bytes in both
    // widths.
    f_.record("node record " + std::to_string(n));
    f_.f32("ptt.x", xyz[0]).f32("ptt.y", xyz[1]).f32("ptt.z", xyz[2]);
    f_.u8("bc", bc).u8("flags", 0).f32("temp", temp);
    return *this;
  }

  // The sizes and offsets are pairs because they depend on the record width. arrayoff and propoff
  // count from the start of this header, and proplen is the size of one element record.
  struct Group {
    int32_t type, nele;
    LS fixlen;
    int32_t narray;
    LS proplen;
    int32_t numnode;
    LS arrayoff, propoff;
  };
  ModelBuilder& group(const Group& g) {
    // This prefix goes into the label of every later record of the group, so group() has to come
    // before the factor, array and element calls.
    group_ = "group " + std::to_string(++groups_) + " ";
    f_.record(group_ + "header");
    s16("type", g.type).u16("nele", g.nele).s16("fixlen", pick(g.fixlen));
    s16("narray", g.narray).s16("proplen", pick(g.proplen)).u16("numnode", g.numnode);
    return u16("arrayoff", pick(g.arrayoff)).u16("propoff", pick(g.propoff));
  }

  // The structural factor record; npar is the group control card, padded with zeros.
  ModelBuilder& elfactor(Vec4 xgrav, Vec4 ygrav, Vec4 zgrav, Vec4 therm, Vec4 press,
                         std::vector<int32_t> npar, int16_t flags = 0) {
    // The parameters follow the file order, gravity first, which need not be the order of the
    // cards in a deck.
    f_.record(group_ + "element factors");
    four("Xgrav", xgrav).four("Ygrav", ygrav).four("Zgrav", zgrav);
    four("Therm", therm).four("Press", press);
    f_.i16("flags", flags);
    return control_card(npar);
  }

  ModelBuilder& telfactor(Vec4 conv, Vec4 rad, Vec4 heat, std::vector<int32_t> npar) {
    f_.record(group_ + "thermal factors");
    four("Conv", conv).four("Rad", rad).four("Heat", heat);
    // As in the structural record, flags stays 16 bits wide in a long file; only the control card
    // changes size.
    f_.i16("flags", 0);
    return control_card(npar);
  }

  ModelBuilder& array(const std::string& what, int32_t nitems, int32_t nbytes) {
    // Writes the header alone, 8 or 4 bytes. The headers of a group stand together, so add them
    // all before the contents of the first array.
    f_.record(group_ + "array header " + what);
    return u16("nitems", nitems).s16("nbytes", nbytes);
  }

  // A record made only of reals, the same in both widths.
  ModelBuilder& reals(const std::string& what,
                      std::initializer_list<std::pair<const char*, float>> fields) {
    // The names serve as labels and the values are written in list order, so the list must follow
    // the record's layout.
    f_.record(group_ + what);
    for (const auto& [name, v] : fields) f_.f32(name, v);
    return *this;
  }

  // Material record of the 2-D solids and of the thermal and electrostatic elements.
  ModelBuilder& temp_material(const std::string& what, int16_t itc, int16_t ntc,
                              std::initializer_list<std::pair<const char*, float>> fields) {
    f_.record(group_ + what);
    // Both counters are 16 bits in either width; with the three floats passed by the decks the
    // record is 16 bytes.
    f_.i16("ITC", itc).i16("NTC", ntc);
    for (const auto& [name, v] : fields) f_.f32(name, v);
    return *this;
  }

  ModelBuilder& face_load(int16_t ltype, int16_t iface, float value, float yref) {
    f_.record(group_ + "face load");
    f_.i16("ltype", ltype).i16("iface", iface).f32("value", value).f32("yref", yref);
    return *this;
  }

  ModelBuilder& coded_entry(int16_t ncl, std::array<float, 8> stil) {
    f_.record(group_ + "coded beam entry");
    // 2 + 8 * 4 = 34 bytes, the item size of the "coded entries" array.
    f_.i16("NCL", ncl);
    for (int k = 0; k < 8; ++k) f_.f32(("STIL[" + std::to_string(k) + "]").c_str(), stil[k]);
    return *this;
  }

  ModelBuilder& laminate(int16_t offset, int16_t nlay, int16_t core) {
    f_.record(group_ + "laminate header");
    f_.i16("offset", offset).i16("nlay", nlay).i16("core", core);
    return *this;
  }
  ModelBuilder& ply(int16_t matid, float thick, float theta) {
    f_.record(group_ + "ply");
    f_.i16("matid", matid).f32("thick", thick).f32("theta", theta);
    return *this;
  }

  ModelBuilder& material_axes(int32_t nc, int32_t ni, int32_t nj) {
    // Unlike the other array contents these three integers narrow, so an item is 12 bytes long or
    // 6 short.
    f_.record(group_ + "material axes");
    return u16("nc", nc).u16("ni", ni).u16("nj", nj);
  }

  // Element property records, one builder per record layout.
  ModelBuilder& ty1(int32_t i, int32_t j, int16_t matid, float tref) {
    // 8 + 2 + 4 = 14 bytes in a long file, 4 + 2 + 4 = 10 in a short one. Here and in the other
    // element records, node numbers narrow with the width while material numbers stay at 16 bits.
    prop("truss");
    u16("i", i).u16("j", j);
    f_.i16("Matid", matid).f32("Tref", tref);
    return *this;
  }

  struct Beam {
    int32_t i, j, k;
    int16_t matid, areaid;
    std::array<int16_t, 4> ilc;
    int8_t irel, jrel;
    Vec3 idptt, jdptt;
  };
  ModelBuilder& ty2(const Beam& b) {
    // Three node numbers, six 16-bit fields, two bytes and six floats: 12 + 12 + 2 + 24 = 50 long,
    // 6 + 12 + 2 + 24 = 44 short.
    prop("beam");
    u16("i", b.i).u16("j", b.j).u16("k", b.k);
    f_.i16("Matid", b.matid).i16("Areaid", b.areaid);
    for (int n = 0; n < 4; ++n) f_.i16(("ilc[" + std::to_string(n) + "]").c_str(), b.ilc[n]);
    f_.i8("irel", b.irel).i8("jrel", b.jrel);
    return vec("idptt", b.idptt).vec("jdptt", b.jdptt);
  }

  ModelBuilder& ty3(std::array<int32_t, 4> ijkl, int16_t matid, float thick, float wang, float tref,
                    float presij) {
    prop("planar element");
    nodes({"i", "j", "k", "l"}, ijkl.data());
    f_.i16("Matid", matid).f32("Thick", thick).f32("Wang", wang).f32("Tref", tref);
    f_.f32("Presij", presij);
    return *this;
  }

  ModelBuilder& ty5(std::array<int32_t, 8> n, int16_t matid, std::array<int16_t, 4> sload,
                    int16_t iorder, float tref) {
    prop("brick");
    nodes({"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8"}, n.data());
    f_.i16("Matid", matid);
    for (int k = 0; k < 4; ++k) f_.i16(("Sload[" + std::to_string(k) + "]").c_str(), sload[k]);
    f_.i16("Iorder", iorder).f32("Tref", tref);
    return *this;
  }

  ModelBuilder& ty6(std::array<int32_t, 5> n, int16_t matid, float thick, float press, float tm,
                    float tg) {
    prop("plate");
    nodes({"i", "j", "k", "l", "o"}, n.data());
    f_.i16("Matid", matid).f32("Thick", thick).f32("Press", press).f32("TM", tm).f32("TG", tg);
    return *this;
  }

  ModelBuilder& ty7(int32_t np, std::array<int32_t, 4> ijkl, int8_t tcode, int8_t rcode, float sd,
                    float sr, float trace) {
    // np and the four nodes narrow, the two codes are single bytes: 20 + 2 + 12 = 34 long, 10 + 2
    // + 12 = 24 short.
    prop("boundary element");
    u16("np", np);
    nodes({"i", "j", "k", "l"}, ijkl.data());
    f_.i8("Tcode", tcode).i8("Rcode", rcode).f32("SD", sd).f32("SR", sr).f32("Trace", trace);
    return *this;
  }

  ModelBuilder& ty9(std::array<int32_t, 10> n, int16_t matid, std::array<int16_t, 4> sload,
                    int16_t iorder, float tref) {
    prop("tetrahedron");
    nodes({"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9", "n10"}, n.data());
    f_.i16("Matid", matid);
    for (int k = 0; k < 4; ++k) f_.i16(("Sload[" + std::to_string(k) + "]").c_str(), sload[k]);
    f_.i16("Iorder", iorder).f32("Tref", tref);
    return *this;
  }

  ModelBuilder& ty13(int32_t pri, int32_t sec, int32_t nb, int16_t nn) {
    // The fourth field, nn, is 16 bits in both widths, whereas the three before it narrow: 14
    // bytes long, 8 short.
    prop("rigid link");
    u16("pri", pri).u16("sec", sec).u16("nb", nb);
    f_.i16("nn", nn);
    return *this;
  }

  ModelBuilder& ty14(int32_t i, int32_t j, int16_t matid, float stiff, int16_t icode) {
    prop("gap element");
    u16("i", i).u16("j", j);
    f_.i16("Matid", matid).f32("Stiff", stiff).i16("Icode", icode);
    return *this;
  }

  ModelBuilder& ty15(std::array<int32_t, 4> ijkl, int32_t ncode, int32_t lamno, float angle,
                     float press, float dtcur, float tref) {
    prop("composite");
    nodes({"i", "j", "k", "l"}, ijkl.data());
    // These two narrow like the node numbers but through the signed path, so the record is 24 + 16
    // = 40 or 12 + 16 = 28 bytes.
    s16("Ncode", ncode).s16("Lamno", lamno);
    f_.f32("Angle", angle).f32("Press", press).f32("Dtcur", dtcur).f32("Tref", tref);
    return *this;
  }

  ModelBuilder& ty35(int32_t np, float temp, float trace) {
    prop("boundary");
    u16("np", np);
    f_.f32("Temp", temp).f32("Trace", trace);
    return *this;
  }

  struct Thermal {
    int16_t matid, maxis, rsint, tint;
  };
  ModelBuilder& ty38(std::array<int32_t, 10> n, Thermal t, std::array<int16_t, 5> bcface) {
    prop("tetrahedron");
    nodes({"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9", "n10"}, n.data());
    f_.i16("Matid", t.matid).i16("Maxis", t.maxis).i16("RSint", t.rsint).i16("Tint", t.tint);
    for (int k = 0; k < 5; ++k) f_.i16(("BCface[" + std::to_string(k) + "]").c_str(), bcface[k]);
    return *this;
  }

  struct Surface {
    float tconv, cconv, trad, crad, htgen;
  };
  ModelBuilder& ty39(std::array<int32_t, 8> n, Thermal t, int16_t bcface, Surface s) {
    // Differs from the 2-D record in more than its node count: Maxis, RSint and Tint are added and
    // there is no thickness. The sizes are 32 + 10 + 20 = 62 and 16 + 10 + 20 = 46.
    prop("brick");
    nodes({"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8"}, n.data());
    f_.i16("Matid", t.matid).i16("Maxis", t.maxis).i16("RSint", t.rsint).i16("Tint", t.tint);
    f_.i16("BCface", bcface);
    return surface(s);
  }

  ModelBuilder& ty40(std::array<int32_t, 4> ijkl, int16_t matid, int16_t bcface, Surface s,
                     float thick) {
    // The thickness comes after the five surface values: 16 + 4 + 20 + 4 = 44 bytes, or 36 in a
    // short file.
    prop("2-D element");
    nodes({"i", "j", "k", "l"}, ijkl.data());
    f_.i16("Matid", matid).i16("BCface", bcface);
    surface(s);
    f_.f32("Thick", thick);
    return *this;
  }

  // The load section.
  ModelBuilder& load_case(int32_t offset, int32_t number, Vec4 elm) {
    // offset is the index of the case's first force record and number is how many it has. Both
    // come from the caller: for two forces in case 1 and one in case 2 the pairs are (0, 2) and
    // (2, 1).
    f_.record("load case " + std::to_string(++cases_));
    u16("offset", offset).u16("number", number);
    four("elm", elm);
    return s16("flags", 0);
  }

  ModelBuilder& force(int32_t node, Vec3 fvec, Vec3 mvec) {
    // The running number only labels the record; which case a force belongs to follows from its
    // position alone.
    f_.record("force/moment " + std::to_string(++forces_) + " (node " + std::to_string(node) + ")");
    u16("node", node);
    return vec("fvec", fvec).vec("mvec", mvec);
  }

  ModelBuilder& centrifugal(int32_t lcase, int32_t axis, float rpm, Vec3 ptt) {
    f_.record("centrifugal record");
    // len covers the whole record, itself included: four integers and four floats, 16 + 16 = 32 or
    // 8 + 16 = 24.
    s16("len", wide_ ? 32 : 24).s16("id", 1).s16("lcase", lcase).s16("axis", axis);
    f_.f32("rpm", rpm);
    return vec("ptt", ptt);
  }

  struct Modal {
    int32_t ifpr, ifss, niter, nfo, nsf, north;
    float rtol, cofq, shift;
  };
  ModelBuilder& modal(const Modal& m) {
    f_.record("modal record");
    // Eight integers and three floats, len included: 32 + 12 = 44 or 16 + 12 = 28.
    s16("len", wide_ ? 44 : 28).s16("id", 2).s16("IFPR", m.ifpr).s16("IFSS", m.ifss);
    s16("NITER", m.niter).s16("NFO", m.nfo).s16("NSF", m.nsf).s16("NORTH", m.north);
    f_.f32("RTOL", m.rtol).f32("COFQ", m.cofq).f32("SHIFT", m.shift);
    return *this;
  }

  ModelBuilder& closing() {
    // Written as 32-bit integers in both widths, so these eight bytes do not narrow in a short
    // file.
    f_.record("closing record").i32("len", 0).i32("id", 0);
    return *this;
  }

 private:
  int32_t pick(LS v) const { return v.pick(wide_); }
  // Integers that a short file narrows to 16 bits, signed or unsigned.
  ModelBuilder& s16(const char* name, int32_t v) {
    // The last argument selects a signed field; u16 passes true for an unsigned one, which lets a
    // 16-bit count reach 65535 instead of 32767.
    put_count(f_, wide_, name, v, false);
    return *this;
  }
  ModelBuilder& u16(const char* name, int32_t v) {
    put_count(f_, wide_, name, v, true);
    return *this;
  }
  ModelBuilder& four(const std::string& name, const Vec4& v) {
    for (int k = 0; k < 4; ++k) f_.f32((name + "[" + std::to_string(k) + "]").c_str(), v[k]);
    return *this;
  }
  ModelBuilder& vec(const std::string& name, const Vec3& v) {
    f_.f32((name + ".x").c_str(), v[0]).f32((name + ".y").c_str(), v[1]);
    f_.f32((name + ".z").c_str(), v[2]);
    return *this;
  }
  ModelBuilder& surface(const Surface& s) {
    f_.f32("Tconv", s.tconv).f32("Cconv", s.cconv).f32("Trad", s.trad).f32("Crad", s.crad);
    f_.f32("HTgen", s.htgen);
    return *this;
  }
  ModelBuilder& control_card(std::vector<int32_t> npar) {
    // Works on its own copy. Missing entries become 0 and entries past the 18th are dropped, so
    // the record is always 72 or 36 bytes.
    npar.resize(18, 0);
    for (int k = 0; k < 18; ++k) s16(("npar[" + std::to_string(k) + "]").c_str(), npar[k]);
    return *this;
  }
  void nodes(std::initializer_list<const char*> names, const int32_t* n) {
    // Reads one value per name, so n must point to at least as many values as there are names.
    for (const char* name : names) u16(name, *n++);
  }
  // The element number runs on through the whole model and is not reset by group(): in a deck with
  // two beams followed by trusses, the first truss is labelled "group 2 truss 3".
  void prop(const char* kind) { f_.record(group_ + kind + " " + std::to_string(++props_)); }

  // Set once by the constructor, so all the records of one file share a width.
  bool wide_;
  ExpectedFile f_;
  std::string group_;
  int groups_ = 0, props_ = 0, cases_ = 0, forces_ = 0;
};

// Fixed-column card text: each item right-justified in its width.
class Card {
 public:
  Card& f(int width, const std::string& text) {
    // A text of exactly the width gets no padding, and a longer one is kept whole and shifts the
    // columns after it. f(5, "12") adds three spaces and "12". The check also keeps the unsigned
    // subtraction from wrapping.
    if (static_cast<int>(text.size()) < width) s_ += std::string(width - text.size(), ' ');
    s_ += text;
    return *this;
  }
  Card& i(int width, long v) { return f(width, std::to_string(v)); }
  // Skips columns by padding an empty text to the full width.
  Card& blank(int width) { return f(width, ""); }
  std::string line() const { return s_ + "\n"; }

 private:
  std::string s_;
};

// Comma-separated card text, as a free-format deck writes it.
inline std::string free_card(std::initializer_list<std::string> items) {
  std::string s;
  // An empty item after the first value keeps its comma: {"1", "", "3"} gives "1,,3" and a
  // newline.
  for (const std::string& item : items) s += (s.empty() ? "" : ",") + item;
  return s + "\n";
}

}  // namespace zemb::test::e2e
