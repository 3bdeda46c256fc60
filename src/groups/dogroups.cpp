// The element group phase: one control card per group, the group header's sizes and offsets,
// then the group's material cards and element cards; after the last group the display
// settings that follow from the mix of element types.
#include <array>
#include <cstring>

#include "elements/element_types.h"
#include "groups/doprop.h"
#include "groups/element_readers.h"
#include "input/forstuff.h"
#include "materials/domaters.h"
#include "zemb.h"

namespace zemb {

namespace {

constexpr int kTypeCodes = 51;  // type codes 0 to 50 are counted

uint16_t low16(int32_t v) {
  return static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu);
}

// What a group control card asks for, worked out from its type's row and the card's entries.
struct GroupLayout {
  const ElementType* type = nullptr;
  const char* name = nullptr;  // display name; nullptr when the type or variant is unknown
  int64_t array_bytes = 0;     // array contents known before the material cards are read
  int16_t nmat = 0;
  uint16_t n1 = 0, n2 = 0;  // in 4-byte units, before the scaling to pool byte offsets
};

// The array contents that the control card and the material sets already tell; the control
// card's counts are taken whole here.
int64_t known_array_bytes(const ElementType& t, const int32_t* npar, int16_t nmat, bool out_long) {
  int64_t bytes = 0;
  for (const ArrayHeader& a : t.arrays) {
    const int64_t items = a.count == Count::kMaterials ? nmat
                          : a.npar_entry() >= 0        ? npar[a.npar_entry()]
                                                       : 0;
    bytes += items * a.bytes(out_long);
  }
  return bytes;
}

// Offsets of the pool areas that follow the values kept per material at the pool start: k
// words per material for the kept floats, then half a word per material for its 16-bit row
// count and one word to spare for an odd count.
void pool_offsets(GroupLayout& g, const ElementType& t, const int32_t* npar) {
  const uint16_t p = low16(npar[2]);
  switch (t.pool) {
    case PoolUse::kValues:
      break;
    case PoolUse::kRigid:
      g.n1 = low16(npar[1]);  // past the link table, a word per element
      break;
    case PoolUse::kRowCounts:
      g.n2 = static_cast<uint16_t>(low16(npar[2] >> 1) + t.kept * p + 1);
      [[fallthrough]];
    case PoolUse::kKept:
      g.n1 = static_cast<uint16_t>(t.kept * p);
      break;
  }
}

GroupLayout layout_of(const int32_t* npar, bool out_long) {
  GroupLayout g;
  g.type = element_type(npar[0]);
  if (!g.type) return g;
  const ElementType& t = *g.type;
  g.name = t.name(npar[4]);
  g.nmat = static_cast<int16_t>(low16(npar[t.nmat_entry]));
  g.array_bytes = known_array_bytes(t, npar, g.nmat, out_long);
  pool_offsets(g, t, npar);
  return g;
}

void read_control_card(Run& run) {
  // Read into an aligned array: the records' fields are packed.
  int32_t npar[18] = {};
  if (run.in_long) {
    free_card(run, "npar[]",
              "%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &npar[0],
              &npar[1], &npar[2], &npar[3], &npar[4], &npar[5], &npar[6], &npar[7], &npar[8],
              &npar[9], &npar[10], &npar[11], &npar[12], &npar[13], &npar[14], &npar[15], &npar[16],
              &npar[17]);
  } else {
    name_fields(run, "npar[]");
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
  const ElementType none;  // an unknown code: nothing but the structural factor record
  const ElementType& t = g.type ? *g.type : none;
  h.fixlen = t.thermal() ? record_size<LONG_TELFACTOR, SHORT_TELFACTOR>(out_long)
                         : record_size<LONG_ELFACTOR, SHORT_ELFACTOR>(out_long);
  h.narray = t.narray;
  h.proplen = out_long ? t.proplen_long() : t.proplen_short();
  h.numnode = t.numnode;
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

  h.arrayoff = record_size<LONG_FGROUP_HDR, SHORT_FGROUP_HDR>(out_long) + h.fixlen;
  const int64_t array_header = record_size<LONG_FARRAY_HDR, SHORT_FARRAY_HDR>(out_long);
  h.propoff = static_cast<int32_t>(g.array_bytes + t.narray * array_header + h.arrayoff);
  const ElementReaders& readers = readers_of(t);
  domat(run, readers.materials, g.nmat, n1, n2);
  doprop(run, readers.read_elements, h.nele, n1);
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
  for (int32_t group = 0; group < run.mhdr.ngroups; ++group) {
    run.diag.group = group + 1;
    run.diag.record = nullptr;
    do_group(run, grarr);
  }
  set_display(run, grarr);
}

}  // namespace zemb
