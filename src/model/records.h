// Byte layouts of the model file's records.
//
// Every record is a packed struct written as its bytes (the file is little-endian, and so is
// every machine this builds on). Records with node numbers, counts or codes come in a long
// (32-bit) and a short (16-bit) variant with the same fields in the same order; records are
// built in their long layout and narrowed by their *_long2short function just before a short
// file gets them. Each field is described once, on the long variant; a comment that names
// several fields ("end nodes") covers the unmarked ones after it.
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
  int16_t len;      // bytes of this header
  int16_t version;  // format mark: -20 long, 20 short
  int32_t ghlen;    // bytes of one group header
  int32_t txtlen;   // bytes of the title text, its zero byte included
  int32_t nsnodes;  // special-node records
  int32_t nnodes;   // node records
  int32_t ngroups;  // element groups
  int32_t nlcase;   // load cases
  int32_t nfmlc;    // nodal force/moment records
  int16_t flaux;    // auxiliary records present: 2 modal, 1 centrifugal
  int16_t dview;    // display view for the viewer: 7, or 5 for 2-D models
  int16_t nfreq;    // frequencies wanted
  int16_t flags;    // option bits of the master card
  int16_t ndyn;     // analysis code
  int16_t nad;      // always 0
  int32_t keqb;     // the master card's keqb
  int32_t nrsc;     // always 0
  float grav;       // gravitational constant
  fpoint3st xref;   // reference point
  int16_t bcmask;   // boundary-code bits that apply, as in FNODE::bc
  int16_t idmax;    // degrees of freedom per node in use
  int32_t lchoff;   // bytes of all but element and load records
  int32_t runid;    // always 0
  int32_t ll;       // the master card's load case count as read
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

// Short twin of LONG_MAIN_HDR.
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
  int32_t type;      // element type code
  int32_t nele;      // element records of the block
  int32_t fixlen;    // bytes of the element factor record
  int32_t narray;    // arrays of the block
  int32_t proplen;   // bytes of one element record
  int32_t numnode;   // node numbers per element
  int32_t arrayoff;  // first array header, from the group header
  int32_t propoff;   // first element record, from the group header
};
static_assert(sizeof(LONG_FGROUP_HDR) == 32);
static_assert(offsetof(LONG_FGROUP_HDR, propoff) == 28);

// Short twin of LONG_FGROUP_HDR.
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
  float Xgrav[4];    // x gravity factors of the four element load cases
  float Ygrav[4];    // y gravity factors
  float Zgrav[4];    // z gravity factors
  float Therm[4];    // thermal load factors
  float Press[4];    // pressure load factors
  int16_t flags;     // npar[4] for membranes and 2-D solids, else 0
  int32_t npar[18];  // the group control card
};
static_assert(sizeof(LONG_ELFACTOR) == 154);
static_assert(offsetof(LONG_ELFACTOR, Press) == 64);
static_assert(offsetof(LONG_ELFACTOR, flags) == 80);
static_assert(offsetof(LONG_ELFACTOR, npar) == 82);

// Short twin of LONG_ELFACTOR.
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
  float Conv[4];     // convection factors of the four load cases
  float Rad[4];      // radiation factors
  float Heat[4];     // heat generation factors
  int16_t flags;     // always 0
  int32_t npar[18];  // the group control card
};
static_assert(sizeof(LONG_TELFACTOR) == 122);
static_assert(offsetof(LONG_TELFACTOR, flags) == 48);
static_assert(offsetof(LONG_TELFACTOR, npar) == 50);

// Short twin of LONG_TELFACTOR.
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

// A node whose boundary codes make it special: its number and its six codes as read.
struct LONG_SPECIAL_NODE {
  int32_t node;  // node number
  int32_t dx;    // x translation code
  int32_t dy;    // y translation code
  int32_t dz;    // z translation code
  int32_t rx;    // x rotation code
  int32_t ry;    // y rotation code
  int32_t rz;    // z rotation code
};
static_assert(sizeof(LONG_SPECIAL_NODE) == 28);
static_assert(offsetof(LONG_SPECIAL_NODE, node) == 0);
static_assert(offsetof(LONG_SPECIAL_NODE, dx) == 4);
static_assert(offsetof(LONG_SPECIAL_NODE, dy) == 8);
static_assert(offsetof(LONG_SPECIAL_NODE, dz) == 12);
static_assert(offsetof(LONG_SPECIAL_NODE, rx) == 16);
static_assert(offsetof(LONG_SPECIAL_NODE, ry) == 20);
static_assert(offsetof(LONG_SPECIAL_NODE, rz) == 24);

// Short twin of LONG_SPECIAL_NODE.
struct SHORT_SPECIAL_NODE {
  uint16_t node;
  uint16_t dx;
  uint16_t dy;
  uint16_t dz;
  uint16_t rx;
  uint16_t ry;
  uint16_t rz;
};
static_assert(sizeof(SHORT_SPECIAL_NODE) == 14);
static_assert(offsetof(SHORT_SPECIAL_NODE, node) == 0);
static_assert(offsetof(SHORT_SPECIAL_NODE, dx) == 2);
static_assert(offsetof(SHORT_SPECIAL_NODE, dy) == 4);
static_assert(offsetof(SHORT_SPECIAL_NODE, dz) == 6);
static_assert(offsetof(SHORT_SPECIAL_NODE, rx) == 8);
static_assert(offsetof(SHORT_SPECIAL_NODE, ry) == 10);
static_assert(offsetof(SHORT_SPECIAL_NODE, rz) == 12);

// One node: coordinates, boundary-code bits and temperature; the same in both widths.
struct FNODE {
  fpoint3st ptt;  // coordinates
  uint8_t bc;     // boundary-code bits: 32 dx, 16 dy, 8 dz, 4 rx, 2 ry, 1 rz
  uint8_t flags;  // always 0
  float temp;     // nodal temperature
};
static_assert(sizeof(FNODE) == 18);
static_assert(offsetof(FNODE, ptt) == 0);
static_assert(offsetof(FNODE, bc) == 12);
static_assert(offsetof(FNODE, flags) == 13);
static_assert(offsetof(FNODE, temp) == 14);

// ---------------------------------------------------------------------------------------------
// Array headers, material axis records and material records.

// Header of one array of a group block: item count and byte count. Written in the run's width
// directly (no conversion): its writer gets both values as 16-bit numbers.
struct LONG_FARRAY_HDR {
  int32_t nitems;  // items of the array
  int32_t nbytes;  // bytes of one item
};
static_assert(sizeof(LONG_FARRAY_HDR) == 8);
static_assert(offsetof(LONG_FARRAY_HDR, nitems) == 0);
static_assert(offsetof(LONG_FARRAY_HDR, nbytes) == 4);

// Short twin of LONG_FARRAY_HDR.
struct SHORT_FARRAY_HDR {
  uint16_t nitems;
  int16_t nbytes;
};
static_assert(sizeof(SHORT_FARRAY_HDR) == 4);
static_assert(offsetof(SHORT_FARRAY_HDR, nitems) == 0);
static_assert(offsetof(SHORT_FARRAY_HDR, nbytes) == 2);

// Material axis record of the thermal/electrostatic tetrahedra: three material axis numbers.
struct LONG_TY38_MAXIS {
  int32_t nc;  // material axis numbers as read
  int32_t ni;
  int32_t nj;
};
static_assert(sizeof(LONG_TY38_MAXIS) == 12);
static_assert(offsetof(LONG_TY38_MAXIS, nc) == 0);
static_assert(offsetof(LONG_TY38_MAXIS, ni) == 4);
static_assert(offsetof(LONG_TY38_MAXIS, nj) == 8);

// Short twin of LONG_TY38_MAXIS.
struct SHORT_TY38_MAXIS {
  uint16_t nc;
  uint16_t ni;
  uint16_t nj;
};
static_assert(sizeof(SHORT_TY38_MAXIS) == 6);
static_assert(offsetof(SHORT_TY38_MAXIS, nc) == 0);
static_assert(offsetof(SHORT_TY38_MAXIS, ni) == 2);
static_assert(offsetof(SHORT_TY38_MAXIS, nj) == 4);

