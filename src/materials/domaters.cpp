// The material phase: one group's material, table and factor cards into the working pool,
// then the group header, the element factor record, the array headers and the arrays.
#include "materials/domaters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "groups/element_types.h"
#include "input/forstuff.h"
#include "materials/group_materials.h"
#include "zemb.h"

namespace zemb {

namespace {

// A count given by a card through its low 16 bits: counts are never negative.
uint16_t card_count(int32_t v) {
  return static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu);
}

uint32_t npar_count(const Run& run, int k) {
  return static_cast<uint32_t>(run.elfr.npar[k]);
}

// Offsets come as 16-bit values; the pool is smaller than 64 KB, so they are unsigned.
uint32_t pool_offset(int16_t v) {
  return static_cast<uint16_t>(v);
}

// A table that may hold fewer than nothing when its offset lies at or past the pool's end: it
// then holds nothing, and the first store into it is the capacity fault.
template <class T>
PoolTable<T> capacity_table(Run& run, uint32_t offset, int64_t capacity) {
  const uint32_t pool = static_cast<uint32_t>(std::max(run.memsize, int32_t{0}));
  return pool_table<T>(run, std::min(offset, pool),
                       static_cast<uint64_t>(std::max<int64_t>(capacity, 0)));
}

// Appends values to amat; values that would carry it past its capacity end the run.
void put(MatCards& m, const float* values, uint32_t n) {
  if (n > m.amat.size() || m.jm > m.amat.size() - n) too_big(m.run);
  for (uint32_t k = 0; k < n; ++k) m.amat.set(m.jm++, values[k]);
}

void put(MatCards& m, std::initializer_list<float> values) {
  put(m, values.begin(), static_cast<uint32_t>(values.size()));
}

void put_awt(MatCards& m, float v) {
  m.awt.set(m.jwt++, v);
}

// Factor cards of four factors each, one row of elfac per card.
void read_factor_rows(MatCards& m, int rows) {
  for (int r = 0; r < rows; ++r) for_fscanf(m.run, "*4f10", m.elfac[r]);
}

// Four load-case cards of five factors: card c gives entry c of every row.
void read_load_case_cards(MatCards& m) {
  for (int c = 0; c < 4; ++c)
    for_fscanf(m.run, "5f10", &m.elfac[0][c], &m.elfac[1][c], &m.elfac[2][c], &m.elfac[3][c],
               &m.elfac[4][c]);
}

void skip_lines(Run& run, uint64_t n) {
  for (uint64_t k = 0; k < n; ++k) for_newline(run);
}

float grav(const MatCards& m) {
  return m.run.mhdr.grav;
}

}  // namespace

// ---- the cards of each family ----

void truss_materials(MatCards& m) {
  for (uint32_t i = 0; i < m.nmat; ++i) {
    float E, Alpha, ro, Area, wt;
    name_fields(m.run, "mat E Alpha ro Area wt");
    for_fscanf(m.run, "I5 5f10", nullptr, &E, &Alpha, &ro, &Area, &wt);
    put(m, {E, Alpha, wtms(m.run, wt, ro, grav(m)), Area});
  }
  read_factor_rows(m, 4);
}

namespace {

// "A" in one of the two flag columns and a blank in the other (a card ending there reads as
// blank) selects the wide section moduli.
bool wide_moduli(const char* flag) {
  auto is_a = [](char c) { return c == 'A' || c == 'a'; };
  auto blank = [](char c) { return c == ' ' || c == '\0'; };
  return (is_a(flag[0]) && blank(flag[1])) || (flag[0] == ' ' && is_a(flag[1]));
}

// The code numbers of the coded beam entries; 0 for a code that is none of them.
float beam_code(const char* code) {
  static const char* const kCodes[] = {"cl", "cm", "tn", "dl", "tl"};
  if (std::strlen(code) != 2) return 0.0f;
  const char c0 = static_cast<char>(std::tolower(static_cast<unsigned char>(code[0])));
  const char c1 = static_cast<char>(std::tolower(static_cast<unsigned char>(code[1])));
  for (int k = 0; k < 5; ++k)
    if (kCodes[k][0] == c0 && kCodes[k][1] == c1) return static_cast<float>(k + 1);
  return 0.0f;
}

}  // namespace

