// What zembdump knows of each record: its name, its size in either width, how its fields read,
// and for element records which nodes make the element's cell.
#pragma once

#include <cstdint>
#include <vector>

#include "zembdump.h"

namespace zembdump {

// Corners of one element as its record gives them, before they become a VTK cell.
enum class Shape { kNone, kVertex, kLine, kFace, kTetra, kHexa };

struct ElementCorners {
  Shape shape = Shape::kNone;
  std::vector<int64_t> nodes;  // 1-based node numbers as in the record
  int64_t matid = 0;
};

using DecodeFn = Json (*)(const uint8_t* bytes, int64_t size, ElementCorners* cell);
// The element's corners alone, without the fields (the mesh needs nothing else).
using CornersFn = ElementCorners (*)(const uint8_t* bytes);

// A record with a long and a short variant (the two names and sizes equal when it has one).
struct Layout {
  const char* long_name;
  const char* short_name;
  int64_t long_size;  // 0: a laminate, whose size depends on its ply count
  int64_t short_size;
  DecodeFn long_decode;
  DecodeFn short_decode;
  CornersFn long_corners = nullptr;  // element records only
  CornersFn short_corners = nullptr;

  const char* name(bool long_records) const { return long_records ? long_name : short_name; }
  int64_t size(bool long_records) const { return long_records ? long_size : short_size; }
  DecodeFn decode(bool long_records) const { return long_records ? long_decode : short_decode; }
  CornersFn corners(bool long_records) const { return long_records ? long_corners : short_corners; }
  // Whether an item of nbytes can be read with this layout.
  bool fits(bool long_records, int64_t nbytes) const;
};

struct ElementType {
  int code;
  const char* name;
  bool thermal;  // carries the thermal factor record
  int narray;
  int proplen_long;
  int proplen_short;
  int numnode;
  const Layout* prop;  // nullptr: the type writes no element records
  std::vector<const Layout*> arrays;
};

// The element types whose groups write a block; nullptr for every other code.
const ElementType* element_type(int64_t code);

extern const Layout kMainHeader, kSpecialNode, kNode, kGroupHeader, kElFactor, kTelFactor,
    kArrayHeader, kLoadCase, kForce, kCentrif, kMode, kClosing;

}  // namespace zembdump