// The bricks' material axis record has the tetrahedra's layout, so one conversion serves both.
using LONG_TY39_MAXIS = LONG_TY38_MAXIS;
using SHORT_TY39_MAXIS = SHORT_TY38_MAXIS;

// Truss material.
struct TY1_MAT {
  float E;      // Young's modulus
  float Alpha;  // thermal expansion coefficient
  float Wden;   // weight density
  float Area;   // cross-section area
};
static_assert(sizeof(TY1_MAT) == 16);
static_assert(offsetof(TY1_MAT, E) == 0);
static_assert(offsetof(TY1_MAT, Alpha) == 4);
static_assert(offsetof(TY1_MAT, Wden) == 8);
static_assert(offsetof(TY1_MAT, Area) == 12);

// Beam material.
struct TY2_MAT {
  float E;       // Young's modulus
  float GN;      // second elastic constant of the card
  float Wden;    // weight density
  float Alpha1;  // thermal coefficients along the three section axes
  float Alpha2;
  float Alpha3;
  float Tref;  // reference temperature
};
static_assert(sizeof(TY2_MAT) == 28);
static_assert(offsetof(TY2_MAT, E) == 0);
static_assert(offsetof(TY2_MAT, GN) == 4);
static_assert(offsetof(TY2_MAT, Wden) == 8);
static_assert(offsetof(TY2_MAT, Alpha1) == 12);
static_assert(offsetof(TY2_MAT, Alpha2) == 16);
static_assert(offsetof(TY2_MAT, Alpha3) == 20);
static_assert(offsetof(TY2_MAT, Tref) == 24);

// Beam cross-section properties.
struct TY2_SECT {
  float A1;  // axial area
  float S2;  // shear areas about axes 2 and 3
  float S3;
  float T1;  // torsional constant
  float I2;  // moments of inertia about axes 2 and 3
  float I3;
  float Z2;  // section moduli about axes 2 and 3
  float Z3;
};
static_assert(sizeof(TY2_SECT) == 32);
static_assert(offsetof(TY2_SECT, A1) == 0);
static_assert(offsetof(TY2_SECT, S2) == 4);
static_assert(offsetof(TY2_SECT, S3) == 8);
static_assert(offsetof(TY2_SECT, T1) == 12);
static_assert(offsetof(TY2_SECT, I2) == 16);
static_assert(offsetof(TY2_SECT, I3) == 20);
static_assert(offsetof(TY2_SECT, Z2) == 24);
static_assert(offsetof(TY2_SECT, Z3) == 28);

// Beam end forces and moments at ends i and j.
struct TY2_ENDFM {
  fpoint3st fiptt;  // force at end i
  fpoint3st miptt;  // moment at end i
  fpoint3st fjptt;  // force at end j
  fpoint3st mjptt;  // moment at end j
};
static_assert(sizeof(TY2_ENDFM) == 48);
static_assert(offsetof(TY2_ENDFM, fiptt) == 0);
static_assert(offsetof(TY2_ENDFM, miptt) == 12);
static_assert(offsetof(TY2_ENDFM, fjptt) == 24);
static_assert(offsetof(TY2_ENDFM, mjptt) == 36);

// Coded beam load entry: the code number and its eight values.
struct TY2_STIL {
  int16_t NCL;    // code number: 1 cl, 2 cm, 3 tn, 4 dl, 5 tl
  float STIL[8];  // the values; the last four only for dl and tl
};
static_assert(sizeof(TY2_STIL) == 34);
static_assert(offsetof(TY2_STIL, NCL) == 0);
static_assert(offsetof(TY2_STIL, STIL) == 2);

// Membrane / 2-D elasticity material: where its temperature rows start and how many.
struct TY3_MAT {
  int16_t ITC;  // index of the material's first temperature row
  int16_t NTC;  // its temperature rows
  float Wden;   // weight density
  float Wang;   // material angle
};
static_assert(sizeof(TY3_MAT) == 12);
static_assert(offsetof(TY3_MAT, ITC) == 0);
static_assert(offsetof(TY3_MAT, NTC) == 2);
static_assert(offsetof(TY3_MAT, Wden) == 4);
static_assert(offsetof(TY3_MAT, Wang) == 8);

// One temperature row of a membrane / 2-D elasticity material.
struct TY3_TEMP {
  float temp;  // temperature of the row
  float En;    // moduli along n, s, t
  float Es;
  float Et;
  float Muns;  // Poisson's ratios ns, nt, st
  float Munt;
  float Must;
  float Gns;     // shear modulus ns
  float Alphan;  // thermal coefficients along n, s, t
  float Alphas;
  float Alphat;
};
static_assert(sizeof(TY3_TEMP) == 44);
static_assert(offsetof(TY3_TEMP, temp) == 0);
static_assert(offsetof(TY3_TEMP, En) == 4);
static_assert(offsetof(TY3_TEMP, Es) == 8);
static_assert(offsetof(TY3_TEMP, Et) == 12);
static_assert(offsetof(TY3_TEMP, Muns) == 16);
static_assert(offsetof(TY3_TEMP, Munt) == 20);
static_assert(offsetof(TY3_TEMP, Must) == 24);
static_assert(offsetof(TY3_TEMP, Gns) == 28);
static_assert(offsetof(TY3_TEMP, Alphan) == 32);
static_assert(offsetof(TY3_TEMP, Alphas) == 36);
static_assert(offsetof(TY3_TEMP, Alphat) == 40);

// Brick / tetrahedron material.
struct TY5_MAT {
  float EE;     // Young's modulus
  float Mu;     // Poisson's ratio
  float Wden;   // weight density
  float Alpha;  // thermal expansion coefficient
  float Gn;     // the card's fifth value
};
static_assert(sizeof(TY5_MAT) == 20);
static_assert(offsetof(TY5_MAT, EE) == 0);
static_assert(offsetof(TY5_MAT, Mu) == 4);
static_assert(offsetof(TY5_MAT, Wden) == 8);
static_assert(offsetof(TY5_MAT, Alpha) == 12);
static_assert(offsetof(TY5_MAT, Gn) == 16);

// Brick / tetrahedron face load entry.
struct TY5_SLOAD {
  int16_t ltype;  // load kind, as read (kty)
  int16_t iface;  // face number, as read (nface)
  float value;    // load value
  float yref;     // reference y
};
static_assert(sizeof(TY5_SLOAD) == 12);
static_assert(offsetof(TY5_SLOAD, ltype) == 0);
static_assert(offsetof(TY5_SLOAD, iface) == 2);
static_assert(offsetof(TY5_SLOAD, value) == 4);
static_assert(offsetof(TY5_SLOAD, yref) == 8);

// Plate/shell material.
struct TY6_MAT {
  float Ctwm;    // the card's first value
  float Wden;    // weight density
  float Alpha1;  // thermal coefficients along 1 and 2
  float Alpha2;
  float C11;  // constitutive terms
  float C12;
  float C1s;
  float C22;
  float C2s;
  float G;  // shear modulus
};
static_assert(sizeof(TY6_MAT) == 40);
static_assert(offsetof(TY6_MAT, Ctwm) == 0);
static_assert(offsetof(TY6_MAT, Wden) == 4);
static_assert(offsetof(TY6_MAT, Alpha1) == 8);
static_assert(offsetof(TY6_MAT, Alpha2) == 12);
static_assert(offsetof(TY6_MAT, C11) == 16);
static_assert(offsetof(TY6_MAT, C12) == 20);
static_assert(offsetof(TY6_MAT, C1s) == 24);
static_assert(offsetof(TY6_MAT, C22) == 28);
static_assert(offsetof(TY6_MAT, C2s) == 32);
static_assert(offsetof(TY6_MAT, G) == 36);

