// The record layouts as zembdump reads them. Each record's fields are named once, in a generic
// lambda that serves its long and its short variant alike (both have the same fields in the same
// order), so the listing and the JSON use exactly the names of the declarations in records.h.
#include "layouts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "groups/element_types.h"
#include "model/records.h"

namespace zembdump {

using namespace zemb;

namespace {

// A real as JSON: the double nearest to the float's shortest decimal form, so that 0.1f reads
// 0.1 and not 0.100000001490116; NaN and infinities (garbage) become null.
Json real(float v) {
  if (!std::isfinite(v)) return nullptr;
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  *res.ptr = 0;
  return std::strtod(buf, nullptr);
}

// Collects the fields of one record. Scalars come by value; arrays are copied out of the record's
// bytes, because a packed member cannot be bound to a reference.
// Quiet, it collects nothing: only the element's corners are wanted.
struct Fields {
  const uint8_t* base;
  bool quiet = false;
  Json obj = Json::object();

  template <class T>
  requires std::is_integral_v<T>
  void add(const char* name, T v) {
    if (!quiet) obj[name] = static_cast<int64_t>(v);
  }
  void add(const char* name, float v) {
    if (!quiet) obj[name] = real(v);
  }
  void add(const char* name, fpoint3st p) {
    if (!quiet) obj[name] = Json{{"x", real(p.x)}, {"y", real(p.y)}, {"z", real(p.z)}};
  }
  template <class A>
  void array(const char* name, size_t offset) {
    if (quiet) return;
    using E = std::remove_extent_t<A>;
    Json items = Json::array();
    for (size_t k = 0; k < std::extent_v<A>; ++k) {
      E e;
      std::memcpy(&e, base + offset + k * sizeof(E), sizeof e);
      if constexpr (std::is_integral_v<E>) {
        items.push_back(static_cast<int64_t>(e));
      } else {
        items.push_back(real(e));
      }
    }
    obj[name] = std::move(items);
  }
};

#define F(name) f.add(#name, r.name)
#define A(name)                                                       \
  f.template array<decltype(std::remove_cvref_t<decltype(r)>::name)>( \
      #name, offsetof(std::remove_cvref_t<decltype(r)>, name))

template <class R, const auto& Describe>
Json decode(const uint8_t* bytes, int64_t, ElementCorners* cell) {
  R r;
  std::memcpy(&r, bytes, sizeof r);
  Fields f{bytes};
  Describe(f, r, cell);
  return std::move(f.obj);
}

template <class R, const auto& Describe>
ElementCorners corners(const uint8_t* bytes) {
  R r;
  std::memcpy(&r, bytes, sizeof r);
  Fields f{bytes, true};
  ElementCorners cell;
  Describe(f, r, &cell);
  return cell;
}

template <class L, class S, const auto& Describe>
constexpr Layout pair(const char* long_name, const char* short_name) {
  return {long_name,
          short_name,
          sizeof(L),
          sizeof(S),
          decode<L, Describe>,
          decode<S, Describe>,
          corners<L, Describe>,
          corners<S, Describe>};
}

template <class R, const auto& Describe>
constexpr Layout one(const char* name) {
  return {name,
          name,
          sizeof(R),
          sizeof(R),
          decode<R, Describe>,
          decode<R, Describe>,
          corners<R, Describe>,
          corners<R, Describe>};
}

void set_cell(ElementCorners* cell, Shape shape, std::vector<int64_t> nodes, int64_t matid) {
  if (cell) *cell = {shape, std::move(nodes), matid};
}

// A tetrahedron is a 10-node one when all six mid-side node fields name a node (in the order
// of VTK's quadratic tetrahedron, as zembdeck writes them: edges 1-2, 2-3, 1-3, 1-4, 2-4, 3-4),
// and a 4-node one otherwise.
template <class R>
std::vector<int64_t> tetra_nodes(const R& r) {
  std::vector<int64_t> nodes{r.n1, r.n2, r.n3, r.n4};
  const int64_t mid[] = {r.n5, r.n6, r.n7, r.n8, r.n9, r.n10};
  if (std::all_of(std::begin(mid), std::end(mid), [](int64_t n) { return n != 0; })) {
    nodes.insert(nodes.end(), std::begin(mid), std::end(mid));
  }
  return nodes;
}

// ---- file frame and nodes ---------------------------------------------------------------------

constexpr auto main_header = [](Fields& f, const auto& r, ElementCorners*) {
  F(len), F(version), F(ghlen), F(txtlen), F(nsnodes), F(nnodes), F(ngroups), F(nlcase);
  F(nfmlc), F(flaux), F(dview), F(nfreq), F(flags), F(ndyn), F(nad), F(keqb), F(nrsc);
  F(grav), F(xref), F(bcmask), F(idmax), F(lchoff), F(runid), F(ll);
};
constexpr auto special_node = [](Fields& f, const auto& r, ElementCorners*) {
  F(node), F(dx), F(dy), F(dz), F(rx), F(ry), F(rz);
};
constexpr auto node = [](Fields& f, const auto& r, ElementCorners*) {
  F(ptt), F(bc), F(flags), F(temp);
};
constexpr auto group_header = [](Fields& f, const auto& r, ElementCorners*) {
  F(type), F(nele), F(fixlen), F(narray), F(proplen), F(numnode), F(arrayoff), F(propoff);
};
constexpr auto elfactor = [](Fields& f, const auto& r, ElementCorners*) {
  A(Xgrav), A(Ygrav), A(Zgrav), A(Therm), A(Press), F(flags), A(npar);
};
constexpr auto telfactor = [](Fields& f, const auto& r, ElementCorners*) {
  A(Conv), A(Rad), A(Heat), F(flags), A(npar);
};
constexpr auto array_header = [](Fields& f, const auto& r, ElementCorners*) {
  F(nitems), F(nbytes);
};

// ---- array contents ---------------------------------------------------------------------------

constexpr auto ty1_mat = [](Fields& f, const auto& r, ElementCorners*) {
  F(E), F(Alpha), F(Wden), F(Area);
};
constexpr auto ty2_mat = [](Fields& f, const auto& r, ElementCorners*) {
  F(E), F(GN), F(Wden), F(Alpha1), F(Alpha2), F(Alpha3), F(Tref);
};
constexpr auto ty2_sect = [](Fields& f, const auto& r, ElementCorners*) {
  F(A1), F(S2), F(S3), F(T1), F(I2), F(I3), F(Z2), F(Z3);
};
constexpr auto ty2_endfm = [](Fields& f, const auto& r, ElementCorners*) {
  F(fiptt), F(miptt), F(fjptt), F(mjptt);
};
constexpr auto ty2_stil = [](Fields& f, const auto& r, ElementCorners*) { F(NCL), A(STIL); };
constexpr auto ty3_mat = [](Fields& f, const auto& r, ElementCorners*) {
  F(ITC), F(NTC), F(Wden), F(Wang);
};
constexpr auto ty3_temp = [](Fields& f, const auto& r, ElementCorners*) {
  F(temp), F(En), F(Es), F(Et), F(Muns), F(Munt), F(Must), F(Gns), F(Alphan), F(Alphas);
  F(Alphat);
};
constexpr auto ty5_mat = [](Fields& f, const auto& r, ElementCorners*) {
  F(EE), F(Mu), F(Wden), F(Alpha), F(Gn);
};
constexpr auto ty5_sload = [](Fields& f, const auto& r, ElementCorners*) {
  F(ltype), F(iface), F(value), F(yref);
};
constexpr auto ty6_mat = [](Fields& f, const auto& r, ElementCorners*) {
  F(Ctwm), F(Wden), F(Alpha1), F(Alpha2), F(C11), F(C12), F(C1s), F(C22), F(C2s), F(G);
};
constexpr auto ty14_mat = [](Fields& f, const auto& r, ElementCorners*) { F(Stiff); };
constexpr auto ty15_mat = [](Fields& f, const auto& r, ElementCorners*) { A(C), A(Alpha); };
constexpr auto ty38_mat = [](Fields& f, const auto& r, ElementCorners*) {
  F(ITC), F(NTC), F(Wden), F(Sboltz), F(ATconv);
};
constexpr auto ty38_temp = [](Fields& f, const auto& r, ElementCorners*) {
  F(temp), F(Ei), F(Ej), F(Ek), F(Cp);
};
constexpr auto ty40_temp = [](Fields& f, const auto& r, ElementCorners*) {
  F(temp), F(En), F(Es), F(Et), F(Cp);
};
constexpr auto ty38_mcol = [](Fields& f, const auto& r, ElementCorners*) {
  F(Tconv), F(Cconv), F(Trad), F(Crad), F(Hgen), F(dum);
};
constexpr auto maxis = [](Fields& f, const auto& r, ElementCorners*) { F(nc), F(ni), F(nj); };
constexpr auto lam_head = [](Fields& f, const auto& r, ElementCorners*) {
  F(offset), F(nlay), F(core);
};
constexpr auto lam_ply = [](Fields& f, const auto& r, ElementCorners*) {
  F(matid), F(thick), F(theta);
};

// A laminate: its head, then as many plies (filler plies included) as its item size holds.
Json laminate(const uint8_t* bytes, int64_t size, ElementCorners*) {
  Json item = decode<TY15_LAMH, lam_head>(bytes, sizeof(TY15_LAMH), nullptr);
  Json plies = Json::array();
  for (int64_t at = sizeof(TY15_LAMH); at + int64_t{sizeof(TY15_LAMREC)} <= size;
       at += sizeof(TY15_LAMREC)) {
    plies.push_back(decode<TY15_LAMREC, lam_ply>(bytes + at, sizeof(TY15_LAMREC), nullptr));
  }
  item["plies"] = std::move(plies);
  return item;
}

// ---- element property records -----------------------------------------------------------------

constexpr auto ty1 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(i), F(j), F(Matid), F(Tref);
  set_cell(c, Shape::kLine, {r.i, r.j}, r.Matid);
};
constexpr auto ty2 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(i), F(j), F(k), F(Matid), F(Areaid), A(ilc), F(irel), F(jrel), F(idptt), F(jdptt);
  set_cell(c, Shape::kLine, {r.i, r.j}, r.Matid);
};
constexpr auto ty3 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(i), F(j), F(k), F(l), F(Matid), F(Thick), F(Wang), F(Tref), F(Presij);
  set_cell(c, Shape::kFace, {r.i, r.j, r.k, r.l}, r.Matid);
};
constexpr auto ty5 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(n1), F(n2), F(n3), F(n4), F(n5), F(n6), F(n7), F(n8), F(Matid), A(Sload), F(Iorder);
  F(Tref);
  set_cell(c, Shape::kHexa, {r.n1, r.n2, r.n3, r.n4, r.n5, r.n6, r.n7, r.n8}, r.Matid);
};
constexpr auto ty6 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(i), F(j), F(k), F(l), F(o), F(Matid), F(Thick), F(Press), F(TM), F(TG);
  set_cell(c, Shape::kFace, {r.i, r.j, r.k, r.l}, r.Matid);
};
constexpr auto ty7 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(np), F(i), F(j), F(k), F(l), F(Tcode), F(Rcode), F(SD), F(SR), F(Trace);
  set_cell(c, Shape::kVertex, {r.np}, 0);
};
constexpr auto ty9 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(n1), F(n2), F(n3), F(n4), F(n5), F(n6), F(n7), F(n8), F(n9), F(n10), F(Matid), A(Sload);
  F(Iorder), F(Tref);
  set_cell(c, Shape::kTetra, tetra_nodes(r), r.Matid);
};
constexpr auto ty13 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(pri), F(sec), F(nb), F(nn);
  set_cell(c, Shape::kLine, {r.pri, r.sec}, 0);
};
constexpr auto ty14 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(i), F(j), F(Matid), F(Stiff), F(Icode);
  set_cell(c, Shape::kLine, {r.i, r.j}, r.Matid);
};
constexpr auto ty15 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(i), F(j), F(k), F(l), F(Ncode), F(Lamno), F(Angle), F(Press), F(Dtcur), F(Tref);
  set_cell(c, Shape::kFace, {r.i, r.j, r.k, r.l}, 0);
};
constexpr auto ty35 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(np), F(Temp), F(Trace);
  set_cell(c, Shape::kVertex, {r.np}, 0);
};
constexpr auto ty38 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(n1), F(n2), F(n3), F(n4), F(n5), F(n6), F(n7), F(n8), F(n9), F(n10), F(Matid), F(Maxis);
  F(RSint), F(Tint), A(BCface);
  set_cell(c, Shape::kTetra, tetra_nodes(r), r.Matid);
};
constexpr auto ty39 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(n1), F(n2), F(n3), F(n4), F(n5), F(n6), F(n7), F(n8), F(Matid), F(Maxis), F(RSint);
  F(Tint), F(BCface), F(Tconv), F(Cconv), F(Trad), F(Crad), F(HTgen);
  set_cell(c, Shape::kHexa, {r.n1, r.n2, r.n3, r.n4, r.n5, r.n6, r.n7, r.n8}, r.Matid);
};
constexpr auto ty40 = [](Fields& f, const auto& r, ElementCorners* c) {
  F(i), F(j), F(k), F(l), F(Matid), F(BCface), F(Tconv), F(Cconv), F(Trad), F(Crad), F(HTgen);
  F(Thick);
  set_cell(c, Shape::kFace, {r.i, r.j, r.k, r.l}, r.Matid);
};

