// One group's material phase per element type: what its cards leave in the working pool, the
// readers of those cards (material_cards.cpp) and the writers of the arrays made from them
// (material_records.cpp), with the small helpers both sides and the phase itself share. The
// group phase hands the phase the reader and the writer of its group's type.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "pool/pool.h"
#include "zemb.h"

namespace zemb {

struct Run;

// What one group's cards leave behind while they are read.
struct MatCards {
  Run& run;
  uint16_t nmat;
  uint32_t n1;                // pool byte offset past the kept values or the link table
  PoolTable<float> awt{};     // per-material weights, angles, stiffnesses (pool start)
  PoolTable<int16_t> intc{};  // per-material temperature row counts (byte n1)
  PoolTable<float> amat{};    // every other value, in card order (byte n2)
  uint32_t jm = 0;            // next free index in amat
  uint32_t jwt = 0;           // next free index in awt
  uint16_t ntemp = 0;         // item count of the variable-length table
  uint16_t maxlam = 0;        // largest ply count of a laminate
  uint32_t nrgel = 0;         // rigid links of the group
  float elfac[5][4] = {};
};

// A count given by a card through its low 16 bits: counts are never negative.
inline uint16_t card_count(int32_t v) {
  return static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu);
}

inline uint32_t npar_count(const Run& run, int k) {
  return static_cast<uint32_t>(run.elfr.npar[k]);
}

// Offsets come as 16-bit values; the pool is smaller than 64 KB, so they are unsigned.
inline uint32_t pool_offset(int16_t v) {
  return static_cast<uint16_t>(v);
}

// A table that may hold fewer than nothing when its offset lies at or past the pool's end: it
// then holds nothing, and the first store into it is the capacity fault.
template <class T>
inline PoolTable<T> capacity_table(Run& run, uint32_t offset, int64_t capacity) {
  const uint32_t pool = static_cast<uint32_t>(std::max(run.memsize, int32_t{0}));
  return pool_table<T>(run, std::min(offset, pool),
                       static_cast<uint64_t>(std::max<int64_t>(capacity, 0)));
}

// Writes one record as it is and counts its bytes.
inline void emit(Run& run, const void* rec, size_t size) {
  wout(run, rec, size);
  run.mhdr.lchoff += static_cast<int32_t>(size);
}

// The cards of each family of types (material numbers on the cards are not kept: materials go
// by their position in the group).
void truss_materials(MatCards& m);
void beam_materials(MatCards& m);
void planar_materials(MatCards& m);  // membranes and 2-D solids
void solid_materials(MatCards& m);   // bricks and tetrahedra
void plate_materials(MatCards& m);
void boundary_materials(MatCards& m);   // one factor card, structural or thermal
void stiffness_materials(MatCards& m);  // the stiffness matrices, read past
void pipe_materials(MatCards& m);
void rigid_materials(MatCards& m);  // the rigid elements' own cards
void gap_materials(MatCards& m);
void composite_materials(MatCards& m);
void sandwich_materials(MatCards& m);
void thermal_tetra_materials(MatCards& m);  // each with its electrostatic twin
void thermal_brick_materials(MatCards& m);
void thermal_planar_materials(MatCards& m);

// The arrays' contents of each family, from the values in amat in card order.
void truss_arrays(const MatCards& m);
void beam_arrays(const MatCards& m);
void planar_arrays(const MatCards& m);
void solid_arrays(const MatCards& m);
void plate_arrays(const MatCards& m);
void gap_arrays(const MatCards& m);
void composite_arrays(const MatCards& m);
void sandwich_arrays(const MatCards& m);
void thermal_tetra_arrays(const MatCards& m);
void thermal_brick_arrays(const MatCards& m);
void thermal_planar_arrays(const MatCards& m);

}  // namespace zemb