// Gap element material: its stiffness.
struct TY14_MAT {
  float Stiff;  // gap stiffness
};
static_assert(sizeof(TY14_MAT) == 4);
static_assert(offsetof(TY14_MAT, Stiff) == 0);

// Thin composite material.
struct TY15_MAT {
  float C[8];      // constitutive terms
  float Alpha[7];  // thermal coefficients
};
static_assert(sizeof(TY15_MAT) == 60);
static_assert(offsetof(TY15_MAT, C) == 0);
static_assert(offsetof(TY15_MAT, Alpha) == 32);

// Thick sandwich composite material.
struct TY16_MAT {
  float C[10];     // constitutive terms
  float Alpha[9];  // thermal coefficients
};
static_assert(sizeof(TY16_MAT) == 76);
static_assert(offsetof(TY16_MAT, C) == 0);
static_assert(offsetof(TY16_MAT, Alpha) == 40);

// Head of one laminate: plies of the earlier laminates, its own ply count, its core.
struct TY15_LAMH {
  int16_t offset;  // plies of the earlier laminates (fillers not counted)
  int16_t nlay;    // plies of this laminate
  int16_t core;    // core value as read
};
static_assert(sizeof(TY15_LAMH) == 6);
static_assert(offsetof(TY15_LAMH, offset) == 0);
static_assert(offsetof(TY15_LAMH, nlay) == 2);
static_assert(offsetof(TY15_LAMH, core) == 4);

// One ply of a laminate.
struct TY15_LAMREC {
  int16_t matid;  // the ply's material number
  float thick;    // ply thickness
  float theta;    // ply angle
};
static_assert(sizeof(TY15_LAMREC) == 10);

// The bytes of one laminate in its array: its head and its plies.
constexpr uint32_t laminate_size(uint32_t plies) {
  return static_cast<uint32_t>(sizeof(TY15_LAMH) + plies * sizeof(TY15_LAMREC));
}
static_assert(offsetof(TY15_LAMREC, matid) == 0);
static_assert(offsetof(TY15_LAMREC, thick) == 2);
static_assert(offsetof(TY15_LAMREC, theta) == 6);

// Thermal / electrostatic material: its temperature rows and radiation constants.
struct TY38_MAT {
  int16_t ITC;   // index of the material's first temperature row
  int16_t NTC;   // its temperature rows
  float Wden;    // weight density
  float Sboltz;  // Stefan-Boltzmann constant
  float ATconv;  // the card's convection value
};
static_assert(sizeof(TY38_MAT) == 16);
static_assert(offsetof(TY38_MAT, ITC) == 0);
static_assert(offsetof(TY38_MAT, NTC) == 2);
static_assert(offsetof(TY38_MAT, Wden) == 4);
static_assert(offsetof(TY38_MAT, Sboltz) == 8);
static_assert(offsetof(TY38_MAT, ATconv) == 12);

// One temperature row of a thermal / electrostatic tetrahedron or brick material.
struct TY38_TEMP {
  float temp;  // temperature of the row
  float Ei;    // conductivities along i, j, k
  float Ej;
  float Ek;
  float Cp;  // specific heat
};
static_assert(sizeof(TY38_TEMP) == 20);
static_assert(offsetof(TY38_TEMP, temp) == 0);
static_assert(offsetof(TY38_TEMP, Ei) == 4);
static_assert(offsetof(TY38_TEMP, Ej) == 8);
static_assert(offsetof(TY38_TEMP, Ek) == 12);
static_assert(offsetof(TY38_TEMP, Cp) == 16);

// One temperature row of a 2-D thermal / electrostatic material.
struct TY40_TEMP {
  float temp;  // temperature of the row
  float En;    // conductivities along n, s, t
  float Es;
  float Et;
  float Cp;  // specific heat
};
static_assert(sizeof(TY40_TEMP) == 20);
static_assert(offsetof(TY40_TEMP, temp) == 0);
static_assert(offsetof(TY40_TEMP, En) == 4);
static_assert(offsetof(TY40_TEMP, Es) == 8);
static_assert(offsetof(TY40_TEMP, Et) == 12);
static_assert(offsetof(TY40_TEMP, Cp) == 16);

// Convection and radiation column of a thermal / electrostatic tetrahedron group.
struct TY38_MCOL {
  float Tconv;  // convection temperature
  float Cconv;  // convection coefficient
  float Trad;   // radiation temperature
  float Crad;   // radiation coefficient
  float Hgen;   // heat generation
  float dum;    // always 0
};
static_assert(sizeof(TY38_MCOL) == 24);
static_assert(offsetof(TY38_MCOL, Tconv) == 0);
static_assert(offsetof(TY38_MCOL, Cconv) == 4);
static_assert(offsetof(TY38_MCOL, Trad) == 8);
static_assert(offsetof(TY38_MCOL, Crad) == 12);
static_assert(offsetof(TY38_MCOL, Hgen) == 16);
static_assert(offsetof(TY38_MCOL, dum) == 20);

// ---------------------------------------------------------------------------------------------
// Element property records.

// Truss element: two nodes, material, reference temperature.
struct LONG_TY1_PROP {
  int32_t i;  // end nodes
  int32_t j;
  int16_t Matid;  // material set number
  float Tref;     // reference temperature
};
static_assert(sizeof(LONG_TY1_PROP) == 14);
static_assert(offsetof(LONG_TY1_PROP, i) == 0);
static_assert(offsetof(LONG_TY1_PROP, j) == 4);
static_assert(offsetof(LONG_TY1_PROP, Matid) == 8);
static_assert(offsetof(LONG_TY1_PROP, Tref) == 10);

// Short twin of LONG_TY1_PROP.
struct SHORT_TY1_PROP {
  uint16_t i;
  uint16_t j;
  int16_t Matid;
  float Tref;
};
static_assert(sizeof(SHORT_TY1_PROP) == 10);
static_assert(offsetof(SHORT_TY1_PROP, i) == 0);
static_assert(offsetof(SHORT_TY1_PROP, j) == 2);
static_assert(offsetof(SHORT_TY1_PROP, Matid) == 4);
static_assert(offsetof(SHORT_TY1_PROP, Tref) == 6);

// Beam element: end nodes, orientation node, end releases and end offsets.
struct LONG_TY2_PROP {
  int32_t i;  // end nodes
  int32_t j;
  int32_t k;        // orientation node
  int16_t Matid;    // material set number
  int16_t Areaid;   // section number
  int16_t ilc[4];   // element load case entries
  int8_t irel;      // release mask of end i (endrel)
  int8_t jrel;      // release mask of end j
  fpoint3st idptt;  // offset of end i
  fpoint3st jdptt;  // offset of end j
};
static_assert(sizeof(LONG_TY2_PROP) == 50);
static_assert(offsetof(LONG_TY2_PROP, i) == 0);
static_assert(offsetof(LONG_TY2_PROP, j) == 4);
static_assert(offsetof(LONG_TY2_PROP, k) == 8);
static_assert(offsetof(LONG_TY2_PROP, Matid) == 12);
static_assert(offsetof(LONG_TY2_PROP, Areaid) == 14);
static_assert(offsetof(LONG_TY2_PROP, ilc) == 16);
static_assert(offsetof(LONG_TY2_PROP, irel) == 24);
static_assert(offsetof(LONG_TY2_PROP, jrel) == 25);
static_assert(offsetof(LONG_TY2_PROP, idptt) == 26);
static_assert(offsetof(LONG_TY2_PROP, jdptt) == 38);

// Short twin of LONG_TY2_PROP.
struct SHORT_TY2_PROP {
  uint16_t i;
  uint16_t j;
  uint16_t k;
  int16_t Matid;
  int16_t Areaid;
  int16_t ilc[4];
  int8_t irel;
  int8_t jrel;
  fpoint3st idptt;
  fpoint3st jdptt;
};
static_assert(sizeof(SHORT_TY2_PROP) == 44);
static_assert(offsetof(SHORT_TY2_PROP, i) == 0);
static_assert(offsetof(SHORT_TY2_PROP, j) == 2);
static_assert(offsetof(SHORT_TY2_PROP, k) == 4);
static_assert(offsetof(SHORT_TY2_PROP, Matid) == 6);
static_assert(offsetof(SHORT_TY2_PROP, Areaid) == 8);
static_assert(offsetof(SHORT_TY2_PROP, ilc) == 10);
static_assert(offsetof(SHORT_TY2_PROP, irel) == 18);
static_assert(offsetof(SHORT_TY2_PROP, jrel) == 19);
static_assert(offsetof(SHORT_TY2_PROP, idptt) == 20);
static_assert(offsetof(SHORT_TY2_PROP, jdptt) == 32);