// ---- load section -----------------------------------------------------------------------------

constexpr auto load_case = [](Fields& f, const auto& r, ElementCorners*) {
  F(offset), F(number), A(elm), F(flags);
};
constexpr auto force = [](Fields& f, const auto& r, ElementCorners*) { F(node), F(fvec), F(mvec); };
constexpr auto centrif = [](Fields& f, const auto& r, ElementCorners*) {
  F(len), F(id), F(lcase), F(axis), F(rpm), F(ptt);
};
constexpr auto mode = [](Fields& f, const auto& r, ElementCorners*) {
  F(len), F(id), F(IFPR), F(IFSS), F(NITER), F(NFO), F(NSF), F(NORTH), F(RTOL), F(COFQ);
  F(SHIFT);
};

constexpr auto closing = [](Fields& f, const auto& r, ElementCorners*) { F(len), F(id); };

#undef F
#undef A

// ---- the tables -------------------------------------------------------------------------------

const Layout kTy1Mat = one<TY1_MAT, ty1_mat>("TY1_MAT");
const Layout kTy2Mat = one<TY2_MAT, ty2_mat>("TY2_MAT");
const Layout kTy2Sect = one<TY2_SECT, ty2_sect>("TY2_SECT");
const Layout kTy2Endfm = one<TY2_ENDFM, ty2_endfm>("TY2_ENDFM");
const Layout kTy2Stil = one<TY2_STIL, ty2_stil>("TY2_STIL");
const Layout kTy3Mat = one<TY3_MAT, ty3_mat>("TY3_MAT");
const Layout kTy3Temp = one<TY3_TEMP, ty3_temp>("TY3_TEMP");
const Layout kTy5Mat = one<TY5_MAT, ty5_mat>("TY5_MAT");
const Layout kTy5Sload = one<TY5_SLOAD, ty5_sload>("TY5_SLOAD");
const Layout kTy6Mat = one<TY6_MAT, ty6_mat>("TY6_MAT");
const Layout kTy14Mat = one<TY14_MAT, ty14_mat>("TY14_MAT");
const Layout kTy15Mat = one<TY15_MAT, ty15_mat>("TY15_MAT");
const Layout kTy16Mat = one<TY16_MAT, ty15_mat>("TY16_MAT");
const Layout kLaminate = {
    "TY15_LAMH+TY15_LAMREC", "TY15_LAMH+TY15_LAMREC", 0, 0, laminate, laminate};
