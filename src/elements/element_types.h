// The element types: one row per type code, with the facts of a type that the group, material
// and element card phases and the check need to know. A phase looks its group's row up instead
// of switching on the code, so a type's facts stand together in one place. What reads a type's
// cards is the group phase's to call (groups/element_readers.h): a row names only which
// readers its cards take.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/records.h"

namespace zemb {

// The element factor record a type's groups carry after their header.
enum class Factor : uint8_t {
  kStructural,  // LONG_ELFACTOR / SHORT_ELFACTOR
  kThermal,     // LONG_TELFACTOR / SHORT_TELFACTOR
};

// How the material phase lays the group's tables out in the working pool, which fixes the pool
// offsets n1 and n2 that the group phase hands it.
enum class PoolUse : uint8_t {
  kValues,     // every value from the pool start; n1 = n2 = 0
  kKept,       // values kept per material from the start, the element batch after them at n1
  kRowCounts,  // kept values, then their row counts at n1, then every other value at n2
  kRigid,      // the link table (one word per element) from the start, the node list at n1
};

// What an array header counts: the material sets, a table whose length only the material
// cards tell, or an entry of the control card (low 16 bits), by its index.
enum class Count : int8_t {
  kNone = -3,
  kMaterials = -2,
  kFromCards = -1,
  kNpar2 = 2,
  kNpar3 = 3,
  kNpar4 = 4,
  kNpar5 = 5,
  kNpar9 = 9,
};

// One array of the group block: what its header counts and how large each item is.
struct ArrayHeader {
  Count count = Count::kNone;
  int16_t bytes_long = 0;  // 0: a laminate, 6 bytes of head and 10 a ply
  int16_t bytes_short = 0;

  bool laminate() const { return bytes_long == 0; }
  // The control card entry that counts the items, or -1.
  int npar_entry() const { return count >= Count::kNpar2 ? static_cast<int>(count) : -1; }
  int16_t bytes(bool out_long) const { return out_long ? bytes_long : bytes_short; }
};

// The figure an element's corner nodes make, as the model check measures it.
enum class Shape : uint8_t {
  kNone,      // nothing to measure (pipes, stiffness matrices, composites' laminates aside)
  kLine,      // two end nodes: a length
  kArea,      // a quadrilateral, or a triangle that repeats its third node: an area
  kBrick,     // eight corners: a volume, oriented
  kTetra,     // four corners: a volume, oriented
  kBoundary,  // one node it acts on
};

// Where an element's facts stand, in its long property record (its node fields are 32-bit
// and open the record) and on its card (the line of a card of several lines, from 0, and the
// value on that line, from 0).
struct ElementFacts {
  Shape shape = Shape::kNone;
  int8_t corners = 0;    // node fields that make the shape
  int8_t held = 0;       // node fields whose nodes the element holds: the corners, then
                         // mid-side nodes (0 where there is none)
  int8_t named = 0;      // node fields in all, where nodes that only orient the element
                         // follow the held ones (0 where there is none)
  int8_t joined = 0;     // gaps and boundary elements: node fields that the element joins
                         // (coincident nodes joined so are no crack)
  int8_t checked = 0;    // node fields, from the first, that must each name a node of the
                         // deck when the element cards are read (a triangle repeats its third
                         // corner as its fourth; nodes that may be 0 come later)
  int8_t matid_at = -1;  // byte offset of the 16-bit material number; -1: none
  int8_t thick_at = -1;  // byte offset of the float thickness; -1: none
  int8_t node_line = 0, node_value = 1;
  int8_t matid_line = 0, matid_value = -1;
  int8_t thick_value = -1;  // on the line of the material number
};

// Which readers a type's cards take, in the group phase's table of readers: the element card
// reader, the reader of the cards before them and the writer of the group's arrays. Twins of a
// type (the electrostatic types of the thermal ones, the 2-D solid of the membrane) share it.
enum class Readers : uint8_t {
  kNone,  // no cards are read and the group writes no block
  kTruss,
  kBeam,
  kMembrane,  // membranes and 2-D solids
  kBrick,
  kPlate,
  kBoundary,
  kTetra,
  kStiffness,
  kPipe,
  kRigid,
  kGap,
  kComposite,
  kSandwich,
  kThermalBoundary,
  kThermalTetra,
  kThermalBrick,
  kThermalPlanar,
  kCount
};

struct ElementType {
  int32_t code = 0;
  // The display name; for types with variants one per variant, chosen by npar[4].
  std::array<const char*, 3> names = {};
  const char* family = nullptr;  // the type as a whole where its variant is not known
  Factor factor = Factor::kStructural;
  int8_t narray = 0;
  RecordLayout record = {};  // the element record; empty: the type has none
  int8_t numnode = 0;
  // In block order. The sizes of those counted by the control card or by the material sets
  // are known before the material cards are read.
  std::array<ArrayHeader, 4> arrays = {};
  int8_t nmat_entry = 2;  // the npar entry that gives the number of material sets
  PoolUse pool = PoolUse::kValues;
  int8_t kept = 0;             // floats kept per material at the pool start (weights, ...)
  bool variant_flags = false;  // the factor record's flags carry npar[4]
  // The factor card row that feeds each factor of the record (Xgrav, Ygrav, Zgrav, Therm,
  // Press; thermal: Conv, Rad, Heat), -1 for none.
  std::array<int8_t, 5> factors = {-1, -1, -1, -1, -1};
  ElementFacts facts = {};
  // Which values of a material card (its first card, where a material takes several) the
  // check looks at, by the card's stored items from 0 (the material number is item 0); -1
  // where the card has none. Cards of temperature rows carry their moduli on the rows.
  struct MaterialFacts {
    int8_t modulus = -1, poisson = -1, area = -1;
    int8_t density = -1, mass = -1;  // the weight density and the mass density
  } material = {};
  Readers readers = Readers::kNone;

  // Bytes of one element record in either width, 0 where the type has none.
  constexpr int8_t proplen_long() const { return static_cast<int8_t>(record.long_size); }
  constexpr int8_t proplen_short() const { return static_cast<int8_t>(record.short_size); }

  const char* display_family() const { return family ? family : names[0]; }

  bool thermal() const { return factor == Factor::kThermal; }
  // The display name for the variant npar[4], or nullptr for a variant the type does not have.
  const char* name(int32_t variant) const;
};

// The row of a type code, or nullptr for a code that is no element type.
const ElementType* element_type(int64_t code);

// Every row, by ascending code.
std::span<const ElementType> element_types();

}  // namespace zemb
