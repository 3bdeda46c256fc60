// The record layouts as zembdump reads them. Each record's fields come from the translator's
// record description (model/records.def), in a generic lambda that serves its long and its short
// variant alike, so the listing and the JSON use exactly the names of the declarations.
#include "layouts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "elements/element_types.h"
#include "model/records.h"

namespace zembdump {

using namespace zemb;

namespace {

// A real as JSON: the double nearest to the float's shortest decimal form, so that 0.1f reads
// 0.1 and not 0.100000001490116; NaN and infinities (garbage) become null.
Json real(float v) {
  // JSON has no notation for NaN or infinity, so these are sorted out before any conversion.
  if (!std::isfinite(v)) return nullptr;
  char buf[32];
  // The argument must stay a float: the shortest form of the same value as a double would have
  // many more digits. to_chars writes no terminator, and strtod needs one, hence the next line.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  *res.ptr = 0;
  return std::strtod(buf, nullptr);
}

// Collects the fields of one record. Scalars come by value; arrays are copied out of the record's
// bytes, because a packed member cannot be bound to a reference.
struct Fields {
  const uint8_t* base;
  Json obj = Json::object();

  template <class T>
  requires std::is_integral_v<T>
  void add(const char* name, T v) { obj[name] = static_cast<int64_t>(v); }
  void add(const char* name, float v) { obj[name] = real(v); }
  void add(const char* name, fpoint3st p) {
    obj[name] = Json{{"x", real(p.x)}, {"y", real(p.y)}, {"z", real(p.z)}};
  }
  template <class A>
  void array(const char* name, size_t offset) {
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

// Every record's fields, in the order and with the names of the record description; one generic
// lambda, fields_NAME, serves a record's long and short variant alike.
#define ZEMB_FIELDS_OF(name) constexpr auto fields_##name = [](Fields& f, const auto& r) {
#define TWIN(name, fn, long_bytes, short_bytes) ZEMB_FIELDS_OF(name)
#define ONE(name, bytes) ZEMB_FIELDS_OF(name)
#define FIELD(name, long_type, short_type, meaning) f.add(#name, r.name);
#define ARRAY(name, count, long_type, short_type, meaning)            \
  f.template array<decltype(std::remove_cvref_t<decltype(r)>::name)>( \
      #name, offsetof(std::remove_cvref_t<decltype(r)>, name));
#define END() \
  }           \
  ;
#include "model/records.def"
#undef ZEMB_FIELDS_OF

// Records that are no element have no cell.
constexpr auto no_cell = [](const auto&, ElementCorners*) {};

template <class R, const auto& Describe, const auto& Cell>
Json decode(const uint8_t* bytes, int64_t, ElementCorners* cell) {
  R r;
  std::memcpy(&r, bytes, sizeof r);
  Fields f{bytes};
  Describe(f, r);
  Cell(r, cell);
  return std::move(f.obj);
}

template <class R, const auto& Cell>
ElementCorners corners(const uint8_t* bytes) {
  R r;
  std::memcpy(&r, bytes, sizeof r);
  ElementCorners cell;
  Cell(r, &cell);
  return cell;
}

template <class L, class S, const auto& Describe, const auto& Cell = no_cell>
constexpr Layout pair(const char* long_name, const char* short_name) {
  return {long_name,
          short_name,
          sizeof(L),
          sizeof(S),
          decode<L, Describe, Cell>,
          decode<S, Describe, Cell>,
          corners<L, Cell>,
          corners<S, Cell>};
}

template <class R, const auto& Describe>
constexpr Layout one(const char* name) {
  return {name,
          name,
          sizeof(R),
          sizeof(R),
          decode<R, Describe, no_cell>,
          decode<R, Describe, no_cell>,
          corners<R, no_cell>,
          corners<R, no_cell>};
}

// Does nothing when the caller passed no cell. Records without a material number of their own pass
// 0 as matid.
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

// A laminate: its head, then as many plies (filler plies included) as its item size holds.
Json laminate(const uint8_t* bytes, int64_t size, ElementCorners*) {
  Json item = decode<TY15_LAMH, fields_TY15_LAMH, no_cell>(bytes, sizeof(TY15_LAMH), nullptr);
  Json plies = Json::array();
  for (int64_t at = sizeof(TY15_LAMH); at + int64_t{sizeof(TY15_LAMREC)} <= size;
       at += sizeof(TY15_LAMREC)) {
    plies.push_back(
        decode<TY15_LAMREC, fields_TY15_LAMREC, no_cell>(bytes + at, sizeof(TY15_LAMREC), nullptr));
  }
  item["plies"] = std::move(plies);
  return item;
}

// ---- the cells of the element records --------------------------------------------------------

constexpr auto line_cell = [](const auto& r, ElementCorners* c) {
  set_cell(c, Shape::kLine, {r.i, r.j}, r.Matid);
};
constexpr auto face_cell = [](const auto& r, ElementCorners* c) {
  set_cell(c, Shape::kFace, {r.i, r.j, r.k, r.l}, r.Matid);
};
constexpr auto hexa_cell = [](const auto& r, ElementCorners* c) {
  set_cell(c, Shape::kHexa, {r.n1, r.n2, r.n3, r.n4, r.n5, r.n6, r.n7, r.n8}, r.Matid);
};
constexpr auto tetra_cell = [](const auto& r, ElementCorners* c) {
  set_cell(c, Shape::kTetra, tetra_nodes(r), r.Matid);
};
constexpr auto vertex_cell = [](const auto& r, ElementCorners* c) {
  set_cell(c, Shape::kVertex, {r.np}, 0);
};
constexpr auto rigid_cell = [](const auto& r, ElementCorners* c) {
  set_cell(c, Shape::kLine, {r.pri, r.sec}, 0);
};
constexpr auto composite_cell = [](const auto& r, ElementCorners* c) {
  set_cell(c, Shape::kFace, {r.i, r.j, r.k, r.l}, 0);
};

// A twin by the name of its description, with the cell its element records make.
#define TWIN_LAYOUT(name, ...)                                                             \
  pair<LONG_##name, SHORT_##name, fields_##name __VA_OPT__(, ) __VA_ARGS__>("LONG_" #name, \
                                                                            "SHORT_" #name)

// ---- the tables -------------------------------------------------------------------------------

const Layout kTy1Mat = one<TY1_MAT, fields_TY1_MAT>("TY1_MAT");
const Layout kTy2Mat = one<TY2_MAT, fields_TY2_MAT>("TY2_MAT");
const Layout kTy2Sect = one<TY2_SECT, fields_TY2_SECT>("TY2_SECT");
const Layout kTy2Endfm = one<TY2_ENDFM, fields_TY2_ENDFM>("TY2_ENDFM");
const Layout kTy2Stil = one<TY2_STIL, fields_TY2_STIL>("TY2_STIL");
const Layout kTy3Mat = one<TY3_MAT, fields_TY3_MAT>("TY3_MAT");
const Layout kTy3Temp = one<TY3_TEMP, fields_TY3_TEMP>("TY3_TEMP");
const Layout kTy5Mat = one<TY5_MAT, fields_TY5_MAT>("TY5_MAT");
const Layout kTy5Sload = one<TY5_SLOAD, fields_TY5_SLOAD>("TY5_SLOAD");
const Layout kTy6Mat = one<TY6_MAT, fields_TY6_MAT>("TY6_MAT");
const Layout kTy14Mat = one<TY14_MAT, fields_TY14_MAT>("TY14_MAT");
const Layout kTy15Mat = one<TY15_MAT, fields_TY15_MAT>("TY15_MAT");
const Layout kTy16Mat = one<TY16_MAT, fields_TY16_MAT>("TY16_MAT");
const Layout kLaminate = {
    "TY15_LAMH+TY15_LAMREC", "TY15_LAMH+TY15_LAMREC", 0, 0, laminate, laminate};
const Layout kTy38Mat = one<TY38_MAT, fields_TY38_MAT>("TY38_MAT");
const Layout kTy38Temp = one<TY38_TEMP, fields_TY38_TEMP>("TY38_TEMP");
const Layout kTy40Temp = one<TY40_TEMP, fields_TY40_TEMP>("TY40_TEMP");
const Layout kTy38Mcol = one<TY38_MCOL, fields_TY38_MCOL>("TY38_MCOL");
const Layout kTy38Maxis = TWIN_LAYOUT(TY38_MAXIS);
const Layout kTy39Maxis = pair<LONG_TY39_MAXIS, SHORT_TY39_MAXIS, fields_TY38_MAXIS>(
    "LONG_TY39_MAXIS", "SHORT_TY39_MAXIS");

const Layout kTy1 = TWIN_LAYOUT(TY1_PROP, line_cell);
const Layout kTy2 = TWIN_LAYOUT(TY2_PROP, line_cell);
const Layout kTy3 = TWIN_LAYOUT(TY3_PROP, face_cell);
const Layout kTy5 = TWIN_LAYOUT(TY5_PROP, hexa_cell);
const Layout kTy6 = TWIN_LAYOUT(TY6_PROP, face_cell);
const Layout kTy7 = TWIN_LAYOUT(TY7_PROP, vertex_cell);
const Layout kTy9 = TWIN_LAYOUT(TY9_PROP, tetra_cell);
const Layout kTy13 = TWIN_LAYOUT(TY13_PROP, rigid_cell);
const Layout kTy14 = TWIN_LAYOUT(TY14_PROP, line_cell);
const Layout kTy15 = TWIN_LAYOUT(TY15_PROP, composite_cell);
const Layout kTy35 = TWIN_LAYOUT(TY35_PROP, vertex_cell);
const Layout kTy38 = TWIN_LAYOUT(TY38_PROP, tetra_cell);
const Layout kTy39 = TWIN_LAYOUT(TY39_PROP, hexa_cell);
const Layout kTy40 = TWIN_LAYOUT(TY40_PROP, face_cell);

// How each type's element records and arrays read; the rest of what zembdump knows of a type
// comes from the translator's own element type table. Type 8 writes no block at all.
struct Decoding {
  // Links a type code to layouts by pointer. The layouts are namespace-scope constants, so the
  // pointers stay valid for the whole run and several types can share one layout.
  int code;
  const Layout* prop;  // nullptr: the type writes no element records
  std::vector<const Layout*> arrays;
};

// Types with equal records share their layouts: 4 reads like 3, 45 like 35, and 48 to 50 like 38
// to 40. Type 16 has the element record of 15 but its own material array. Types 10 and 12 have a
// block without element records.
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
    types.push_back({d.code, t->display_family(), t->thermal(), t->narray, t->proplen_long(),
                     t->proplen_short(), t->numnode, d.prop, d.arrays});
  }
  return types;
}

}  // namespace

bool Layout::fits(bool long_records, int64_t nbytes) const {
  // A laminate fits if whole plies follow the head, and none at all is accepted too. Head plus
  // three plies leaves remainder 0; one byte more leaves 1 and is refused. The lower bound is
  // needed as well, because a size exactly one ply below the head would also leave remainder 0.
  if (long_size == 0) {
    return nbytes >= int64_t{sizeof(TY15_LAMH)} &&
           (nbytes - int64_t{sizeof(TY15_LAMH)}) % int64_t{sizeof(TY15_LAMREC)} == 0;
  }
  // Every other item must match the record size exactly; a longer item is refused just like a
  // shorter one.
  return nbytes == size(long_records);
}

const ElementType* element_type(int64_t code) {
  // Built on the first call and never changed afterwards, so the pointers returned stay valid
  // until the program ends.
  static const std::vector<ElementType> kTypes = element_types();
  for (const ElementType& t : kTypes) {
    // The code is compared in 64 bits, so a large damaged value cannot be cut down to a valid
    // code: 4294967297 does not match type 1.
    if (t.code == code) return &t;
  }
  return nullptr;
}

const Layout kMainHeader = TWIN_LAYOUT(MAIN_HDR);
const Layout kSpecialNode = TWIN_LAYOUT(SPECIAL_NODE);
const Layout kNode = one<FNODE, fields_FNODE>("FNODE");
const Layout kGroupHeader = TWIN_LAYOUT(FGROUP_HDR);
const Layout kElFactor = TWIN_LAYOUT(ELFACTOR);
const Layout kTelFactor = TWIN_LAYOUT(TELFACTOR);
const Layout kArrayHeader = TWIN_LAYOUT(FARRAY_HDR);
const Layout kLoadCase = TWIN_LAYOUT(FLCASE);
const Layout kForce = TWIN_LAYOUT(LCFM);
const Layout kCentrif = TWIN_LAYOUT(AUX_CENTRIF);
const Layout kMode = TWIN_LAYOUT(AUX_MODE);
const Layout kClosing = one<AUX_END, fields_AUX_END>("AUX_END");

#undef TWIN_LAYOUT

}  // namespace zembdump