const Layout kTy38Mat = one<TY38_MAT, ty38_mat>("TY38_MAT");
const Layout kTy38Temp = one<TY38_TEMP, ty38_temp>("TY38_TEMP");
const Layout kTy40Temp = one<TY40_TEMP, ty40_temp>("TY40_TEMP");
const Layout kTy38Mcol = one<TY38_MCOL, ty38_mcol>("TY38_MCOL");
const Layout kTy38Maxis =
    pair<LONG_TY38_MAXIS, SHORT_TY38_MAXIS, maxis>("LONG_TY38_MAXIS", "SHORT_TY38_MAXIS");
const Layout kTy39Maxis =
    pair<LONG_TY39_MAXIS, SHORT_TY39_MAXIS, maxis>("LONG_TY39_MAXIS", "SHORT_TY39_MAXIS");

const Layout kTy1 = pair<LONG_TY1_PROP, SHORT_TY1_PROP, ty1>("LONG_TY1_PROP", "SHORT_TY1_PROP");
const Layout kTy2 = pair<LONG_TY2_PROP, SHORT_TY2_PROP, ty2>("LONG_TY2_PROP", "SHORT_TY2_PROP");
const Layout kTy3 = pair<LONG_TY3_PROP, SHORT_TY3_PROP, ty3>("LONG_TY3_PROP", "SHORT_TY3_PROP");
const Layout kTy5 = pair<LONG_TY5_PROP, SHORT_TY5_PROP, ty5>("LONG_TY5_PROP", "SHORT_TY5_PROP");
const Layout kTy6 = pair<LONG_TY6_PROP, SHORT_TY6_PROP, ty6>("LONG_TY6_PROP", "SHORT_TY6_PROP");
const Layout kTy7 = pair<LONG_TY7_PROP, SHORT_TY7_PROP, ty7>("LONG_TY7_PROP", "SHORT_TY7_PROP");
const Layout kTy9 = pair<LONG_TY9_PROP, SHORT_TY9_PROP, ty9>("LONG_TY9_PROP", "SHORT_TY9_PROP");
const Layout kTy13 =
    pair<LONG_TY13_PROP, SHORT_TY13_PROP, ty13>("LONG_TY13_PROP", "SHORT_TY13_PROP");
