// The material cards of one group, by the family of its element type, into the working pool.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "check/check.h"
#include "check/model_check.h"
#include "input/forstuff.h"
#include "materials/domaters.h"
#include "materials/group_materials.h"
#include "materials/pool_layout.h"
#include "zemb.h"

namespace zemb {

namespace {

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

// The temperature rows of material i, as many as its card's ntc gives: their count goes into the
// material's entry of intc, the group's property offset and the table's item count, and each
// row, filled by read_row with the row record's values, is appended to amat.
template <class Row, class ReadRow>
void add_temperature_rows(MatCards& m, uint32_t i, int32_t ntc, ReadRow read_row) {
  static_assert(sizeof(Row) % sizeof(float) == 0, "a temperature row holds only floats");
  constexpr auto kValues = static_cast<uint32_t>(sizeof(Row) / sizeof(float));
  const uint16_t rows = card_count(ntc);
  m.intc.set(i, static_cast<int16_t>(rows));
  m.run.ghdr.propoff += int32_t{sizeof(Row)} * rows;
  m.ntemp = static_cast<uint16_t>(m.ntemp + rows);
  for (uint32_t r = 0; r < rows; ++r) {
    float row[kValues];
    read_row(row);
    put(m, row, kValues);
  }
}

}  // namespace

// ---- the cards of each family ----

void truss_materials(MatCards& m) {
  for (uint32_t i = 0; i < m.nmat; ++i) {
    float E, Alpha, ro, Area, wt;
    name_fields(m.run, "mat E Alpha ro Area wt");
    for_fscanf(m.run, "I5 5f10", nullptr, &E, &Alpha, &ro, &Area, &wt);
    material_card_read(m.run, i);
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
    material_card_read(run, i);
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
    material_card_read(run, i);
    put_awt(m, wtms(run, wt, ro, grav(m)));
    put_awt(m, Wang);
    add_temperature_rows<TY3_TEMP>(m, i, ntc, [&run](float* row) {
      name_fields(run, "temp En Es Et Muns Munt Must Gns");
      for_fscanf(run, "*8f10", row);
      name_fields(run, "Alphan Alphas Alphat");
      for_fscanf(run, "*3f10", row + 8);
    });
  }
  read_load_case_cards(m);
}

void solid_materials(MatCards& m) {
  Run& run = m.run;
  for (uint32_t i = 0; i < m.nmat; ++i) {
    float v[5];
    name_fields(run, "mat EE Mu Wden Alpha Gn");
    for_fscanf(run, "I5 *5f10", nullptr, v);
    material_card_read(run, i);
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
    material_card_read(run, i);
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
  PoolTable<int16_t> irig = rigid_link_table(run, nele);
  const int64_t imax = (int64_t{run.memsize} - n1) / 2 - 1;
  PoolTable<int16_t> ia2 = capacity_table<int16_t>(run, n1, imax);
  uint32_t im2 = 0;
  for (uint32_t e = 0; e < nele; ++e) {
    const ElementPlace place{run.fpin.tell(), run.inpln + 1, int64_t{e} + 1};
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
    const uint32_t first = im2;
    for (int left = nd; left > 0;) {
      int16_t nodes[14];
      for_fscanf(run, "*14i5", nodes);
      const int take = std::min(left, 14);
      for (int k = 0; k < take; ++k) ia2.set(im2++, nodes[k]);
      left -= take;
    }
    if (run.checks.model) {
      std::vector<int16_t> nodes(nd);
      for (int k = 0; k < nd; ++k) nodes[static_cast<size_t>(k)] = ia2.get(first + k);
      rigid_element_read(run, nodes.data(), nd, place);
    }
  }
}

void gap_materials(MatCards& m) {
  for (uint32_t i = 0; i < m.nmat; ++i) {
    float stiff;
    name_fields(m.run, "mat Stiff");
    for_fscanf(m.run, "I5 f10", nullptr, &stiff);
    material_card_read(m.run, i);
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
    material_card_read(run, i);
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
    material_card_read(run, i);
    put_awt(m, wtms(run, wt, ro, grav(m)));
    put_awt(m, sa[0]);
    put_awt(m, sa[1]);
    add_temperature_rows<TY38_TEMP>(m, i, ntc, [&run](float* row) {
      for_fscanf(run, "*4f10", row);
      for_fscanf(run, "f10", row + 4);
    });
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

}  // namespace zemb
