// The element type table itself, one row per type code, by ascending code. In a header so
// that the element readers take their facts from it at compile time (groups/element_batch.h);
// the phases look rows up through element_types.h. Each thermal code shares its records, cards and
// arrays with its electrostatic twin (35 and 45, 38 and 48, 39 and 49, 40 and 50); the membrane
// shares them with the 2-D solid, and the thin composite its element cards with the sandwich.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "elements/element_types.h"
#include "model/records.h"

namespace zemb::element_table {

// Builds the table of element facts at compile time: helpers describe array headers, constants
// give the factor orders, rows that several types share are named constants, and twin() copies
// such a row under another code. In the group phase a row decides the sizes and offsets in the
// group header, the pool layout and the choice of card readers. There narray and the slots of
// arrays are used separately: propoff adds one array header per narray, and the contents known so
// far from the slots. A change to a named row also reaches its twins.
inline constexpr ArrayHeader per_material(int16_t bytes) {
  return {Count::kMaterials, bytes, bytes};
}
inline constexpr ArrayHeader counted(Count count, int16_t bytes) {
  return {count, bytes, bytes};
}
// The one array here whose items differ in size between long and short files, hence two sizes;
// npar[4] counts the items.
inline constexpr ArrayHeader kAxes{Count::kNpar4, sizeof(LONG_TY38_MAXIS),
                                   sizeof(SHORT_TY38_MAXIS)};
// The zero size is what laminate() tests. It also means that npar[3] laminates add nothing to the
// array bytes summed from the control card, since their plies are not known by then.
inline constexpr ArrayHeader kLaminates{Count::kNpar3, 0, 0};

// In these maps the index is the factor in the record and the value is the card row that feeds it.
// Here row 3 feeds Therm, and Press is fed by no row.
inline constexpr std::array<int8_t, 5> kGravityAndHeat{0, 1, 2, 3, -1};
// Press comes from row 0, Therm from row 1 and the gravity factors from rows 2 to 4. Read the
// other way round, as row to factor, the same numbers would give a different order.
inline constexpr std::array<int8_t, 5> kLoadCases{2, 3, 4, 1, 0};
inline constexpr std::array<int8_t, 5> kThermalFactors{0, 1, 2, -1, -1};
// Feeds just the first factor, which is Conv in a thermal record.
inline constexpr std::array<int8_t, 5> kFirstRow{0, -1, -1, -1, -1};

inline constexpr ElementType kThermalTetra{
    .code = 38,
    .names = {"3-D Thermal tetrahedron"},
    .factor = Factor::kThermal,
    .narray = 4,
    .record = kLayoutOf<LONG_TY38_PROP>,
    .numnode = 10,
    .arrays = {per_material(sizeof(TY38_MAT)), counted(Count::kFromCards, sizeof(TY38_TEMP)), kAxes,
               counted(Count::kNpar9, sizeof(TY38_MCOL))},
    .pool = PoolUse::kRowCounts,
    .kept = 3,
    .factors = kThermalFactors,
    .facts = {.shape = Shape::kTetra,
              .corners = 4,
              .held = 10,
              .checked = 4,
              .matid_at = offsetof(LONG_TY38_PROP, Matid),
              .node_line = 2,
              .node_value = 0,
              .matid_value = 3},
    .material = {.density = 2, .mass = 3},
    .readers = Readers::kThermalTetra,
};

// Uses the tetrahedron's material, temperature and axis items but has no fourth array, so narray
// is 3. There are no mid-side nodes: all eight held nodes are corners and are checked.
inline constexpr ElementType kThermalBrick{
    .code = 39,
    .names = {"3-D Thermal brick"},
    .factor = Factor::kThermal,
    .narray = 3,
    .record = kLayoutOf<LONG_TY39_PROP>,
    .numnode = 8,
    .arrays = {per_material(sizeof(TY38_MAT)), counted(Count::kFromCards, sizeof(TY38_TEMP)),
               kAxes},
    .pool = PoolUse::kRowCounts,
    .kept = 3,
    .factors = kThermalFactors,
    .facts = {.shape = Shape::kBrick,
              .corners = 8,
              .held = 8,
              .checked = 8,
              .matid_at = offsetof(LONG_TY39_PROP, Matid),
              .node_line = 2,
              .node_value = 0,
              .matid_value = 3},
    .material = {.density = 2, .mass = 3},
    .readers = Readers::kThermalBrick,
};

inline constexpr ElementType kThermalPlanar{
    .code = 40,
    .names = {"2-D axisymmetric - thermal", "2-D planar - thermal"},
    .family = "2-D thermal",
    .factor = Factor::kThermal,
    .narray = 2,
    .record = kLayoutOf<LONG_TY40_PROP>,
    .numnode = 4,
    .arrays = {per_material(sizeof(TY38_MAT)), counted(Count::kFromCards, sizeof(TY40_TEMP))},
    .pool = PoolUse::kRowCounts,
    .kept = 3,
    .factors = kThermalFactors,
    .facts = {.shape = Shape::kArea,
              .corners = 4,
              .held = 4,
              .checked = 3,
              .matid_at = offsetof(LONG_TY40_PROP, Matid),
              .thick_at = offsetof(LONG_TY40_PROP, Thick),
              .matid_value = 5,
              .thick_value = 13},
    .material = {.density = 2, .mass = 3},
    .readers = Readers::kThermalPlanar,
};

// Without arrays or a material number, the row leaves narray at 0, matid_at at -1 and the pool at
// kValues, so n1 and n2 are both 0.
inline constexpr ElementType kThermalBoundary{
    .code = 35,
    .names = {"Thermal boundary"},
    .factor = Factor::kThermal,
    .record = kLayoutOf<LONG_TY35_PROP>,
    .numnode = 1,
    .factors = kFirstRow,
    .facts = {.shape = Shape::kBoundary, .corners = 1, .held = 1, .joined = 1, .node_value = 0},
    .readers = Readers::kThermalBoundary,
};

// Therm comes from row 0 and Press from row 1, the reverse of kLoadCases, so that map cannot be
// used here. With kept = 2, 5 materials put the row counts at word 10 and the other values at word
// 2 + 10 + 1 = 13.
inline constexpr ElementType kMembrane{
    .code = 3,
    .names = {"3-D Membrane"},
    .narray = 2,
    .record = kLayoutOf<LONG_TY3_PROP>,
    .numnode = 4,
    .arrays = {per_material(sizeof(TY3_MAT)), counted(Count::kFromCards, sizeof(TY3_TEMP))},
    .pool = PoolUse::kRowCounts,
    .kept = 2,
    .variant_flags = true,
    .factors = {2, 3, 4, 0, 1},
    .facts = {.shape = Shape::kArea,
              .corners = 4,
              .held = 4,
              .checked = 3,
              .matid_at = offsetof(LONG_TY3_PROP, Matid),
              .thick_at = offsetof(LONG_TY3_PROP, Thick),
              .matid_value = 5,
              .thick_value = 10},
    .material = {.density = 2, .mass = 3},
    .readers = Readers::kMembrane,
};

// The tetrahedron of code 9 takes its arrays and material facts from this row, so a change to
// either applies to both types. Its facts are its own, as its ten nodes move the material number
// from value 10 to value 12.
inline constexpr ElementType kBrick{
    .code = 5,
    .names = {"3-D Brick"},
    .narray = 2,
    .record = kLayoutOf<LONG_TY5_PROP>,
    .numnode = 8,
    .arrays = {per_material(sizeof(TY5_MAT)), counted(Count::kFromCards, sizeof(TY5_SLOAD))},
    .factors = kLoadCases,
    .facts = {.shape = Shape::kBrick,
              .corners = 8,
              .held = 8,
              .checked = 8,
              .matid_at = offsetof(LONG_TY5_PROP, Matid),
              .matid_value = 10},
    .material = {.modulus = 1, .poisson = 2, .density = 3},
    .readers = Readers::kBrick,
};

// No position is given for a material number or thickness, in the record or on the card, so both
// keep their -1. Code 16 starts from this row.
inline constexpr ElementType kComposite{
    .code = 15,
    .names = {"Type 15 thin composite element"},
    .narray = 2,
    .record = kLayoutOf<LONG_TY15_PROP>,
    .numnode = 4,
    .arrays = {per_material(sizeof(TY15_MAT)), kLaminates},
    .factors = kLoadCases,
    .facts = {.shape = Shape::kArea, .corners = 4, .held = 4, .checked = 3},
    .readers = Readers::kComposite,
};

// A copy of a row under another code, display name and family.
inline constexpr ElementType twin(ElementType row, int32_t code, std::array<const char*, 3> names,
                                  const char* family = nullptr) {
  row.code = code;
  row.names = names;
  // Set even when null: a copy of a row with a family would otherwise keep the old one, and
  // display_family() falls back to names[0] only on null.
  row.family = family;
  return row;
}

// Codes must rise strictly, as the lookup is a binary search; gaps such as 11 are fine. Fields
// that a row leaves out take the defaults of ElementType. A code above 50 also needs a larger
// kTypeCodes in the group phase, which counts groups only up to that code.
inline constexpr ElementType kElementTypes[] = {
    {
        .code = 1,
        .names = {"3-D Truss"},
        .narray = 1,
        .record = kLayoutOf<LONG_TY1_PROP>,
        .numnode = 2,
        .arrays = {per_material(sizeof(TY1_MAT))},
        .factors = kGravityAndHeat,
        .facts = {.shape = Shape::kLine,
                  .corners = 2,
                  .held = 2,
                  .checked = 2,
                  .matid_at = offsetof(LONG_TY1_PROP, Matid),
                  .matid_value = 3},
        .material = {.modulus = 1, .area = 4, .density = 5, .mass = 3},
        .readers = Readers::kTruss,
    },
    {
        .code = 2,
        .names = {"3-D Beam"},
        .narray = 4,
        .record = kLayoutOf<LONG_TY2_PROP>,
        .numnode = 2,
        .arrays = {per_material(sizeof(TY2_MAT)), counted(Count::kNpar2, sizeof(TY2_SECT)),
                   counted(Count::kNpar3, sizeof(TY2_ENDFM)),
                   counted(Count::kNpar5, sizeof(TY2_STIL))},
        .nmat_entry = 4,
        .factors = {0, 1, 2, -1, -1},
        .facts = {.shape = Shape::kLine,
                  .corners = 2,
                  .held = 2,
                  .named = 3,  // k orients the beam
                  .checked = 2,
                  .matid_at = offsetof(LONG_TY2_PROP, Matid),
                  .matid_value = 4},
        .material = {.modulus = 1, .density = 4, .mass = 3},
        .readers = Readers::kBeam,
    },
    kMembrane,
    twin(kMembrane, 4,
         {"2-D axisymmetric - elasticity", "2-D plane-strain - elasticity",
          "2-D plane-stress - elasticity"},
         "2-D elasticity"),
    kBrick,
    {
        .code = 6,
        .names = {"3-D Plate/Shell"},
        .narray = 1,
        .record = kLayoutOf<LONG_TY6_PROP>,
        .numnode = 5,
        .arrays = {per_material(sizeof(TY6_MAT))},
        .factors = kLoadCases,
        .facts = {.shape = Shape::kArea,
                  .corners = 4,
                  .held = 4,
                  .named = 5,  // o orients the plate
                  .checked = 3,
                  .matid_at = offsetof(LONG_TY6_PROP, Matid),
                  .thick_at = offsetof(LONG_TY6_PROP, Thick),
                  .matid_value = 6,
                  .thick_value = 8},
        .material = {.density = 2, .mass = 3},
        .readers = Readers::kPlate,
    },
    {
        .code = 7,
        .names = {"3-D boundary"},
        .record = kLayoutOf<LONG_TY7_PROP>,
        .numnode = 5,
        .factors = {-1, -1, -1, -1, 0},
        .facts = {.shape = Shape::kBoundary,
                  .corners = 1,
                  .held = 1,
                  .named = 5,  // i, j, k, l give the direction
                  .joined = 5,
                  .node_value = 0},
        .readers = Readers::kBoundary,
    },
    // Counted and named, but its groups write no block.
    {.code = 8, .names = {"3-D 21-node brick"}, .narray = 1, .numnode = 8},
    {
        .code = 9,
        .names = {"3-D Tetra"},
        .narray = 2,
        .record = kLayoutOf<LONG_TY9_PROP>,
        .numnode = 10,
        .arrays = kBrick.arrays,
        .factors = kLoadCases,
        .facts = {.shape = Shape::kTetra,
                  .corners = 4,
                  .held = 10,
                  .checked = 4,
                  .matid_at = offsetof(LONG_TY9_PROP, Matid),
                  .matid_value = 12},
        .material = kBrick.material,
        .readers = Readers::kTetra,
    },
    {.code = 10, .names = {"3-D Stiffness matrix"}, .readers = Readers::kStiffness},
    {
        .code = 12,
        .names = {"3-D Pipe"},
        .nmat_entry = 4,
        .factors = {0, 1, 2, 3, 4},
        .readers = Readers::kPipe,
    },
    {
        .code = 13,
        .names = {"3-D Rigid element"},
        .record = kLayoutOf<LONG_TY13_PROP>,
        .numnode = 2,
        .pool = PoolUse::kRigid,
        .readers = Readers::kRigid,
    },
    {
        .code = 14,
        .names = {"3-D Gap element"},
        .narray = 1,
        .record = kLayoutOf<LONG_TY14_PROP>,
        .numnode = 2,
        .arrays = {per_material(sizeof(TY14_MAT))},
        .pool = PoolUse::kKept,
        .kept = 1,
        .factors = kGravityAndHeat,
        .facts = {.shape = Shape::kLine,
                  .corners = 2,
                  .held = 2,
                  .joined = 2,
                  .checked = 2,
                  .matid_at = offsetof(LONG_TY14_PROP, Matid),
                  .matid_value = 3},
        .readers = Readers::kGap,
    },
    kComposite,
    [] {
      ElementType row = twin(kComposite, 16, {"Type 16 Thick sandwich composite element"});
      // Only slot 0 changes; the laminates in slot 1, narray and the element record stay those of
      // the thin composite.
      row.arrays[0] = per_material(sizeof(TY16_MAT));
      row.readers = Readers::kSandwich;
      return row;
    }(),
    kThermalBoundary,
    kThermalTetra,
    kThermalBrick,
    kThermalPlanar,
    twin(kThermalBoundary, 45, {"Voltage boundary"}),
    twin(kThermalTetra, 48, {"3-D Electrostat tetrahedron"}),
    twin(kThermalBrick, 49, {"3-D Electrostat brick"}),
    twin(kThermalPlanar, 50, {"2-D axisymmetric - electrostat", "2-D planar - electrostat"},
         "2-D electrostat"),
};

}  // namespace zemb::element_table