const Layout kTy14 =
    pair<LONG_TY14_PROP, SHORT_TY14_PROP, ty14>("LONG_TY14_PROP", "SHORT_TY14_PROP");
const Layout kTy15 =
    pair<LONG_TY15_PROP, SHORT_TY15_PROP, ty15>("LONG_TY15_PROP", "SHORT_TY15_PROP");
const Layout kTy35 =
    pair<LONG_TY35_PROP, SHORT_TY35_PROP, ty35>("LONG_TY35_PROP", "SHORT_TY35_PROP");
const Layout kTy38 =
    pair<LONG_TY38_PROP, SHORT_TY38_PROP, ty38>("LONG_TY38_PROP", "SHORT_TY38_PROP");
const Layout kTy39 =
    pair<LONG_TY39_PROP, SHORT_TY39_PROP, ty39>("LONG_TY39_PROP", "SHORT_TY39_PROP");
const Layout kTy40 =
    pair<LONG_TY40_PROP, SHORT_TY40_PROP, ty40>("LONG_TY40_PROP", "SHORT_TY40_PROP");

// How each type's element records and arrays read; the rest of what zembdump knows of a type
// comes from the translator's own element type table. Type 8 writes no block at all.
struct Decoding {
  int code;
  const Layout* prop;  // nullptr: the type writes no element records
  std::vector<const Layout*> arrays;
};

