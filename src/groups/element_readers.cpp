// The group phase's table of readers, one row per family of cards that the element type table
// names.
#include "groups/element_readers.h"

#include <array>
#include <cstddef>

#include "groups/element_cards.h"
#include "materials/group_materials.h"

namespace zemb {

namespace {

// Element card readers that do not use the free pool beyond their batch.
template <void (*Read)(Run&, int32_t)>
void from_pool_start(Run& run, int32_t nele, uint16_t) {
  // The third argument is dropped because Read has no parameter for it; the wrapper only gives
  // such a reader the three-argument form that a table row stores.
  Read(run, nele);
}

// Rows stand in the order of the Readers enumerators, since lookup is by position. Families may
// share functions: composite and sandwich read the same element cards but differ in their material
// functions. A null element reader does not mean an empty row, as kStiffness still has a materials
// reader.
constexpr ElementReaders kReaders[] = {
    {Readers::kNone},
    {Readers::kTruss, from_pool_start<truss_cards>, {truss_materials, truss_arrays}},
    {Readers::kBeam, from_pool_start<beam_cards>, {beam_materials, beam_arrays}},
    {Readers::kMembrane, membrane_cards, {planar_materials, planar_arrays}},
    {Readers::kBrick, from_pool_start<brick_cards>, {solid_materials, solid_arrays}},
    {Readers::kPlate, from_pool_start<plate_cards>, {plate_materials, plate_arrays}},
    {Readers::kBoundary, from_pool_start<boundary_cards>, {boundary_materials}},
    {Readers::kTetra, from_pool_start<tetra_cards>, {solid_materials, solid_arrays}},
    {Readers::kStiffness, nullptr, {stiffness_materials}},  // read past
    {Readers::kPipe, from_pool_start<pipe_cards>, {pipe_materials}},
    {Readers::kRigid, rigid_records, {rigid_materials}},
    {Readers::kGap, gap_cards, {gap_materials, gap_arrays}},
    {Readers::kComposite,
     from_pool_start<composite_cards>,
     {composite_materials, composite_arrays}},
    {Readers::kSandwich, from_pool_start<composite_cards>, {sandwich_materials, sandwich_arrays}},
    {Readers::kThermalBoundary, from_pool_start<thermal_boundary_cards>, {boundary_materials}},
    {Readers::kThermalTetra,
     from_pool_start<thermal_tetra_cards>,
     {thermal_tetra_materials, thermal_tetra_arrays}},
    {Readers::kThermalBrick,
     from_pool_start<thermal_brick_cards>,
     {thermal_brick_materials, thermal_brick_arrays}},
    {Readers::kThermalPlanar,
     from_pool_start<thermal_planar_cards>,
     {thermal_planar_materials, thermal_planar_arrays}},
};

constexpr bool one_row_per_family() {
  // A family added to the enumeration without a row here stops the build.
  if (std::size(kReaders) != static_cast<size_t>(Readers::kCount)) return false;
  // The count alone would miss swapped rows: with kTruss and kBeam exchanged, place 1 would hold
  // kBeam, whose value is 2.
  for (size_t k = 0; k < std::size(kReaders); ++k)
    if (static_cast<size_t>(kReaders[k].readers) != k) return false;
  return true;
}
static_assert(one_row_per_family(), "readers_of() takes the row at the family's place");

}  // namespace

const ElementReaders& readers_of(const ElementType& type) {
  // There is no range check at run time, so type.readers must be below kCount. The reference is to
  // a static row and stays valid throughout the run.
  return kReaders[static_cast<size_t>(type.readers)];
}

}  // namespace zemb
