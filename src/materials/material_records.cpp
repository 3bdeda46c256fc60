// The contents of one group's arrays, the material records, from what its cards left in the
// working pool.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "materials/domaters.h"
#include "materials/group_materials.h"
#include "zemb.h"

namespace zemb {

namespace {

// Takes amat's values in the order the cards stored them.
struct Values {
  // The cursor lives beside a reference to the table: copying a Values copies the position but not
  // the data, and the table must outlive it. The emit functions take it by reference so that each
  // array starts where the previous one stopped.
  const PoolTable<float>& amat;
  uint32_t next = 0;
  float take() { return amat.get(next++); }
};

// Integer fields travel as floats: truncated toward zero, low 16 bits kept.
uint16_t truncated16(float v) {
  const double t = std::trunc(static_cast<double>(v));
  // NaN and infinities become 0, since converting them to an integer would be undefined.
  if (!std::isfinite(t)) return 0;
  // fmod keeps the sign of its first operand, so a negative remainder is lifted into 0..65535:
  // -1.7 truncates to -1 and gives 65535, which callers cast to int16_t get back as -1; 70000
  // gives 4464.
  double r = std::fmod(t, 65536.0);
  if (r < 0) r += 65536.0;
  return static_cast<uint16_t>(r);
}

// Records made of floats only: their fields in layout order from the next values.
template <class T>
void emit_floats(Run& run, Values& v, uint64_t count) {
  // Guards the copy below: the float array must have exactly the size of the record.
  static_assert(sizeof(T) % sizeof(float) == 0);
  for (uint64_t k = 0; k < count; ++k) {
    float f[sizeof(T) / sizeof(float)];
    for (float& x : f) x = v.take();
    T rec;
    std::memcpy(&rec, f, sizeof rec);
    emit(run, &rec, sizeof rec);
  }
}

// The material records of types with temperature rows: where each material's rows start.
template <class MAT>
void emit_row_materials(Run& run, uint16_t nmat, const PoolTable<int16_t>& intc,
                        const PoolTable<float>& awt) {
  // Running sum of the row counts before this material, from 0: counts of 3, 2 and 4 give ITC 0, 3
  // and 5. jwt walks awt separately, by two values per material for TY3_MAT and three for the
  // other types.
  uint16_t itc = 0;
  uint32_t jwt = 0;
  for (uint32_t i = 0; i < nmat; ++i) {
    MAT rec;
    rec.ITC = static_cast<int16_t>(itc);
    rec.NTC = intc.get(i);
    rec.Wden = awt.get(jwt++);
    if constexpr (std::is_same_v<MAT, TY3_MAT>) {
      rec.Wang = awt.get(jwt++);
    } else {
      rec.Sboltz = awt.get(jwt++);
      rec.ATconv = awt.get(jwt++);
    }
    // Added as unsigned, so that the sum wraps at 65536 instead of overflowing a signed type.
    itc = static_cast<uint16_t>(itc + static_cast<uint16_t>(rec.NTC));
    emit(run, &rec, sizeof rec);
  }
}

// Counts are read as unsigned, as in the ITC sum, but added in 32 bits: even 65535 materials of
// 65535 rows fit without wrapping.
uint32_t total_rows(uint16_t nmat, const PoolTable<int16_t>& intc) {
  uint32_t rows = 0;
  for (uint32_t i = 0; i < nmat; ++i) rows += static_cast<uint16_t>(intc.get(i));
  return rows;
}

void emit_coded_entries(Run& run, Values& v, uint32_t count) {
  for (uint32_t k = 0; k < count; ++k) {
    TY2_STIL rec;
    rec.NCL = static_cast<int16_t>(truncated16(v.take()));
    // They are gathered in an aligned array and copied in as bytes, because a float reference must
    // not bind to a misaligned field.
    float stil[8];  // the record's floats sit at odd offsets
    for (float& x : stil) x = v.take();
    std::memcpy(rec.STIL, stil, sizeof stil);
    emit(run, &rec, sizeof rec);
  }
}

void emit_face_loads(Run& run, Values& v, uint32_t count) {
  for (uint32_t k = 0; k < count; ++k) {
    TY5_SLOAD rec;
    rec.ltype = static_cast<int16_t>(truncated16(v.take()));
    rec.iface = static_cast<int16_t>(truncated16(v.take()));
    rec.value = v.take();
    rec.yref = v.take();
    emit(run, &rec, sizeof rec);
  }
}

// Every laminate takes maxlam plies; the ones it does not have are zero fillers.
void emit_laminates(Run& run, Values& v, uint32_t count, uint16_t maxlam) {
  for (uint32_t l = 0; l < count; ++l) {
    TY15_LAMH head;
    head.offset = static_cast<int16_t>(truncated16(v.take()));
    head.nlay = static_cast<int16_t>(truncated16(v.take()));
    head.core = static_cast<int16_t>(truncated16(v.take()));
    emit(run, &head, sizeof head);
    const uint16_t nlay = static_cast<uint16_t>(head.nlay);
    for (uint32_t p = 0; p < maxlam; ++p) {
      // A filler takes nothing from the values: with maxlam 4 and nlay 2, a laminate consumes 3 +
      // 2 * 3 = 9 values, yet four plies are written, which keeps all laminates the same length.
      TY15_LAMREC ply{};
      if (p < nlay) {
        ply.matid = static_cast<int16_t>(truncated16(v.take()));
        ply.thick = v.take();
        ply.theta = v.take();
      }
      emit(run, &ply, sizeof ply);
    }
  }
}

void emit_axes(Run& run, Values& v, uint32_t count) {
  for (uint32_t k = 0; k < count; ++k) {
    LONG_TY38_MAXIS rec;
    rec.nc = truncated16(v.take());
    rec.ni = truncated16(v.take());
    rec.nj = truncated16(v.take());
    // The record is narrowed in a short run, so lchoff grows by the size actually written, not by
    // the size of the long record.
    run.mhdr.lchoff += write_record(run, rec, maxis_long2short);
  }
}

void emit_columns(Run& run, Values& v, uint32_t count) {
  for (uint32_t k = 0; k < count; ++k) {
    TY38_MCOL rec;
    rec.Tconv = v.take();
    rec.Cconv = v.take();
    rec.Trad = v.take();
    rec.Crad = v.take();
    rec.Hgen = v.take();
    // Not read from the cards: a column consumes five values.
    rec.dum = 0.0f;
    emit(run, &rec, sizeof rec);
  }
}

}  // namespace

void truss_arrays(const MatCards& m) {
  Values v{m.amat};
  emit_floats<TY1_MAT>(m.run, v, m.nmat);
}

// All four arrays draw on one cursor, so the order of these calls must match the order in which
// the cards stored their values.
void beam_arrays(const MatCards& m) {
  Run& run = m.run;
  Values v{m.amat};
  emit_floats<TY2_MAT>(run, v, m.nmat);
  emit_floats<TY2_SECT>(run, v, npar_count(run, 2));
  emit_floats<TY2_ENDFM>(run, v, npar_count(run, 3));
  emit_coded_entries(run, v, npar_count(run, 5));
}

namespace {

// Materials with temperature rows, then the rows; the values after the rows are left.
template <class MAT, class TEMP>
Values row_arrays(const MatCards& m) {
  // The material records come from intc and awt and leave this cursor untouched, so the
  // temperature rows start at amat's first value. The cursor is returned for callers with further
  // arrays to read.
  Values v{m.amat};
  emit_row_materials<MAT>(m.run, m.nmat, m.intc, m.awt);
  emit_floats<TEMP>(m.run, v, total_rows(m.nmat, m.intc));
  return v;
}

template <class MAT>
void laminate_arrays(const MatCards& m) {
  Values v{m.amat};
  emit_floats<MAT>(m.run, v, m.nmat);
  emit_laminates(m.run, v, npar_count(m.run, 3), m.maxlam);
}

}  // namespace

void planar_arrays(const MatCards& m) {
  row_arrays<TY3_MAT, TY3_TEMP>(m);
}

void solid_arrays(const MatCards& m) {
  Values v{m.amat};
  emit_floats<TY5_MAT>(m.run, v, m.nmat);
  emit_face_loads(m.run, v, npar_count(m.run, 3));
}

void plate_arrays(const MatCards& m) {
  Values v{m.amat};
  emit_floats<TY6_MAT>(m.run, v, m.nmat);
}

// The one value per material comes from awt; amat is not read.
void gap_arrays(const MatCards& m) {
  for (uint32_t i = 0; i < m.nmat; ++i) {
    const TY14_MAT rec{m.awt.get(i)};
    emit(m.run, &rec, sizeof rec);
  }
}

void composite_arrays(const MatCards& m) {
  laminate_arrays<TY15_MAT>(m);
}

void sandwich_arrays(const MatCards& m) {
  laminate_arrays<TY16_MAT>(m);
}

void thermal_planar_arrays(const MatCards& m) {
  row_arrays<TY38_MAT, TY40_TEMP>(m);
}

void thermal_brick_arrays(const MatCards& m) {
  Values v = row_arrays<TY38_MAT, TY38_TEMP>(m);
  emit_axes(m.run, v, npar_count(m.run, 4));
}

// The axes and columns follow the rows in amat, so both continue from the returned cursor, axes
// first.
void thermal_tetra_arrays(const MatCards& m) {
  Values v = row_arrays<TY38_MAT, TY38_TEMP>(m);
  emit_axes(m.run, v, npar_count(m.run, 4));
  emit_columns(m.run, v, npar_count(m.run, 9));
}

}  // namespace zemb