const Decoding kDecodings[] = {
    {1, &kTy1, {&kTy1Mat}},
    {2, &kTy2, {&kTy2Mat, &kTy2Sect, &kTy2Endfm, &kTy2Stil}},
    {3, &kTy3, {&kTy3Mat, &kTy3Temp}},
    {4, &kTy3, {&kTy3Mat, &kTy3Temp}},
    {5, &kTy5, {&kTy5Mat, &kTy5Sload}},
    {6, &kTy6, {&kTy6Mat}},
    {7, &kTy7, {}},
    {9, &kTy9, {&kTy5Mat, &kTy5Sload}},
    {10, nullptr, {}},
    {12, nullptr, {}},
    {13, &kTy13, {}},
    {14, &kTy14, {&kTy14Mat}},
    {15, &kTy15, {&kTy15Mat, &kLaminate}},
    {16, &kTy15, {&kTy16Mat, &kLaminate}},
    {35, &kTy35, {}},
    {38, &kTy38, {&kTy38Mat, &kTy38Temp, &kTy38Maxis, &kTy38Mcol}},
    {39, &kTy39, {&kTy38Mat, &kTy38Temp, &kTy39Maxis}},
    {40, &kTy40, {&kTy38Mat, &kTy40Temp}},
    {45, &kTy35, {}},
    {48, &kTy38, {&kTy38Mat, &kTy38Temp, &kTy38Maxis, &kTy38Mcol}},
    {49, &kTy39, {&kTy38Mat, &kTy38Temp, &kTy39Maxis}},
    {50, &kTy40, {&kTy38Mat, &kTy40Temp}},
};

