// The element group phase: one control card per group, the group header's sizes and offsets,
// then the group's material cards and element cards; after the last group the display
// settings that follow from the mix of element types.
#include <array>
#include <cstring>

#include "groups/doprop.h"
#include "input/forstuff.h"
#include "materials/domaters.h"
#include "zemb.h"

namespace zemb {

namespace {

constexpr int kTypeCodes = 51;  // type codes 0 to 50 are counted

// What a group control card asks for, worked out from its type code and entries.
struct GroupLayout {
  const char* name = nullptr;  // display name; nullptr when the type or variant is unknown
  bool thermal = false;        // carries the thermal factor record
  int32_t narray = 0;
  int32_t proplen_long = 0, proplen_short = 0;
  int32_t numnode = 0;
  int64_t array_bytes = 0;  // array contents known before the material cards are read
  int16_t nmat = 0;
  uint16_t n1 = 0, n2 = 0;  // in 4-byte units, before the scaling to pool byte offsets
};

uint16_t low16(int32_t v) {
  return static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu);
}

// Offsets of the per-material count area and the value area of types whose materials keep
// k floats each at the pool start: k words per material for the floats, then half a word per
// material for its 16-bit row count and one word to spare for an odd count.
void per_material_areas(GroupLayout& g, const int32_t* npar, int k) {
  uint16_t p = low16(npar[2]);
  g.n1 = static_cast<uint16_t>(k * p);
  g.n2 = static_cast<uint16_t>(low16(npar[2] >> 1) + k * p + 1);
}

const char* variant_name(int32_t variant, std::initializer_list<const char*> names) {
  if (variant < 0 || variant >= static_cast<int32_t>(names.size())) return nullptr;
  return names.begin()[variant];
}

GroupLayout layout_of(const int32_t* npar, bool out_long) {
  GroupLayout g;
  g.nmat = static_cast<int16_t>(low16(npar[2]));
  const int64_t nmat = g.nmat;
  const int64_t axis_bytes = out_long ? 12 : 6;
  auto set = [&](const char* name, int32_t narray, int32_t pl, int32_t ps, int32_t numnode,
                 int64_t array_bytes) {
    g.name = name;
    g.narray = narray;
    g.proplen_long = pl;
    g.proplen_short = ps;
    g.numnode = numnode;
    g.array_bytes = array_bytes;
  };
  switch (npar[0]) {
    case 1:
      set("3-D Truss", 1, 14, 10, 2, 16 * nmat);
      break;
    case 2:
      g.nmat = static_cast<int16_t>(low16(npar[4]));
      set("3-D Beam", 4, 50, 44, 2,
          28 * int64_t{g.nmat} + 32 * int64_t{npar[2]} + 48 * int64_t{npar[3]} +
              34 * int64_t{npar[5]});
      break;
    case 3:
      set("3-D Membrane", 2, 34, 26, 4, 12 * nmat);
      per_material_areas(g, npar, 2);
      break;
    case 4:
      set(variant_name(npar[4], {"2-D axisymmetric - elasticity", "2-D plane-strain - elasticity",
                                 "2-D plane-stress - elasticity"}),
          2, 34, 26, 4, 12 * nmat);
      per_material_areas(g, npar, 2);
      break;
    case 5:
      set("3-D Brick", 2, 48, 32, 8, 20 * nmat);
      break;
    case 6:
      set("3-D Plate/Shell", 1, 38, 28, 5, 40 * nmat);
      break;
    case 7:
      set("3-D boundary", 0, 34, 24, 5, 0);
      break;
    case 8:
      set("3-D 21-node brick", 1, 0, 0, 8, 0);
      break;
    case 9:
      set("3-D Tetra", 2, 56, 36, 10, 20 * nmat);
      break;
    case 10:
      set("3-D Stiffness matrix", 0, 0, 0, 0, 0);
      break;
    case 12:
      g.nmat = static_cast<int16_t>(low16(npar[4]));
      set("3-D Pipe", 0, 0, 0, 0, 0);
      break;
    case 13:
      set("3-D Rigid element", 0, 14, 8, 2, 0);
      g.n1 = low16(npar[1]);
      break;
    case 14:
      set("3-D Gap element", 1, 16, 12, 2, 4 * nmat);
      g.n1 = low16(npar[2]);
      break;
    case 15:
      set("Type 15 thin composite element", 2, 40, 28, 4, 60 * nmat);
      break;
    case 16:
      set("Type 16 Thick sandwich composite element", 2, 40, 28, 4, 76 * nmat);
      break;
    case 35:
      set("Thermal boundary", 0, 12, 10, 1, 0);
      break;
    case 45:
      set("Voltage boundary", 0, 12, 10, 1, 0);
      break;
    case 38:
    case 48:
      set(npar[0] == 38 ? "3-D Thermal tetrahedron" : "3-D Electrostat tetrahedron", 4, 58, 38, 10,
          16 * nmat + axis_bytes * npar[4] + 24 * int64_t{npar[9]});
      per_material_areas(g, npar, 3);
      break;
    case 39:
    case 49:
      set(npar[0] == 39 ? "3-D Thermal brick" : "3-D Electrostat brick", 3, 62, 46, 8,
          16 * nmat + axis_bytes * npar[4]);
      per_material_areas(g, npar, 3);
      break;
    case 40:
      set(variant_name(npar[4], {"2-D axisymmetric - thermal", "2-D planar - thermal"}), 2, 44, 36,
          4, 16 * nmat);
      per_material_areas(g, npar, 3);
      break;
    case 50:
      set(variant_name(npar[4], {"2-D axisymmetric - electrostat", "2-D planar - electrostat"}), 2,
          44, 36, 4, 16 * nmat);
      per_material_areas(g, npar, 3);
      break;
    default:
      break;
  }
  switch (npar[0]) {
    case 35:
    case 38:
    case 39:
    case 40:
    case 45:
    case 48:
    case 49:
    case 50:
      g.thermal = true;
      break;
    default:
      break;
  }
  return g;
}

void read_control_card(Run& run) {
  // Read into an aligned array: the records' fields are packed.
  int32_t npar[18] = {};
  if (run.in_long) {
    char text[81];
    read_free_card(run, text);
    free_scan(text, "%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld",
              &npar[0], &npar[1], &npar[2], &npar[3], &npar[4], &npar[5], &npar[6], &npar[7],
              &npar[8], &npar[9], &npar[10], &npar[11], &npar[12], &npar[13], &npar[14], &npar[15],
              &npar[16], &npar[17]);
  } else {
    for_fscanf(run, "*18I5", npar);
  }
  std::memcpy(run.elfr.npar, npar, sizeof npar);
  std::memcpy(run.telf.npar, npar, sizeof npar);
}

// Reads one group's control card, fills ghdr and hands the group on.
void do_group(Run& run, std::array<int16_t, kTypeCodes>& grarr) {
  read_control_card(run);
  int32_t npar[18];  // aligned copy of the packed field
  std::memcpy(npar, run.elfr.npar, sizeof npar);
  LONG_FGROUP_HDR& h = run.ghdr;
  const bool out_long = run.out_long != 0;
  h.type = npar[0];
  h.nele = npar[1];
  if (h.type >= 0 && h.type < kTypeCodes) {
    int16_t& count = grarr[static_cast<size_t>(h.type)];
    count = static_cast<int16_t>(count + 1);
  }

  const GroupLayout g = layout_of(npar, out_long);
  int error = g.name ? 0 : 1;
  h.fixlen = g.thermal ? (out_long ? 122 : 86) : (out_long ? 154 : 118);
  h.narray = g.narray;
  h.proplen = out_long ? g.proplen_long : g.proplen_short;
  h.numnode = g.numnode;
  // Byte offsets into the pool; the tables there are 16-bit addressed.
  const auto n1 = static_cast<int16_t>(static_cast<uint16_t>(g.n1 * 4u));
  const auto n2 = static_cast<int16_t>(static_cast<uint16_t>(g.n2 * 4u));

  run.con.printf("   Element type       = %5ld (%s)\n   Number of elements = %5ld\n",
                 static_cast<long>(h.type), error ? "Unknown element, program aborted" : g.name,
                 static_cast<long>(h.nele));
  if (h.nele > 65535 && !out_long) {
    run.con.printf("\nNumber of elements %ld inconsistent with short file format\n\n",
                   static_cast<long>(h.nele));
    ++error;
  }
  if (error) {
    if (h.nele > 65535 && !out_long)
      diagnose(run, Severity::kError, -1,
               "Number of elements " + std::to_string(h.nele) +
                   " inconsistent with short file format; use /l for long records");
    else
      diagnose(run, Severity::kError, -1, "Unknown element type " + std::to_string(h.type));
    fail(run);
  }

  h.arrayoff = (out_long ? 32 : 16) + h.fixlen;
  h.propoff =
      static_cast<int32_t>(g.array_bytes + int64_t{g.narray} * (out_long ? 8 : 4) + h.arrayoff);
  domat(run, g.nmat, n1, n2);
  doprop(run, h.nele, n1);
  run.con.put("\n");
}

// The viewer's display view and the boundary codes that apply, from the mix of group types.
void set_display(Run& run, const std::array<int16_t, kTypeCodes>& grarr) {
  const int64_t all = run.mhdr.ngroups;
  auto sum = [&](std::initializer_list<int> types) {
    int64_t s = 0;
    for (int t : types) s += grarr[static_cast<size_t>(t)];
    return s;
  };
  const bool planar_solid = grarr[4] > 0 && sum({4, 7, 14}) == all;
  if (sum({40, 35}) == all || sum({50, 45}) == all || planar_solid) run.mhdr.dview = 5;

  const int16_t ndyn = run.mhdr.ndyn;
  if (ndyn == 10 || ndyn == 11 || ndyn == 40 || ndyn == 41)
    run.mhdr.bcmask = 0x2f;
  else if (planar_solid)
    run.mhdr.bcmask = 0x18;
  else if (sum({1, 3, 5, 9}) > 0 && sum({1, 3, 5, 7, 9, 14}) == all)
    run.mhdr.bcmask = 0x38;
}

}  // namespace

void dogroups(Run& run) {
  std::array<int16_t, kTypeCodes> grarr{};
  run.con.put("** Element data input ...\n\n");
  for (int32_t group = 0; group < run.mhdr.ngroups; ++group) do_group(run, grarr);
  set_display(run, grarr);
}

}  // namespace zemb