// Membrane / 2-D elasticity element (types 3 and 4).
struct LONG_TY3_PROP {
  int32_t i;  // corner nodes
  int32_t j;
  int32_t k;
  int32_t l;
  int16_t Matid;  // material set number
  float Thick;    // thickness
  float Wang;     // material angle of the material set
  float Tref;     // reference temperature
  float Presij;   // pressure on side i-j
};
static_assert(sizeof(LONG_TY3_PROP) == 34);
static_assert(offsetof(LONG_TY3_PROP, i) == 0);
static_assert(offsetof(LONG_TY3_PROP, j) == 4);
static_assert(offsetof(LONG_TY3_PROP, k) == 8);
static_assert(offsetof(LONG_TY3_PROP, l) == 12);
static_assert(offsetof(LONG_TY3_PROP, Matid) == 16);
static_assert(offsetof(LONG_TY3_PROP, Thick) == 18);
static_assert(offsetof(LONG_TY3_PROP, Wang) == 22);
static_assert(offsetof(LONG_TY3_PROP, Tref) == 26);
static_assert(offsetof(LONG_TY3_PROP, Presij) == 30);

// Short twin of LONG_TY3_PROP.
struct SHORT_TY3_PROP {
  uint16_t i;
  uint16_t j;
  uint16_t k;
  uint16_t l;
  int16_t Matid;
  float Thick;
  float Wang;
  float Tref;
  float Presij;
};
static_assert(sizeof(SHORT_TY3_PROP) == 26);
static_assert(offsetof(SHORT_TY3_PROP, i) == 0);
static_assert(offsetof(SHORT_TY3_PROP, j) == 2);
static_assert(offsetof(SHORT_TY3_PROP, k) == 4);
static_assert(offsetof(SHORT_TY3_PROP, l) == 6);
static_assert(offsetof(SHORT_TY3_PROP, Matid) == 8);
static_assert(offsetof(SHORT_TY3_PROP, Thick) == 10);
static_assert(offsetof(SHORT_TY3_PROP, Wang) == 14);
static_assert(offsetof(SHORT_TY3_PROP, Tref) == 18);
static_assert(offsetof(SHORT_TY3_PROP, Presij) == 22);

// Brick element: eight nodes, face loads, integration order.
struct LONG_TY5_PROP {
  int32_t n1;  // corner nodes
  int32_t n2;
  int32_t n3;
  int32_t n4;
  int32_t n5;
  int32_t n6;
  int32_t n7;
  int32_t n8;
  int16_t Matid;     // material set number
  int16_t Sload[4];  // face load entries
  int16_t Iorder;    // integration order
  float Tref;        // reference temperature
};
static_assert(sizeof(LONG_TY5_PROP) == 48);
static_assert(offsetof(LONG_TY5_PROP, n1) == 0);
static_assert(offsetof(LONG_TY5_PROP, n2) == 4);
static_assert(offsetof(LONG_TY5_PROP, n3) == 8);
static_assert(offsetof(LONG_TY5_PROP, n4) == 12);
static_assert(offsetof(LONG_TY5_PROP, n5) == 16);
static_assert(offsetof(LONG_TY5_PROP, n6) == 20);
static_assert(offsetof(LONG_TY5_PROP, n7) == 24);
static_assert(offsetof(LONG_TY5_PROP, n8) == 28);
static_assert(offsetof(LONG_TY5_PROP, Matid) == 32);
static_assert(offsetof(LONG_TY5_PROP, Sload) == 34);
static_assert(offsetof(LONG_TY5_PROP, Iorder) == 42);
static_assert(offsetof(LONG_TY5_PROP, Tref) == 44);

// Short twin of LONG_TY5_PROP.
struct SHORT_TY5_PROP {
  uint16_t n1;
  uint16_t n2;
  uint16_t n3;
  uint16_t n4;
  uint16_t n5;
  uint16_t n6;
  uint16_t n7;
  uint16_t n8;
  int16_t Matid;
  int16_t Sload[4];
  int16_t Iorder;
  float Tref;
};
static_assert(sizeof(SHORT_TY5_PROP) == 32);
static_assert(offsetof(SHORT_TY5_PROP, n1) == 0);
static_assert(offsetof(SHORT_TY5_PROP, n2) == 2);
static_assert(offsetof(SHORT_TY5_PROP, n3) == 4);
static_assert(offsetof(SHORT_TY5_PROP, n4) == 6);
static_assert(offsetof(SHORT_TY5_PROP, n5) == 8);
static_assert(offsetof(SHORT_TY5_PROP, n6) == 10);
static_assert(offsetof(SHORT_TY5_PROP, n7) == 12);
static_assert(offsetof(SHORT_TY5_PROP, n8) == 14);
static_assert(offsetof(SHORT_TY5_PROP, Matid) == 16);
static_assert(offsetof(SHORT_TY5_PROP, Sload) == 18);
static_assert(offsetof(SHORT_TY5_PROP, Iorder) == 26);
static_assert(offsetof(SHORT_TY5_PROP, Tref) == 28);

// Plate/shell element: four corners and the orientation node.
struct LONG_TY6_PROP {
  int32_t i;  // corner nodes
  int32_t j;
  int32_t k;
  int32_t l;
  int32_t o;      // orientation node
  int16_t Matid;  // material set number
  float Thick;    // thickness
  float Press;    // pressure
  float TM;       // mean temperature
  float TG;       // temperature gradient
};
static_assert(sizeof(LONG_TY6_PROP) == 38);
static_assert(offsetof(LONG_TY6_PROP, i) == 0);
static_assert(offsetof(LONG_TY6_PROP, j) == 4);
static_assert(offsetof(LONG_TY6_PROP, k) == 8);
static_assert(offsetof(LONG_TY6_PROP, l) == 12);
static_assert(offsetof(LONG_TY6_PROP, o) == 16);
static_assert(offsetof(LONG_TY6_PROP, Matid) == 20);
static_assert(offsetof(LONG_TY6_PROP, Thick) == 22);
static_assert(offsetof(LONG_TY6_PROP, Press) == 26);
static_assert(offsetof(LONG_TY6_PROP, TM) == 30);
static_assert(offsetof(LONG_TY6_PROP, TG) == 34);

// Short twin of LONG_TY6_PROP.
struct SHORT_TY6_PROP {
  uint16_t i;
  uint16_t j;
  uint16_t k;
  uint16_t l;
  uint16_t o;
  int16_t Matid;
  float Thick;
  float Press;
  float TM;
  float TG;
};
static_assert(sizeof(SHORT_TY6_PROP) == 28);
static_assert(offsetof(SHORT_TY6_PROP, i) == 0);
static_assert(offsetof(SHORT_TY6_PROP, j) == 2);
static_assert(offsetof(SHORT_TY6_PROP, k) == 4);
static_assert(offsetof(SHORT_TY6_PROP, l) == 6);
static_assert(offsetof(SHORT_TY6_PROP, o) == 8);
static_assert(offsetof(SHORT_TY6_PROP, Matid) == 10);
static_assert(offsetof(SHORT_TY6_PROP, Thick) == 12);
static_assert(offsetof(SHORT_TY6_PROP, Press) == 16);
static_assert(offsetof(SHORT_TY6_PROP, TM) == 20);
static_assert(offsetof(SHORT_TY6_PROP, TG) == 24);