std::vector<ElementType> element_types() {
  std::vector<ElementType> types;
  for (const Decoding& d : kDecodings) {
    const zemb::ElementType* t = zemb::element_type(d.code);
    if (!t) continue;
    types.push_back({d.code, t->display_family(), t->thermal(), t->narray, t->proplen_long,
                     t->proplen_short, t->numnode, d.prop, d.arrays});
  }
  return types;
}

}  // namespace

bool Layout::fits(bool long_records, int64_t nbytes) const {
  if (long_size == 0) {
    return nbytes >= int64_t{sizeof(TY15_LAMH)} &&
           (nbytes - int64_t{sizeof(TY15_LAMH)}) % int64_t{sizeof(TY15_LAMREC)} == 0;
  }
  return nbytes == size(long_records);
}

const ElementType* element_type(int64_t code) {
  static const std::vector<ElementType> kTypes = element_types();
  for (const ElementType& t : kTypes) {
    if (t.code == code) return &t;
  }
  return nullptr;
}

const Layout kMainHeader =
    pair<LONG_MAIN_HDR, SHORT_MAIN_HDR, main_header>("LONG_MAIN_HDR", "SHORT_MAIN_HDR");
const Layout kSpecialNode = pair<LONG_SPECIAL_NODE, SHORT_SPECIAL_NODE, special_node>(
    "LONG_SPECIAL_NODE", "SHORT_SPECIAL_NODE");
const Layout kNode = one<FNODE, node>("FNODE");
const Layout kGroupHeader =
    pair<LONG_FGROUP_HDR, SHORT_FGROUP_HDR, group_header>("LONG_FGROUP_HDR", "SHORT_FGROUP_HDR");
const Layout kElFactor =
    pair<LONG_ELFACTOR, SHORT_ELFACTOR, elfactor>("LONG_ELFACTOR", "SHORT_ELFACTOR");
const Layout kTelFactor =
    pair<LONG_TELFACTOR, SHORT_TELFACTOR, telfactor>("LONG_TELFACTOR", "SHORT_TELFACTOR");
const Layout kArrayHeader =
    pair<LONG_FARRAY_HDR, SHORT_FARRAY_HDR, array_header>("LONG_FARRAY_HDR", "SHORT_FARRAY_HDR");
const Layout kLoadCase = pair<LONG_FLCASE, SHORT_FLCASE, load_case>("LONG_FLCASE", "SHORT_FLCASE");
const Layout kForce = pair<LONG_LCFM, SHORT_LCFM, force>("LONG_LCFM", "SHORT_LCFM");
const Layout kCentrif =
    pair<LONG_AUX_CENTRIF, SHORT_AUX_CENTRIF, centrif>("LONG_AUX_CENTRIF", "SHORT_AUX_CENTRIF");
const Layout kMode = pair<LONG_AUX_MODE, SHORT_AUX_MODE, mode>("LONG_AUX_MODE", "SHORT_AUX_MODE");
const Layout kClosing = one<AUX_END, closing>("AUX_END");

}  // namespace zembdump
