// Byte layouts of the model file's records.
//
// Every record is a packed struct written as its bytes (the file is little-endian, and so is
// every machine this builds on). Records with node numbers, counts or codes come in a long
// (32-bit) and a short (16-bit) variant with the same fields in the same order; records are
// built in their long layout and narrowed by their *_long2short function just before a short
// file gets them.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are written as host bytes");

namespace zemb {

#pragma pack(push, 1)

// A coordinate triple: coordinates, load vectors, reference points.
struct fpoint3st {
  float x, y, z;
};
static_assert(sizeof(fpoint3st) == 12);

// ---------------------------------------------------------------------------------------------
// Main header, the first record of the file.

struct LONG_MAIN_HDR {
  int16_t len;
  int16_t version;
  int32_t ghlen;
  int32_t txtlen;
  int32_t nsnodes;
  int32_t nnodes;
  int32_t ngroups;
  int32_t nlcase;
  int32_t nfmlc;
  int16_t flaux;
  int16_t dview;
  int16_t nfreq;
  int16_t flags;
  int16_t ndyn;
  int16_t nad;
  int32_t keqb;
  int32_t nrsc;
  float grav;
  fpoint3st xref;
  int16_t bcmask;
  int16_t idmax;
  int32_t lchoff;
  int32_t runid;
  int32_t ll;
};
static_assert(sizeof(LONG_MAIN_HDR) == 84);
static_assert(offsetof(LONG_MAIN_HDR, ghlen) == 4);
static_assert(offsetof(LONG_MAIN_HDR, txtlen) == 8);
static_assert(offsetof(LONG_MAIN_HDR, nsnodes) == 12);
static_assert(offsetof(LONG_MAIN_HDR, nnodes) == 16);
static_assert(offsetof(LONG_MAIN_HDR, ngroups) == 20);
static_assert(offsetof(LONG_MAIN_HDR, nlcase) == 24);
static_assert(offsetof(LONG_MAIN_HDR, nfmlc) == 28);
static_assert(offsetof(LONG_MAIN_HDR, flaux) == 32);
static_assert(offsetof(LONG_MAIN_HDR, dview) == 34);
static_assert(offsetof(LONG_MAIN_HDR, nfreq) == 36);
static_assert(offsetof(LONG_MAIN_HDR, flags) == 38);
static_assert(offsetof(LONG_MAIN_HDR, ndyn) == 40);
static_assert(offsetof(LONG_MAIN_HDR, nad) == 42);
static_assert(offsetof(LONG_MAIN_HDR, keqb) == 44);
static_assert(offsetof(LONG_MAIN_HDR, nrsc) == 48);
static_assert(offsetof(LONG_MAIN_HDR, grav) == 52);
static_assert(offsetof(LONG_MAIN_HDR, xref) == 56);
static_assert(offsetof(LONG_MAIN_HDR, bcmask) == 68);
static_assert(offsetof(LONG_MAIN_HDR, idmax) == 70);
static_assert(offsetof(LONG_MAIN_HDR, lchoff) == 72);
static_assert(offsetof(LONG_MAIN_HDR, runid) == 76);
static_assert(offsetof(LONG_MAIN_HDR, ll) == 80);

struct SHORT_MAIN_HDR {
  int16_t len;
  int16_t version;
  int16_t ghlen;
  int16_t txtlen;
  uint16_t nsnodes;
  uint16_t nnodes;
  int16_t ngroups;
  int16_t nlcase;
  uint16_t nfmlc;
  int16_t flaux;
  int16_t dview;
  int16_t nfreq;
  int16_t flags;
  int16_t ndyn;
  int16_t nad;
  int16_t keqb;
  int16_t nrsc;
  float grav;
  fpoint3st xref;
  int16_t bcmask;
  int16_t idmax;
  int32_t lchoff;
  int32_t runid;
  int16_t ll;
};
static_assert(sizeof(SHORT_MAIN_HDR) == 64);
static_assert(offsetof(SHORT_MAIN_HDR, txtlen) == 6);
static_assert(offsetof(SHORT_MAIN_HDR, nsnodes) == 8);
static_assert(offsetof(SHORT_MAIN_HDR, nfmlc) == 16);
static_assert(offsetof(SHORT_MAIN_HDR, flaux) == 18);
static_assert(offsetof(SHORT_MAIN_HDR, keqb) == 30);
static_assert(offsetof(SHORT_MAIN_HDR, nrsc) == 32);
static_assert(offsetof(SHORT_MAIN_HDR, grav) == 34);
static_assert(offsetof(SHORT_MAIN_HDR, xref) == 38);
static_assert(offsetof(SHORT_MAIN_HDR, bcmask) == 50);
static_assert(offsetof(SHORT_MAIN_HDR, idmax) == 52);
static_assert(offsetof(SHORT_MAIN_HDR, lchoff) == 54);
static_assert(offsetof(SHORT_MAIN_HDR, runid) == 58);
static_assert(offsetof(SHORT_MAIN_HDR, ll) == 62);

// ---------------------------------------------------------------------------------------------
// Element group header and element factor records.

struct LONG_FGROUP_HDR {
  int32_t type;
  int32_t nele;
  int32_t fixlen;
  int32_t narray;
  int32_t proplen;
  int32_t numnode;
  int32_t arrayoff;
  int32_t propoff;
};
static_assert(sizeof(LONG_FGROUP_HDR) == 32);
static_assert(offsetof(LONG_FGROUP_HDR, propoff) == 28);

struct SHORT_FGROUP_HDR {
  int16_t type;
  uint16_t nele;
  int16_t fixlen;
  int16_t narray;
  int16_t proplen;
  uint16_t numnode;
  uint16_t arrayoff;
  uint16_t propoff;
};
static_assert(sizeof(SHORT_FGROUP_HDR) == 16);
static_assert(offsetof(SHORT_FGROUP_HDR, propoff) == 14);

struct LONG_ELFACTOR {
  float Xgrav[4];
  float Ygrav[4];
  float Zgrav[4];
  float Therm[4];
  float Press[4];
  int16_t flags;
  int32_t npar[18];
};
static_assert(sizeof(LONG_ELFACTOR) == 154);
static_assert(offsetof(LONG_ELFACTOR, Press) == 64);
static_assert(offsetof(LONG_ELFACTOR, flags) == 80);
static_assert(offsetof(LONG_ELFACTOR, npar) == 82);

struct SHORT_ELFACTOR {
  float Xgrav[4];
  float Ygrav[4];
  float Zgrav[4];
  float Therm[4];
  float Press[4];
  int16_t flags;
  int16_t npar[18];
};
static_assert(sizeof(SHORT_ELFACTOR) == 118);
static_assert(offsetof(SHORT_ELFACTOR, npar) == 82);

struct LONG_TELFACTOR {
  float Conv[4];
  float Rad[4];
  float Heat[4];
  int16_t flags;
  int32_t npar[18];
};
static_assert(sizeof(LONG_TELFACTOR) == 122);
static_assert(offsetof(LONG_TELFACTOR, flags) == 48);
static_assert(offsetof(LONG_TELFACTOR, npar) == 50);

struct SHORT_TELFACTOR {
  float Conv[4];
  float Rad[4];
  float Heat[4];
  int16_t flags;
  int16_t npar[18];
};
static_assert(sizeof(SHORT_TELFACTOR) == 86);
static_assert(offsetof(SHORT_TELFACTOR, npar) == 50);

// ---------------------------------------------------------------------------------------------
// Special-node records and the node record.

// (special nodes and node records go here)

// ---------------------------------------------------------------------------------------------
// Array headers, material axis records and material records.

// (array headers, material axes and material records go here)

// ---------------------------------------------------------------------------------------------
// Element property records.

// (element property records go here)

// ---------------------------------------------------------------------------------------------
// Load section records.

// (load-case, force/moment and auxiliary records go here)

#pragma pack(pop)

void mhdr_long2short(const LONG_MAIN_HDR* longst, SHORT_MAIN_HDR* shortst);
void ghdr_long2short(const LONG_FGROUP_HDR* longst, SHORT_FGROUP_HDR* shortst);
void elf_long2short(const LONG_ELFACTOR* longst, SHORT_ELFACTOR* shortst);
void telf_long2short(const LONG_TELFACTOR* longst, SHORT_TELFACTOR* shortst);

// (conversions of the node records go here)

// (conversions of the material axis records go here)

// (conversions of the element property records go here)

// (conversions of the load section records go here)

}  // namespace zemb