// Boundary element: the node it acts on, direction nodes, codes and springs.
struct LONG_TY7_PROP {
  int32_t np;  // the node it acts on
  int32_t i;   // direction nodes
  int32_t j;
  int32_t k;
  int32_t l;
  int8_t Tcode;  // translation code (low 8 bits)
  int8_t Rcode;  // rotation code (low 8 bits)
  float SD;      // specified displacement
  float SR;      // specified rotation
  float Trace;   // spring stiffness
};
static_assert(sizeof(LONG_TY7_PROP) == 34);
static_assert(offsetof(LONG_TY7_PROP, np) == 0);
static_assert(offsetof(LONG_TY7_PROP, i) == 4);
static_assert(offsetof(LONG_TY7_PROP, j) == 8);
static_assert(offsetof(LONG_TY7_PROP, k) == 12);
static_assert(offsetof(LONG_TY7_PROP, l) == 16);
static_assert(offsetof(LONG_TY7_PROP, Tcode) == 20);
static_assert(offsetof(LONG_TY7_PROP, Rcode) == 21);
static_assert(offsetof(LONG_TY7_PROP, SD) == 22);
static_assert(offsetof(LONG_TY7_PROP, SR) == 26);
static_assert(offsetof(LONG_TY7_PROP, Trace) == 30);

// Short twin of LONG_TY7_PROP.
struct SHORT_TY7_PROP {
  uint16_t np;
  uint16_t i;
  uint16_t j;
  uint16_t k;
  uint16_t l;
  int8_t Tcode;
  int8_t Rcode;
  float SD;
  float SR;
  float Trace;
};
static_assert(sizeof(SHORT_TY7_PROP) == 24);
static_assert(offsetof(SHORT_TY7_PROP, np) == 0);
static_assert(offsetof(SHORT_TY7_PROP, i) == 2);
static_assert(offsetof(SHORT_TY7_PROP, j) == 4);
static_assert(offsetof(SHORT_TY7_PROP, k) == 6);
static_assert(offsetof(SHORT_TY7_PROP, l) == 8);
static_assert(offsetof(SHORT_TY7_PROP, Tcode) == 10);
static_assert(offsetof(SHORT_TY7_PROP, Rcode) == 11);
static_assert(offsetof(SHORT_TY7_PROP, SD) == 12);
static_assert(offsetof(SHORT_TY7_PROP, SR) == 16);
static_assert(offsetof(SHORT_TY7_PROP, Trace) == 20);

// Tetrahedron element: ten nodes, face loads, integration order.
struct LONG_TY9_PROP {
  int32_t n1;  // nodes: corners, then mid-sides
  int32_t n2;
  int32_t n3;
  int32_t n4;
  int32_t n5;
  int32_t n6;
  int32_t n7;
  int32_t n8;
  int32_t n9;
  int32_t n10;
  int16_t Matid;     // material set number
  int16_t Sload[4];  // face load entries
  int16_t Iorder;    // integration order
  float Tref;        // reference temperature
};
static_assert(sizeof(LONG_TY9_PROP) == 56);
static_assert(offsetof(LONG_TY9_PROP, n1) == 0);
static_assert(offsetof(LONG_TY9_PROP, n2) == 4);
static_assert(offsetof(LONG_TY9_PROP, n3) == 8);
static_assert(offsetof(LONG_TY9_PROP, n4) == 12);
static_assert(offsetof(LONG_TY9_PROP, n5) == 16);
static_assert(offsetof(LONG_TY9_PROP, n6) == 20);
static_assert(offsetof(LONG_TY9_PROP, n7) == 24);
static_assert(offsetof(LONG_TY9_PROP, n8) == 28);
static_assert(offsetof(LONG_TY9_PROP, n9) == 32);
static_assert(offsetof(LONG_TY9_PROP, n10) == 36);
static_assert(offsetof(LONG_TY9_PROP, Matid) == 40);
static_assert(offsetof(LONG_TY9_PROP, Sload) == 42);
static_assert(offsetof(LONG_TY9_PROP, Iorder) == 50);
static_assert(offsetof(LONG_TY9_PROP, Tref) == 52);

// Short twin of LONG_TY9_PROP.
struct SHORT_TY9_PROP {
  uint16_t n1;
  uint16_t n2;
  uint16_t n3;
  uint16_t n4;
  uint16_t n5;
  uint16_t n6;
  uint16_t n7;
  uint16_t n8;
  uint16_t n9;
  uint16_t n10;
  int16_t Matid;
  int16_t Sload[4];
  int16_t Iorder;
  float Tref;
};
static_assert(sizeof(SHORT_TY9_PROP) == 36);
static_assert(offsetof(SHORT_TY9_PROP, n1) == 0);
static_assert(offsetof(SHORT_TY9_PROP, n2) == 2);
static_assert(offsetof(SHORT_TY9_PROP, n3) == 4);
static_assert(offsetof(SHORT_TY9_PROP, n4) == 6);
static_assert(offsetof(SHORT_TY9_PROP, n5) == 8);
static_assert(offsetof(SHORT_TY9_PROP, n6) == 10);
static_assert(offsetof(SHORT_TY9_PROP, n7) == 12);
static_assert(offsetof(SHORT_TY9_PROP, n8) == 14);
static_assert(offsetof(SHORT_TY9_PROP, n9) == 16);
static_assert(offsetof(SHORT_TY9_PROP, n10) == 18);
static_assert(offsetof(SHORT_TY9_PROP, Matid) == 20);
static_assert(offsetof(SHORT_TY9_PROP, Sload) == 22);
static_assert(offsetof(SHORT_TY9_PROP, Iorder) == 30);
static_assert(offsetof(SHORT_TY9_PROP, Tref) == 32);

// Rigid element: primary and secondary node, node count.
struct LONG_TY13_PROP {
  int32_t pri;  // primary node
  int32_t sec;  // secondary node of this link
  int32_t nb;   // element's 1-based position in the group
  int16_t nn;   // element's links
};
static_assert(sizeof(LONG_TY13_PROP) == 14);
static_assert(offsetof(LONG_TY13_PROP, pri) == 0);
static_assert(offsetof(LONG_TY13_PROP, sec) == 4);
static_assert(offsetof(LONG_TY13_PROP, nb) == 8);
static_assert(offsetof(LONG_TY13_PROP, nn) == 12);

// Short twin of LONG_TY13_PROP.
struct SHORT_TY13_PROP {
  uint16_t pri;
  uint16_t sec;
  uint16_t nb;
  int16_t nn;
};
static_assert(sizeof(SHORT_TY13_PROP) == 8);
static_assert(offsetof(SHORT_TY13_PROP, pri) == 0);
static_assert(offsetof(SHORT_TY13_PROP, sec) == 2);
static_assert(offsetof(SHORT_TY13_PROP, nb) == 4);
static_assert(offsetof(SHORT_TY13_PROP, nn) == 6);

// Gap element: two nodes, material, stiffness, code.
struct LONG_TY14_PROP {
  int32_t i;  // end nodes
  int32_t j;
  int16_t Matid;  // material set number
  float Stiff;    // stiffness of the material set
  int16_t Icode;  // code as read
};
static_assert(sizeof(LONG_TY14_PROP) == 16);
static_assert(offsetof(LONG_TY14_PROP, i) == 0);
static_assert(offsetof(LONG_TY14_PROP, j) == 4);
static_assert(offsetof(LONG_TY14_PROP, Matid) == 8);
static_assert(offsetof(LONG_TY14_PROP, Stiff) == 10);
static_assert(offsetof(LONG_TY14_PROP, Icode) == 14);

// Short twin of LONG_TY14_PROP.
struct SHORT_TY14_PROP {
  uint16_t i;
  uint16_t j;
  int16_t Matid;
  float Stiff;
  int16_t Icode;
};
static_assert(sizeof(SHORT_TY14_PROP) == 12);
static_assert(offsetof(SHORT_TY14_PROP, i) == 0);
static_assert(offsetof(SHORT_TY14_PROP, j) == 2);
static_assert(offsetof(SHORT_TY14_PROP, Matid) == 4);
static_assert(offsetof(SHORT_TY14_PROP, Stiff) == 6);
static_assert(offsetof(SHORT_TY14_PROP, Icode) == 10);