void beam_materials(MatCards& m) {
  Run& run = m.run;
  for (uint32_t i = 0; i < m.nmat; ++i) {
    float EG[2], ro, wt, alpha[4];
    name_fields(run, "mat E GN ro wt Alpha1 Alpha2 Alpha3 Tref");
    for_fscanf(run, "I5 *2f10 2f10 *4f8", nullptr, EG, &ro, &wt, alpha);
    put(m, {EG[0], EG[1], wtms(run, wt, ro, grav(m)), alpha[0], alpha[1], alpha[2], alpha[3]});
  }
  for (uint32_t i = 0; i < npar_count(run, 2); ++i) {
    float sect[8], wide[2];
    char flag[3];
    name_fields(run, "mat A1 S2 S3 T1 I2 I3 Z2 Z3 wide[] flag");
    for_fscanf(run, "I5 *6f10 *2f5 *2f10 A2", nullptr, sect, sect + 6, wide, flag);
    if (wide_moduli(flag)) sect[6] = wide[0], sect[7] = wide[1];
    put(m, sect, 8);
  }
  read_factor_rows(m, 3);
  for (uint32_t i = 0; i < npar_count(run, 3); ++i) {
    float ends[12];
    name_fields(run, "mat ends[]");
    for_fscanf(run, "I5 *6f10", nullptr, ends);
    name_fields(run, "ends[]");
    for_fscanf(run, "X5 *6f10", ends + 6);
    put(m, ends, 12);
  }
  for (uint32_t i = 0; i < npar_count(run, 5); ++i) {
    char code[3];
    float entry[9] = {};
    name_fields(run, "mat code values[]");
    for_fscanf(run, "I5 X3 A2 *4f10", nullptr, code, entry + 1);
    entry[0] = beam_code(code);
    if (entry[0] == 4.0f || entry[0] == 5.0f) for_fscanf(run, "X10 *4f10", entry + 5);
    put(m, entry, 9);
  }
}

// Membranes and 2-D solids: materials with temperature tables, then the load-case cards.
void planar_materials(MatCards& m) {
  Run& run = m.run;
  for (uint32_t i = 0; i < m.nmat; ++i) {
    int32_t ntc;
    float wt, ro, Wang;
    name_fields(run, "mat ntc wt ro Wang");
    for_fscanf(run, "2I5 3f10", nullptr, &ntc, &wt, &ro, &Wang);
    put_awt(m, wtms(run, wt, ro, grav(m)));
    put_awt(m, Wang);
    const uint16_t rows = card_count(ntc);
    m.intc.set(i, static_cast<int16_t>(rows));
    run.ghdr.propoff += int32_t{sizeof(TY3_TEMP)} * rows;
    m.ntemp = static_cast<uint16_t>(m.ntemp + rows);
    for (uint32_t r = 0; r < rows; ++r) {
      float row[11];
      name_fields(run, "temp En Es Et Muns Munt Must Gns");
      for_fscanf(run, "*8f10", row);
      name_fields(run, "Alphan Alphas Alphat");
      for_fscanf(run, "*3f10", row + 8);
      put(m, row, 11);
    }
  }
  read_load_case_cards(m);
}

void solid_materials(MatCards& m) {
  Run& run = m.run;
  for (uint32_t i = 0; i < m.nmat; ++i) {
    float v[5];
    name_fields(run, "mat EE Mu Wden Alpha Gn");
    for_fscanf(run, "I5 *5f10", nullptr, v);
    v[2] = wtms(run, v[2], 0.0f, grav(m));
    put(m, v, 5);
  }
  for (uint32_t i = 0; i < npar_count(run, 3); ++i) {
    int32_t kty, nface;
    float vy[2];
    name_fields(run, "mat kty value yref nface");
    for_fscanf(run, "2I5 *2f10 I5", nullptr, &kty, vy, &nface);
    put(m, {static_cast<float>(kty), static_cast<float>(nface), vy[0], vy[1]});
  }
  read_factor_rows(m, 5);
  m.ntemp = card_count(run.elfr.npar[3]);
  run.ghdr.propoff += int32_t{sizeof(TY5_SLOAD)} * m.ntemp;
}

