// The material phase: one group's cards (material_cards.cpp) into the working pool, then the
// group header, the element factor record, the array headers and the arrays' contents
// (material_records.cpp).
#include "materials/domaters.h"

#include <cstdint>
#include <cstring>

#include "check/check.h"
#include "elements/element_types.h"
#include "materials/group_materials.h"
#include "materials/pool_layout.h"
#include "zemb.h"

namespace zemb {

namespace {

// The model file counts one record per rigid link, not per rigid element.
void write_group_header(Run& run, uint32_t nrgel) {
  LONG_FGROUP_HDR h = run.ghdr;
  if (h.type == 13) h.nele = static_cast<int32_t>(nrgel);
  run.mhdr.lchoff += write_record(run, h, ghdr_long2short);
}

// The factor records are packed and may sit anywhere: copied as bytes.
void set4(void* to, const float* from) {
  std::memcpy(to, from, 4 * sizeof(float));
}

}  // namespace

void domat(Run& run, const MaterialReaders& readers, int16_t nmat, int16_t n1, int16_t n2) {
  group_started(run, static_cast<uint16_t>(nmat));
  const ElementType* type = element_type(run.ghdr.type);
  if (!type || !readers.read_cards) return;
  const uint16_t materials = static_cast<uint16_t>(nmat);
  MatCards m{run, materials, pool_offset(n1)};
  if (type->kept > 0)
    m.awt = kept_values_table(run, uint64_t{materials} * static_cast<uint64_t>(type->kept));
  if (type->pool == PoolUse::kRowCounts)
    m.intc = pool_table<int16_t>(run, pool_offset(n1), materials);
  if (type->pool == PoolUse::kValues || type->pool == PoolUse::kRowCounts)
    m.amat = capacity_table<float>(run, pool_offset(n2),
                                   (int64_t{run.memsize} - pool_offset(n2)) / 4 - 1);

  readers.read_cards(m);

  write_group_header(run, m.nrgel);
  doelfac(run, m.elfac);
  doarr(run, nmat, m.ntemp);
  // The arrays' contents, from the values the material cards left in the pool: in amat in card
  // order, the per-material row counts in intc, the per-material values in awt.
  if (readers.write_arrays) readers.write_arrays(m);
}

void doelfac(Run& run, const float elfac[5][4]) {
  LONG_ELFACTOR& e = run.elfr;
  LONG_TELFACTOR& t = run.telf;
  const ElementType* type = element_type(run.ghdr.type);
  const ElementType none;
  const std::array<int8_t, 5>& from = (type ? *type : none).factors;
  e.flags = type && type->variant_flags ? static_cast<int16_t>(card_count(run.elfr.npar[4])) : 0;
  t.flags = 0;
  const float zero[4] = {};
  auto row = [&](int k) -> const float* { return from[k] < 0 ? zero : elfac[from[k]]; };
  if (!type || !type->thermal()) {
    set4(e.Xgrav, row(0));
    set4(e.Ygrav, row(1));
    set4(e.Zgrav, row(2));
    set4(e.Therm, row(3));
    set4(e.Press, row(4));
    run.mhdr.lchoff += write_record(run, e, elf_long2short);
    return;
  }
  set4(t.Conv, row(0));
  set4(t.Rad, row(1));
  set4(t.Heat, row(2));
  run.mhdr.lchoff += write_record(run, t, telf_long2short);
}

void do1arr(Run& run, int16_t nitems, int16_t nbytes) {
  if (run.out_long) {
    const LONG_FARRAY_HDR h{nitems, nbytes};
    emit(run, &h, sizeof h);
  } else {
    const SHORT_FARRAY_HDR h{static_cast<uint16_t>(nitems), nbytes};
    emit(run, &h, sizeof h);
  }
}

void doarr(Run& run, int16_t nmat, uint16_t ntemp) {
  const ElementType* type = element_type(run.ghdr.type);
  if (!type) return;
  const auto laminate = static_cast<int16_t>(laminate_size(ntemp));
  for (const ArrayHeader& a : type->arrays) {
    // The array header gives a laminate's size in 16 bits; a laminate too long for that
    // would make the header lie about the bytes that follow.
    if (a.count != Count::kNone && a.laminate() && laminate_size(ntemp) > INT16_MAX) too_big(run);
  }
  for (const ArrayHeader& a : type->arrays) {
    if (a.count == Count::kNone) continue;
    const int16_t nitems = a.count == Count::kMaterials ? nmat
                           : a.count == Count::kFromCards
                               ? static_cast<int16_t>(ntemp)
                               : static_cast<int16_t>(card_count(run.elfr.npar[a.npar_entry()]));
    do1arr(run, nitems, a.laminate() ? laminate : a.bytes(run.out_long != 0));
  }
}

}  // namespace zemb