// Composite element (types 15 and 16): four nodes and its laminate.
struct LONG_TY15_PROP {
  int32_t i;  // corner nodes
  int32_t j;
  int32_t k;
  int32_t l;
  int32_t Ncode;  // code as read
  int32_t Lamno;  // laminate number
  float Angle;    // laminate angle
  float Press;    // pressure
  float Dtcur;    // temperature change of cure
  float Tref;     // reference temperature
};
static_assert(sizeof(LONG_TY15_PROP) == 40);
static_assert(offsetof(LONG_TY15_PROP, i) == 0);
static_assert(offsetof(LONG_TY15_PROP, j) == 4);
static_assert(offsetof(LONG_TY15_PROP, k) == 8);
static_assert(offsetof(LONG_TY15_PROP, l) == 12);
static_assert(offsetof(LONG_TY15_PROP, Ncode) == 16);
static_assert(offsetof(LONG_TY15_PROP, Lamno) == 20);
static_assert(offsetof(LONG_TY15_PROP, Angle) == 24);
static_assert(offsetof(LONG_TY15_PROP, Press) == 28);
static_assert(offsetof(LONG_TY15_PROP, Dtcur) == 32);
static_assert(offsetof(LONG_TY15_PROP, Tref) == 36);

// Short twin of LONG_TY15_PROP.
struct SHORT_TY15_PROP {
  uint16_t i;
  uint16_t j;
  uint16_t k;
  uint16_t l;
  int16_t Ncode;
  int16_t Lamno;
  float Angle;
  float Press;
  float Dtcur;
  float Tref;
};
static_assert(sizeof(SHORT_TY15_PROP) == 28);
static_assert(offsetof(SHORT_TY15_PROP, i) == 0);
static_assert(offsetof(SHORT_TY15_PROP, j) == 2);
static_assert(offsetof(SHORT_TY15_PROP, k) == 4);
static_assert(offsetof(SHORT_TY15_PROP, l) == 6);
static_assert(offsetof(SHORT_TY15_PROP, Ncode) == 8);
static_assert(offsetof(SHORT_TY15_PROP, Lamno) == 10);
static_assert(offsetof(SHORT_TY15_PROP, Angle) == 12);
static_assert(offsetof(SHORT_TY15_PROP, Press) == 16);
static_assert(offsetof(SHORT_TY15_PROP, Dtcur) == 20);
static_assert(offsetof(SHORT_TY15_PROP, Tref) == 24);

// Thermal / voltage boundary element (types 35 and 45).
struct LONG_TY35_PROP {
  int32_t np;   // the node it acts on
  float Temp;   // temperature (or voltage)
  float Trace;  // the card's fifth value
};
static_assert(sizeof(LONG_TY35_PROP) == 12);
static_assert(offsetof(LONG_TY35_PROP, np) == 0);
static_assert(offsetof(LONG_TY35_PROP, Temp) == 4);
static_assert(offsetof(LONG_TY35_PROP, Trace) == 8);

// Short twin of LONG_TY35_PROP.
struct SHORT_TY35_PROP {
  uint16_t np;
  float Temp;
  float Trace;
};
static_assert(sizeof(SHORT_TY35_PROP) == 10);
static_assert(offsetof(SHORT_TY35_PROP, np) == 0);
static_assert(offsetof(SHORT_TY35_PROP, Temp) == 2);
static_assert(offsetof(SHORT_TY35_PROP, Trace) == 6);

// Thermal / electrostatic tetrahedron (types 38 and 48).
struct LONG_TY38_PROP {
  int32_t n1;  // nodes: corners, then mid-sides
  int32_t n2;
  int32_t n3;
  int32_t n4;
  int32_t n5;
  int32_t n6;
  int32_t n7;
  int32_t n8;
  int32_t n9;
  int32_t n10;
  int16_t Matid;      // material set number
  int16_t Maxis;      // material axis number
  int16_t RSint;      // integration order in r and s
  int16_t Tint;       // integration order in t
  int16_t BCface[5];  // convection/radiation column of each face
};
static_assert(sizeof(LONG_TY38_PROP) == 58);
static_assert(offsetof(LONG_TY38_PROP, n1) == 0);
static_assert(offsetof(LONG_TY38_PROP, n2) == 4);
static_assert(offsetof(LONG_TY38_PROP, n3) == 8);
static_assert(offsetof(LONG_TY38_PROP, n4) == 12);
static_assert(offsetof(LONG_TY38_PROP, n5) == 16);
static_assert(offsetof(LONG_TY38_PROP, n6) == 20);
static_assert(offsetof(LONG_TY38_PROP, n7) == 24);
static_assert(offsetof(LONG_TY38_PROP, n8) == 28);
static_assert(offsetof(LONG_TY38_PROP, n9) == 32);
static_assert(offsetof(LONG_TY38_PROP, n10) == 36);
static_assert(offsetof(LONG_TY38_PROP, Matid) == 40);
static_assert(offsetof(LONG_TY38_PROP, Maxis) == 42);
static_assert(offsetof(LONG_TY38_PROP, RSint) == 44);
static_assert(offsetof(LONG_TY38_PROP, Tint) == 46);
static_assert(offsetof(LONG_TY38_PROP, BCface) == 48);

// Short twin of LONG_TY38_PROP.
struct SHORT_TY38_PROP {
  uint16_t n1;
  uint16_t n2;
  uint16_t n3;
  uint16_t n4;
  uint16_t n5;
  uint16_t n6;
  uint16_t n7;
  uint16_t n8;
  uint16_t n9;
  uint16_t n10;
  int16_t Matid;
  int16_t Maxis;
  int16_t RSint;
  int16_t Tint;
  int16_t BCface[5];
};
static_assert(sizeof(SHORT_TY38_PROP) == 38);
static_assert(offsetof(SHORT_TY38_PROP, n1) == 0);
static_assert(offsetof(SHORT_TY38_PROP, n2) == 2);
static_assert(offsetof(SHORT_TY38_PROP, n3) == 4);
static_assert(offsetof(SHORT_TY38_PROP, n4) == 6);
static_assert(offsetof(SHORT_TY38_PROP, n5) == 8);
static_assert(offsetof(SHORT_TY38_PROP, n6) == 10);
static_assert(offsetof(SHORT_TY38_PROP, n7) == 12);
static_assert(offsetof(SHORT_TY38_PROP, n8) == 14);
static_assert(offsetof(SHORT_TY38_PROP, n9) == 16);
static_assert(offsetof(SHORT_TY38_PROP, n10) == 18);
static_assert(offsetof(SHORT_TY38_PROP, Matid) == 20);
static_assert(offsetof(SHORT_TY38_PROP, Maxis) == 22);
static_assert(offsetof(SHORT_TY38_PROP, RSint) == 24);
static_assert(offsetof(SHORT_TY38_PROP, Tint) == 26);
static_assert(offsetof(SHORT_TY38_PROP, BCface) == 28);