void plate_materials(MatCards& m) {
  Run& run = m.run;
  for (uint32_t i = 0; i < m.nmat; ++i) {
    float Ctwm, wt, ro, Alpha1, Alpha2, unused, c[6];
    name_fields(run, "mat Ctwm wt ro Alpha1 Alpha2 unused");
    for_fscanf(run, "X5 I5 6f10", nullptr, &Ctwm, &wt, &ro, &Alpha1, &Alpha2, &unused);
    name_fields(run, "C11 C12 C1s C22 C2s G");
    for_fscanf(run, "*6f10", c);
    put(m, {Ctwm, wtms(run, wt, ro, grav(m)), Alpha1, Alpha2, c[0], c[1], c[2], c[3], c[4], c[5]});
  }
  read_factor_rows(m, 5);
}

// Stiffness-matrix elements are read past: node list and lower triangle, six numbers a line.
void stiffness_materials(MatCards& m) {
  Run& run = m.run;
  for (uint32_t e = 0; e < static_cast<uint32_t>(run.ghdr.nele); ++e) {
    int32_t nnode, nd;
    name_fields(run, "nnode nd");
    for_fscanf(run, "2I5", &nnode, &nd);
    skip_lines(run, card_count(nnode));
    for (uint32_t j = 0; j < card_count(nd); ++j) skip_lines(run, (j + 6) / 6);
  }
}