// Thermal / electrostatic brick (types 39 and 49).
struct LONG_TY39_PROP {
  int32_t n1;  // corner nodes
  int32_t n2;
  int32_t n3;
  int32_t n4;
  int32_t n5;
  int32_t n6;
  int32_t n7;
  int32_t n8;
  int16_t Matid;   // material set number
  int16_t Maxis;   // material axis number
  int16_t RSint;   // integration order in r and s
  int16_t Tint;    // integration order in t
  int16_t BCface;  // faces with convection or radiation
  float Tconv;     // convection temperature
  float Cconv;     // convection coefficient
  float Trad;      // radiation temperature
  float Crad;      // radiation coefficient
  float HTgen;     // heat generation
};
static_assert(sizeof(LONG_TY39_PROP) == 62);
static_assert(offsetof(LONG_TY39_PROP, n1) == 0);
static_assert(offsetof(LONG_TY39_PROP, n2) == 4);
static_assert(offsetof(LONG_TY39_PROP, n3) == 8);
static_assert(offsetof(LONG_TY39_PROP, n4) == 12);
static_assert(offsetof(LONG_TY39_PROP, n5) == 16);
static_assert(offsetof(LONG_TY39_PROP, n6) == 20);
static_assert(offsetof(LONG_TY39_PROP, n7) == 24);
static_assert(offsetof(LONG_TY39_PROP, n8) == 28);
static_assert(offsetof(LONG_TY39_PROP, Matid) == 32);
static_assert(offsetof(LONG_TY39_PROP, Maxis) == 34);
static_assert(offsetof(LONG_TY39_PROP, RSint) == 36);
static_assert(offsetof(LONG_TY39_PROP, Tint) == 38);
static_assert(offsetof(LONG_TY39_PROP, BCface) == 40);
static_assert(offsetof(LONG_TY39_PROP, Tconv) == 42);
static_assert(offsetof(LONG_TY39_PROP, Cconv) == 46);
static_assert(offsetof(LONG_TY39_PROP, Trad) == 50);
static_assert(offsetof(LONG_TY39_PROP, Crad) == 54);
static_assert(offsetof(LONG_TY39_PROP, HTgen) == 58);

// Short twin of LONG_TY39_PROP.
struct SHORT_TY39_PROP {
  uint16_t n1;
  uint16_t n2;
  uint16_t n3;
  uint16_t n4;
  uint16_t n5;
  uint16_t n6;
  uint16_t n7;
  uint16_t n8;
  int16_t Matid;
  int16_t Maxis;
  int16_t RSint;
  int16_t Tint;
  int16_t BCface;
  float Tconv;
  float Cconv;
  float Trad;
  float Crad;
  float HTgen;
};
static_assert(sizeof(SHORT_TY39_PROP) == 46);
static_assert(offsetof(SHORT_TY39_PROP, n1) == 0);
static_assert(offsetof(SHORT_TY39_PROP, n2) == 2);
static_assert(offsetof(SHORT_TY39_PROP, n3) == 4);
static_assert(offsetof(SHORT_TY39_PROP, n4) == 6);
static_assert(offsetof(SHORT_TY39_PROP, n5) == 8);
static_assert(offsetof(SHORT_TY39_PROP, n6) == 10);
static_assert(offsetof(SHORT_TY39_PROP, n7) == 12);
static_assert(offsetof(SHORT_TY39_PROP, n8) == 14);
static_assert(offsetof(SHORT_TY39_PROP, Matid) == 16);
static_assert(offsetof(SHORT_TY39_PROP, Maxis) == 18);
static_assert(offsetof(SHORT_TY39_PROP, RSint) == 20);
static_assert(offsetof(SHORT_TY39_PROP, Tint) == 22);
static_assert(offsetof(SHORT_TY39_PROP, BCface) == 24);
static_assert(offsetof(SHORT_TY39_PROP, Tconv) == 26);
static_assert(offsetof(SHORT_TY39_PROP, Cconv) == 30);
static_assert(offsetof(SHORT_TY39_PROP, Trad) == 34);
static_assert(offsetof(SHORT_TY39_PROP, Crad) == 38);
static_assert(offsetof(SHORT_TY39_PROP, HTgen) == 42);

// 2-D thermal / electrostatic element (types 40 and 50).
struct LONG_TY40_PROP {
  int32_t i;  // corner nodes
  int32_t j;
  int32_t k;
  int32_t l;
  int16_t Matid;   // material set number
  int16_t BCface;  // sides with convection or radiation
  float Tconv;     // convection temperature
  float Cconv;     // convection coefficient
  float Trad;      // radiation temperature
  float Crad;      // radiation coefficient
  float HTgen;     // heat generation
  float Thick;     // thickness
};
static_assert(sizeof(LONG_TY40_PROP) == 44);
static_assert(offsetof(LONG_TY40_PROP, i) == 0);
static_assert(offsetof(LONG_TY40_PROP, j) == 4);
static_assert(offsetof(LONG_TY40_PROP, k) == 8);
static_assert(offsetof(LONG_TY40_PROP, l) == 12);
static_assert(offsetof(LONG_TY40_PROP, Matid) == 16);
static_assert(offsetof(LONG_TY40_PROP, BCface) == 18);
static_assert(offsetof(LONG_TY40_PROP, Tconv) == 20);
static_assert(offsetof(LONG_TY40_PROP, Cconv) == 24);
static_assert(offsetof(LONG_TY40_PROP, Trad) == 28);
static_assert(offsetof(LONG_TY40_PROP, Crad) == 32);
static_assert(offsetof(LONG_TY40_PROP, HTgen) == 36);
static_assert(offsetof(LONG_TY40_PROP, Thick) == 40);

// Short twin of LONG_TY40_PROP.
struct SHORT_TY40_PROP {
  uint16_t i;
  uint16_t j;
  uint16_t k;
  uint16_t l;
  int16_t Matid;
  int16_t BCface;
  float Tconv;
  float Cconv;
  float Trad;
  float Crad;
  float HTgen;
  float Thick;
};
static_assert(sizeof(SHORT_TY40_PROP) == 36);
static_assert(offsetof(SHORT_TY40_PROP, i) == 0);
static_assert(offsetof(SHORT_TY40_PROP, j) == 2);
static_assert(offsetof(SHORT_TY40_PROP, k) == 4);
static_assert(offsetof(SHORT_TY40_PROP, l) == 6);
static_assert(offsetof(SHORT_TY40_PROP, Matid) == 8);
static_assert(offsetof(SHORT_TY40_PROP, BCface) == 10);
static_assert(offsetof(SHORT_TY40_PROP, Tconv) == 12);
static_assert(offsetof(SHORT_TY40_PROP, Cconv) == 16);
static_assert(offsetof(SHORT_TY40_PROP, Trad) == 20);
static_assert(offsetof(SHORT_TY40_PROP, Crad) == 24);
static_assert(offsetof(SHORT_TY40_PROP, HTgen) == 28);
static_assert(offsetof(SHORT_TY40_PROP, Thick) == 32);

// ---------------------------------------------------------------------------------------------
// Load section records.

// One load case: where its force/moment records start, its number, factors and flags.
struct LONG_FLCASE {
  int32_t offset;  // index of the case's first LCFM record
  int32_t number;  // its LCFM records
  float elm[4];    // the case's factor card
  int32_t flags;   // always 0
};
static_assert(sizeof(LONG_FLCASE) == 28);
static_assert(offsetof(LONG_FLCASE, offset) == 0);
static_assert(offsetof(LONG_FLCASE, number) == 4);
static_assert(offsetof(LONG_FLCASE, elm) == 8);
static_assert(offsetof(LONG_FLCASE, flags) == 24);

// Short twin of LONG_FLCASE.
struct SHORT_FLCASE {
  uint16_t offset;
  uint16_t number;
  float elm[4];
  int16_t flags;
};
static_assert(sizeof(SHORT_FLCASE) == 22);
static_assert(offsetof(SHORT_FLCASE, offset) == 0);
static_assert(offsetof(SHORT_FLCASE, number) == 2);
static_assert(offsetof(SHORT_FLCASE, elm) == 4);
static_assert(offsetof(SHORT_FLCASE, flags) == 20);

// One nodal force/moment entry of a load case.
struct LONG_LCFM {
  int32_t node;    // node number
  fpoint3st fvec;  // force
  fpoint3st mvec;  // moment
};
static_assert(sizeof(LONG_LCFM) == 28);
static_assert(offsetof(LONG_LCFM, node) == 0);
static_assert(offsetof(LONG_LCFM, fvec) == 4);
static_assert(offsetof(LONG_LCFM, mvec) == 16);

// Short twin of LONG_LCFM.
struct SHORT_LCFM {
  uint16_t node;
  fpoint3st fvec;
  fpoint3st mvec;
};
static_assert(sizeof(SHORT_LCFM) == 26);
static_assert(offsetof(SHORT_LCFM, node) == 0);
static_assert(offsetof(SHORT_LCFM, fvec) == 2);
static_assert(offsetof(SHORT_LCFM, mvec) == 14);

// Centrifugal load: record size and kind, load case, axis, speed, a point on the axis.
struct LONG_AUX_CENTRIF {
  int32_t len;    // bytes of this record
  int32_t id;     // record kind
  int32_t lcase;  // load case
  int32_t axis;   // axis of rotation
  float rpm;      // speed of rotation
  fpoint3st ptt;  // a point on the axis
};
static_assert(sizeof(LONG_AUX_CENTRIF) == 32);
static_assert(offsetof(LONG_AUX_CENTRIF, len) == 0);
static_assert(offsetof(LONG_AUX_CENTRIF, id) == 4);
static_assert(offsetof(LONG_AUX_CENTRIF, lcase) == 8);
static_assert(offsetof(LONG_AUX_CENTRIF, axis) == 12);
static_assert(offsetof(LONG_AUX_CENTRIF, rpm) == 16);
static_assert(offsetof(LONG_AUX_CENTRIF, ptt) == 20);

// Short twin of LONG_AUX_CENTRIF.
struct SHORT_AUX_CENTRIF {
  int16_t len;
  int16_t id;
  int16_t lcase;
  int16_t axis;
  float rpm;
  fpoint3st ptt;
};
static_assert(sizeof(SHORT_AUX_CENTRIF) == 24);
static_assert(offsetof(SHORT_AUX_CENTRIF, len) == 0);
static_assert(offsetof(SHORT_AUX_CENTRIF, id) == 2);
static_assert(offsetof(SHORT_AUX_CENTRIF, lcase) == 4);
static_assert(offsetof(SHORT_AUX_CENTRIF, axis) == 6);
static_assert(offsetof(SHORT_AUX_CENTRIF, rpm) == 8);
static_assert(offsetof(SHORT_AUX_CENTRIF, ptt) == 12);

// Modal analysis controls: record size and kind, the modal card's integers and reals.
struct LONG_AUX_MODE {
  int32_t len;   // bytes of this record
  int32_t id;    // record kind
  int32_t IFPR;  // modal card integers
  int32_t IFSS;
  int32_t NITER;  // iterations
  int32_t NFO;
  int32_t NSF;
  int32_t NORTH;
  float RTOL;   // tolerance
  float COFQ;   // cut-off frequency
  float SHIFT;  // shift
};
static_assert(sizeof(LONG_AUX_MODE) == 44);
static_assert(offsetof(LONG_AUX_MODE, len) == 0);
static_assert(offsetof(LONG_AUX_MODE, id) == 4);
static_assert(offsetof(LONG_AUX_MODE, IFPR) == 8);
static_assert(offsetof(LONG_AUX_MODE, IFSS) == 12);
static_assert(offsetof(LONG_AUX_MODE, NITER) == 16);
static_assert(offsetof(LONG_AUX_MODE, NFO) == 20);
static_assert(offsetof(LONG_AUX_MODE, NSF) == 24);
static_assert(offsetof(LONG_AUX_MODE, NORTH) == 28);
static_assert(offsetof(LONG_AUX_MODE, RTOL) == 32);
static_assert(offsetof(LONG_AUX_MODE, COFQ) == 36);
static_assert(offsetof(LONG_AUX_MODE, SHIFT) == 40);

// Short twin of LONG_AUX_MODE.
struct SHORT_AUX_MODE {
  int16_t len;
  int16_t id;
  int16_t IFPR;
  int16_t IFSS;
  int16_t NITER;
  int16_t NFO;
  int16_t NSF;
  int16_t NORTH;
  float RTOL;
  float COFQ;
  float SHIFT;
};
static_assert(sizeof(SHORT_AUX_MODE) == 28);
static_assert(offsetof(SHORT_AUX_MODE, len) == 0);
static_assert(offsetof(SHORT_AUX_MODE, id) == 2);
static_assert(offsetof(SHORT_AUX_MODE, IFPR) == 4);
static_assert(offsetof(SHORT_AUX_MODE, IFSS) == 6);
static_assert(offsetof(SHORT_AUX_MODE, NITER) == 8);
static_assert(offsetof(SHORT_AUX_MODE, NFO) == 10);
static_assert(offsetof(SHORT_AUX_MODE, NSF) == 12);
static_assert(offsetof(SHORT_AUX_MODE, NORTH) == 14);
static_assert(offsetof(SHORT_AUX_MODE, RTOL) == 16);
static_assert(offsetof(SHORT_AUX_MODE, COFQ) == 20);
static_assert(offsetof(SHORT_AUX_MODE, SHIFT) == 24);

// Closing record of the load section: a zero length and a zero kind, in both widths.
struct AUX_END {
  int32_t len;  // 0
  int32_t id;   // 0
};
static_assert(sizeof(AUX_END) == 8);
static_assert(offsetof(AUX_END, len) == 0);
static_assert(offsetof(AUX_END, id) == 4);

#pragma pack(pop)

void mhdr_long2short(const LONG_MAIN_HDR* longst, SHORT_MAIN_HDR* shortst);
// The size of a record pair's variant in the run's width.
template <class L, class S>
constexpr int32_t record_size(bool out_long) {
  return static_cast<int32_t>(out_long ? sizeof(L) : sizeof(S));
}

void ghdr_long2short(const LONG_FGROUP_HDR* longst, SHORT_FGROUP_HDR* shortst);
void elf_long2short(const LONG_ELFACTOR* longst, SHORT_ELFACTOR* shortst);
void telf_long2short(const LONG_TELFACTOR* longst, SHORT_TELFACTOR* shortst);

void specialnode_long2short(const LONG_SPECIAL_NODE* longst, SHORT_SPECIAL_NODE* shortst);

// Serves the TY39 records too: they are the same types.
void maxis_long2short(const LONG_TY38_MAXIS* longst, SHORT_TY38_MAXIS* shortst);

void ty1prop_long2short(const LONG_TY1_PROP* longst, SHORT_TY1_PROP* shortst);
void ty2prop_long2short(const LONG_TY2_PROP* longst, SHORT_TY2_PROP* shortst);
void ty3prop_long2short(const LONG_TY3_PROP* longst, SHORT_TY3_PROP* shortst);
void ty5prop_long2short(const LONG_TY5_PROP* longst, SHORT_TY5_PROP* shortst);
void ty6prop_long2short(const LONG_TY6_PROP* longst, SHORT_TY6_PROP* shortst);
void ty7prop_long2short(const LONG_TY7_PROP* longst, SHORT_TY7_PROP* shortst);
void ty9prop_long2short(const LONG_TY9_PROP* longst, SHORT_TY9_PROP* shortst);
void ty13prop_long2short(const LONG_TY13_PROP* longst, SHORT_TY13_PROP* shortst);
void ty14prop_long2short(const LONG_TY14_PROP* longst, SHORT_TY14_PROP* shortst);
void ty15prop_long2short(const LONG_TY15_PROP* longst, SHORT_TY15_PROP* shortst);
void ty35prop_long2short(const LONG_TY35_PROP* longst, SHORT_TY35_PROP* shortst);
void ty38prop_long2short(const LONG_TY38_PROP* longst, SHORT_TY38_PROP* shortst);
void ty39prop_long2short(const LONG_TY39_PROP* longst, SHORT_TY39_PROP* shortst);
void ty40prop_long2short(const LONG_TY40_PROP* longst, SHORT_TY40_PROP* shortst);

void flcase_long2short(const LONG_FLCASE* longst, SHORT_FLCASE* shortst);
void lcfm_long2short(const LONG_LCFM* longst, SHORT_LCFM* shortst);
void centrif_long2short(const LONG_AUX_CENTRIF* longst, SHORT_AUX_CENTRIF* shortst);
void mode_long2short(const LONG_AUX_MODE* longst, SHORT_AUX_MODE* shortst);

}  // namespace zemb