void pipe_materials(MatCards& m) {
  Run& run = m.run;
  for (uint32_t i = 0; i < npar_count(run, 2); ++i) {
    int32_t ntc;
    name_fields(run, "mat ntc");
    for_fscanf(run, "2I5", nullptr, &ntc);
    skip_lines(run, card_count(ntc));
  }
  for (uint32_t i = 0; i < npar_count(run, 4); ++i) {
    name_fields(run, "mat dout wall alpha wt ro");
    for_fscanf(run, "I5 5f10", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  const uint32_t npar5 = npar_count(run, 5);
  if (npar5 > 1) skip_lines(run, (npar5 - 1) / 10 + 1);
  read_factor_rows(m, 5);
}

// Rigid elements: the element cards themselves, into the link table (irig: links and nodes
// per element) and the node list (ia2) that the element card reader takes them from.
void rigid_materials(MatCards& m) {
  Run& run = m.run;
  const uint32_t n1 = m.n1;
  const auto nele = static_cast<uint32_t>(run.ghdr.nele);
  PoolTable<int16_t> irig = pool_table<int16_t>(run, 0, uint64_t{nele} * 2);
  const int64_t imax = (int64_t{run.memsize} - n1) / 2 - 1;
  PoolTable<int16_t> ia2 = capacity_table<int16_t>(run, n1, imax);
  uint32_t im2 = 0;
  for (uint32_t e = 0; e < nele; ++e) {
    int16_t head[2];
    for_fscanf(run, "*2i5", head);
    const int16_t nd = head[1];
    if (nd < 1) {
      // Not an element: its node card is read past, and it gets neither links nor nodes.
      irig.set(2 * size_t{e}, 0);
      irig.set(2 * size_t{e} + 1, 0);
      int16_t dropped[14];
      for_fscanf(run, "*14i5", dropped);
      continue;
    }
    irig.set(2 * size_t{e}, static_cast<int16_t>(nd - 1));
    irig.set(2 * size_t{e} + 1, nd);
    m.nrgel += static_cast<uint32_t>(nd - 1);
    if (int64_t{im2} + nd > imax) {
      run.con.printf(" ### Dimension exceeded for RIGID elements at line # %ld\n",
                     static_cast<long>(run.inpln));
      diagnose(run, Severity::kError, -1, "Dimension exceeded for RIGID elements");
      fail(run);
    }
    for (int left = nd; left > 0;) {
      int16_t nodes[14];
      for_fscanf(run, "*14i5", nodes);
      const int take = std::min(left, 14);
      for (int k = 0; k < take; ++k) ia2.set(im2++, nodes[k]);
      left -= take;
    }
  }
}

void gap_materials(MatCards& m) {
  for (uint32_t i = 0; i < m.nmat; ++i) {
    float stiff;
    name_fields(m.run, "mat Stiff");
    for_fscanf(m.run, "I5 f10", nullptr, &stiff);
    put_awt(m, stiff);
  }
  read_factor_rows(m, 4);
}

namespace {

void laminate_materials(MatCards& m, bool sandwich) {
  Run& run = m.run;
  for (uint32_t i = 0; i < m.nmat; ++i) {
    float v[19];
    name_fields(run, "mat C[]");
    for_fscanf(run, "I5 X5 *6f10", nullptr, v);
    if (sandwich) {
      for_fscanf(run, "*4f10", v + 6);
      for_fscanf(run, "*7f10", v + 10);
      for_fscanf(run, "*2f10", v + 17);
    } else {
      for_fscanf(run, "*2f10", v + 6);
      for_fscanf(run, "*7f10", v + 8);
    }
    put(m, v, sandwich ? 19 : 15);
  }
  const uint32_t nlam = npar_count(run, 3);
  int32_t nn = 0;  // plies of the earlier laminates
  for (uint32_t l = 0; l < nlam; ++l) {
    int32_t nlay, ncore;
    name_fields(run, "mat nlay ncore");
    for_fscanf(run, "3I5", nullptr, &nlay, &ncore);
    const uint16_t plies = card_count(nlay);
    put(m, {static_cast<float>(nn), static_cast<float>(plies), static_cast<float>(ncore)});
    nn += plies;
    m.maxlam = std::max(m.maxlam, plies);
    for (uint32_t p = 0; p < plies; ++p) {
      float matid, tt[2];
      name_fields(run, "matid thick theta");
      for_fscanf(run, "X5 f5 *2f10", &matid, tt);
      put(m, {matid, tt[0], tt[1]});
    }
  }
  m.ntemp = nlam != 0 ? m.maxlam : 0;
  run.ghdr.propoff += static_cast<int32_t>(nlam * laminate_size(m.maxlam));
  read_factor_rows(m, 5);
}

}  // namespace

void composite_materials(MatCards& m) {
  laminate_materials(m, false);
}

void sandwich_materials(MatCards& m) {
  laminate_materials(m, true);
}

void boundary_materials(MatCards& m) {
  read_factor_rows(m, 1);
}

namespace {

// Thermal and electrostatic materials with their temperature rows; the planar rows have the
// solids' size, so one reader serves them all.
static_assert(sizeof(TY40_TEMP) == sizeof(TY38_TEMP));
void thermal_rows(MatCards& m) {
  Run& run = m.run;
  for (uint32_t i = 0; i < m.nmat; ++i) {
    int32_t ntc;
    float wt, ro, sa[2];
    name_fields(run, "mat ntc wt ro Sboltz ATconv");
    for_fscanf(run, "2I5 2f10 *2f10", nullptr, &ntc, &wt, &ro, sa);
    put_awt(m, wtms(run, wt, ro, grav(m)));
    put_awt(m, sa[0]);
    put_awt(m, sa[1]);
    const uint16_t rows = card_count(ntc);
    m.intc.set(i, static_cast<int16_t>(rows));
    run.ghdr.propoff += int32_t{sizeof(TY38_TEMP)} * rows;
    m.ntemp = static_cast<uint16_t>(m.ntemp + rows);
    for (uint32_t r = 0; r < rows; ++r) {
      float row[5];
      for_fscanf(run, "*4f10", row);
      for_fscanf(run, "f10", row + 4);
      put(m, row, 5);
    }
  }
}

void material_axes(MatCards& m) {
  for (uint32_t a = 0; a < npar_count(m.run, 4); ++a) {
    float axes[3];
    for_fscanf(m.run, "*3f5", axes);
    put(m, axes, 3);
  }
}

}  // namespace

// Tetrahedra also have convection and radiation columns.
void thermal_tetra_materials(MatCards& m) {
  thermal_rows(m);
  material_axes(m);
  for (uint32_t c = 0; c < npar_count(m.run, 9); ++c) {
    float col[5];
    for_fscanf(m.run, "x5 *5f11", col);
    put(m, col, 5);
  }
  read_factor_rows(m, 3);
}

void thermal_brick_materials(MatCards& m) {
  thermal_rows(m);
  material_axes(m);
  read_factor_rows(m, 3);
}

void thermal_planar_materials(MatCards& m) {
  thermal_rows(m);
  read_load_case_cards(m);
}

namespace {

// The model file counts one record per rigid link, not per rigid element.
void write_group_header(Run& run, uint32_t nrgel) {
  LONG_FGROUP_HDR h = run.ghdr;
  if (h.type == 13) h.nele = static_cast<int32_t>(nrgel);
  run.mhdr.lchoff += write_record(run, h, ghdr_long2short);
}

// ---- array contents ----

// Takes amat's values in the order the cards stored them.
struct Values {
  const PoolTable<float>& amat;
  uint32_t next = 0;
  float take() { return amat.get(next++); }
};

// Integer fields travel as floats: truncated toward zero, low 16 bits kept.
uint16_t truncated16(float v) {
  const double t = std::trunc(static_cast<double>(v));
  if (!std::isfinite(t)) return 0;
  double r = std::fmod(t, 65536.0);
  if (r < 0) r += 65536.0;
  return static_cast<uint16_t>(r);
}

void emit(Run& run, const void* rec, size_t size) {
  wout(run, rec, size);
  run.mhdr.lchoff += static_cast<int32_t>(size);
}

// Records made of floats only: their fields in layout order from the next values.
template <class T>
void emit_floats(Run& run, Values& v, uint64_t count) {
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
    itc = static_cast<uint16_t>(itc + static_cast<uint16_t>(rec.NTC));
    emit(run, &rec, sizeof rec);
  }
}

uint32_t total_rows(uint16_t nmat, const PoolTable<int16_t>& intc) {
  uint32_t rows = 0;
  for (uint32_t i = 0; i < nmat; ++i) rows += static_cast<uint16_t>(intc.get(i));
  return rows;
}

void emit_coded_entries(Run& run, Values& v, uint32_t count) {
  for (uint32_t k = 0; k < count; ++k) {
    TY2_STIL rec;
    rec.NCL = static_cast<int16_t>(truncated16(v.take()));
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
    rec.dum = 0.0f;
    emit(run, &rec, sizeof rec);
  }
}

// The factor records are packed and may sit anywhere: copied as bytes.
void set4(void* to, const float* from) {
  std::memcpy(to, from, 4 * sizeof(float));
}

}  // namespace

float wtms(Run& run, float wt, float ro, float grav) {
  if (wt <= 1.1e-25) {
    const float from_mass = ro * grav;
    return from_mass >= 1.1e-25 ? from_mass : wt;
  }
  const float mass = wt / grav;
  if (ro > 1.1e-25 && std::fabs(ro - mass) > 0.01 * mass) {
    run.con.put("   WT density not consistent with mass density, using WTDEN.\n");
    diagnose(run, Severity::kWarning, -1,
             "WT density not consistent with mass density, using WTDEN");
  }
  return wt;
}

// ---- the arrays of each family ----

void truss_arrays(const MatCards& m) {
  Values v{m.amat};
  emit_floats<TY1_MAT>(m.run, v, m.nmat);
}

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

void thermal_tetra_arrays(const MatCards& m) {
  Values v = row_arrays<TY38_MAT, TY38_TEMP>(m);
  emit_axes(m.run, v, npar_count(m.run, 4));
  emit_columns(m.run, v, npar_count(m.run, 9));
}

// ---- the phase ----

void domat(Run& run, int16_t nmat, int16_t n1, int16_t n2) {
  const ElementType* type = element_type(run.ghdr.type);
  if (!type || !type->read_materials) return;
  const uint16_t materials = static_cast<uint16_t>(nmat);
  MatCards m{run, materials, pool_offset(n1)};
  if (type->kept > 0)
    m.awt = pool_table<float>(run, 0, uint64_t{materials} * static_cast<uint64_t>(type->kept));
  if (type->pool == PoolUse::kRowCounts)
    m.intc = pool_table<int16_t>(run, pool_offset(n1), materials);
  if (type->pool == PoolUse::kValues || type->pool == PoolUse::kRowCounts)
    m.amat = capacity_table<float>(run, pool_offset(n2),
                                   (int64_t{run.memsize} - pool_offset(n2)) / 4 - 1);

  type->read_materials(m);

  write_group_header(run, m.nrgel);
  doelfac(run, m.elfac);
  doarr(run, nmat, m.ntemp);
  wmat(m);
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

void wmat(const MatCards& m) {
  const ElementType* type = element_type(m.run.ghdr.type);
  if (type && type->write_arrays) type->write_arrays(m);
}

}  // namespace zemb
