// Narrowing long records to their short twins: 32-bit integers keep their low 16 bits,
// everything else is copied bit for bit. Reals go through memcpy rather than a float
// assignment, so that no load into a floating-point register can quieten a NaN payload.
#include <cstring>

#include "model/records.h"

namespace zemb {

namespace {
// Masks in unsigned arithmetic, where negative input is well defined. 70000 gives 4464, and -1
// gives 65535 as uint16_t or -1 as int16_t; T decides only how the 16 bits are read.
template <class T>
T low16(int32_t v) {
  return static_cast<T>(static_cast<uint32_t>(v) & 0xFFFFu);
}
}  // namespace

// Copies field by field, since narrowed integers move the fields behind them and one block copy
// would misplace them.
void mhdr_long2short(const LONG_MAIN_HDR* l, SHORT_MAIN_HDR* s) {
  // Not converted here: fill_header has already stored the length and version that belong to the
  // short form.
  s->len = l->len;
  s->version = l->version;
  s->ghlen = low16<int16_t>(l->ghlen);
  s->txtlen = low16<int16_t>(l->txtlen);
  s->nsnodes = low16<uint16_t>(l->nsnodes);
  // Unsigned, so the field itself could hold 65535, although doluhdr ends a short run above 32767
  // nodes.
  s->nnodes = low16<uint16_t>(l->nnodes);
  s->ngroups = low16<int16_t>(l->ngroups);
  s->nlcase = low16<int16_t>(l->nlcase);
  s->nfmlc = low16<uint16_t>(l->nfmlc);
  // fill_header has already cast flaux, nfreq, flags and ndyn to 16 bits, so they are assigned
  // without low16.
  s->flaux = l->flaux;
  s->dview = l->dview;
  s->nfreq = l->nfreq;
  s->flags = l->flags;
  s->ndyn = l->ndyn;
  s->nad = l->nad;
  s->keqb = low16<int16_t>(l->keqb);
  s->nrsc = low16<int16_t>(l->nrsc);
  // The size comes from the short field, so the long field must have the same real type and width.
  std::memcpy(&s->grav, &l->grav, sizeof s->grav);
  std::memcpy(&s->xref, &l->xref, sizeof s->xref);
  s->bcmask = l->bcmask;
  s->idmax = l->idmax;
  // Left unmasked, because a position in the file can easily pass 65535.
  s->lchoff = l->lchoff;
  s->runid = l->runid;
  s->ll = low16<int16_t>(l->ll);
}

// Counts of elements and nodes and both offsets are read as unsigned, keeping values up to 65535;
// the remaining fields are signed and keep -32768..32767.
void ghdr_long2short(const LONG_FGROUP_HDR* l, SHORT_FGROUP_HDR* s) {
  s->type = low16<int16_t>(l->type);
  s->nele = low16<uint16_t>(l->nele);
  s->fixlen = low16<int16_t>(l->fixlen);
  s->narray = low16<int16_t>(l->narray);
  s->proplen = low16<int16_t>(l->proplen);
  s->numnode = low16<uint16_t>(l->numnode);
  s->arrayoff = low16<uint16_t>(l->arrayoff);
  s->propoff = low16<uint16_t>(l->propoff);
}

void elf_long2short(const LONG_ELFACTOR* l, SHORT_ELFACTOR* s) {
  // Relies on both records having the same layout up to npar. A field added, removed or resized
  // before npar in just one of them would shift everything copied here.
  std::memcpy(s, l, offsetof(LONG_ELFACTOR, npar));  // the factors and flags
  // The 18 entries are narrowed one at a time, because their width differs between the two arrays.
  for (int k = 0; k < 18; ++k) s->npar[k] = low16<int16_t>(l->npar[k]);
}

void telf_long2short(const LONG_TELFACTOR* l, SHORT_TELFACTOR* s) {
  // The same shared-prefix rule as in elf_long2short applies, with the offset taken from this
  // record's own npar.
  std::memcpy(s, l, offsetof(LONG_TELFACTOR, npar));
  for (int k = 0; k < 18; ++k) s->npar[k] = low16<int16_t>(l->npar[k]);
}

// All seven fields go through the unsigned form; a -1 is stored as 65535, the same 16 bits as a
// signed -1.
void specialnode_long2short(const LONG_SPECIAL_NODE* l, SHORT_SPECIAL_NODE* s) {
  s->node = low16<uint16_t>(l->node);
  s->dx = low16<uint16_t>(l->dx);
  s->dy = low16<uint16_t>(l->dy);
  s->dz = low16<uint16_t>(l->dz);
  s->rx = low16<uint16_t>(l->rx);
  s->ry = low16<uint16_t>(l->ry);
  s->rz = low16<uint16_t>(l->rz);
}

// Handed to write_record by emit_axes. The values there come from truncated16 and already lie in
// 0..65535, so this narrowing loses nothing for them.
void maxis_long2short(const LONG_TY38_MAXIS* l, SHORT_TY38_MAXIS* s) {
  s->nc = low16<uint16_t>(l->nc);
  s->ni = low16<uint16_t>(l->ni);
  s->nj = low16<uint16_t>(l->nj);
}

// Only i and j are masked; Matid is assigned directly and Tref keeps its exact bits.
void ty1prop_long2short(const LONG_TY1_PROP* l, SHORT_TY1_PROP* s) {
  s->i = low16<uint16_t>(l->i);
  s->j = low16<uint16_t>(l->j);
  s->Matid = l->Matid;
  std::memcpy(&s->Tref, &l->Tref, sizeof s->Tref);
}

void ty2prop_long2short(const LONG_TY2_PROP* l, SHORT_TY2_PROP* s) {
  s->i = low16<uint16_t>(l->i);
  s->j = low16<uint16_t>(l->j);
  s->k = low16<uint16_t>(l->k);
  s->Matid = l->Matid;
  s->Areaid = l->Areaid;
  // The whole array is copied by the size of the short one, so both must have the same element
  // type and length.
  std::memcpy(s->ilc, l->ilc, sizeof s->ilc);
  s->irel = l->irel;
  s->jrel = l->jrel;
  // Copied as raw bytes, which keeps the contents unchanged whatever bit pattern they hold.
  std::memcpy(&s->idptt, &l->idptt, sizeof s->idptt);
  std::memcpy(&s->jdptt, &l->jdptt, sizeof s->jdptt);
}

// Four integers are narrowed here, and four reals follow as raw bits. A new real field should be
// copied the same way to keep NaN payloads.
void ty3prop_long2short(const LONG_TY3_PROP* l, SHORT_TY3_PROP* s) {
  s->i = low16<uint16_t>(l->i);
  s->j = low16<uint16_t>(l->j);
  s->k = low16<uint16_t>(l->k);
  s->l = low16<uint16_t>(l->l);
  s->Matid = l->Matid;
  std::memcpy(&s->Thick, &l->Thick, sizeof s->Thick);
  std::memcpy(&s->Wang, &l->Wang, sizeof s->Wang);
  std::memcpy(&s->Tref, &l->Tref, sizeof s->Tref);
  std::memcpy(&s->Presij, &l->Presij, sizeof s->Presij);
}

// n1 to n8 are narrowed separately, so 40000 stays 40000 in the unsigned short field, while 65536
// would become 0.
void ty5prop_long2short(const LONG_TY5_PROP* l, SHORT_TY5_PROP* s) {
  s->n1 = low16<uint16_t>(l->n1);
  s->n2 = low16<uint16_t>(l->n2);
  s->n3 = low16<uint16_t>(l->n3);
  s->n4 = low16<uint16_t>(l->n4);
  s->n5 = low16<uint16_t>(l->n5);
  s->n6 = low16<uint16_t>(l->n6);
  s->n7 = low16<uint16_t>(l->n7);
  s->n8 = low16<uint16_t>(l->n8);
  s->Matid = l->Matid;
  // Sload is an array, so its name already serves as the address and sizeof covers all its
  // elements.
  std::memcpy(s->Sload, l->Sload, sizeof s->Sload);
  s->Iorder = l->Iorder;
  std::memcpy(&s->Tref, &l->Tref, sizeof s->Tref);
}

// Five integers are narrowed, o being the fifth beside i, j, k and l; the four reals keep their
// bits.
void ty6prop_long2short(const LONG_TY6_PROP* l, SHORT_TY6_PROP* s) {
  s->i = low16<uint16_t>(l->i);
  s->j = low16<uint16_t>(l->j);
  s->k = low16<uint16_t>(l->k);
  s->l = low16<uint16_t>(l->l);
  s->o = low16<uint16_t>(l->o);
  s->Matid = l->Matid;
  std::memcpy(&s->Thick, &l->Thick, sizeof s->Thick);
  std::memcpy(&s->Press, &l->Press, sizeof s->Press);
  std::memcpy(&s->TM, &l->TM, sizeof s->TM);
  std::memcpy(&s->TG, &l->TG, sizeof s->TG);
}

// np is narrowed like the other four integers, while Tcode and Rcode are assigned without masking.
void ty7prop_long2short(const LONG_TY7_PROP* l, SHORT_TY7_PROP* s) {
  s->np = low16<uint16_t>(l->np);
  s->i = low16<uint16_t>(l->i);
  s->j = low16<uint16_t>(l->j);
  s->k = low16<uint16_t>(l->k);
  s->l = low16<uint16_t>(l->l);
  s->Tcode = l->Tcode;
  s->Rcode = l->Rcode;
  std::memcpy(&s->SD, &l->SD, sizeof s->SD);
  std::memcpy(&s->SR, &l->SR, sizeof s->SR);
  std::memcpy(&s->Trace, &l->Trace, sizeof s->Trace);
}

// Follows ty5prop_long2short but narrows ten numbers instead of eight.
void ty9prop_long2short(const LONG_TY9_PROP* l, SHORT_TY9_PROP* s) {
  s->n1 = low16<uint16_t>(l->n1);
  s->n2 = low16<uint16_t>(l->n2);
  s->n3 = low16<uint16_t>(l->n3);
  s->n4 = low16<uint16_t>(l->n4);
  s->n5 = low16<uint16_t>(l->n5);
  s->n6 = low16<uint16_t>(l->n6);
  s->n7 = low16<uint16_t>(l->n7);
  s->n8 = low16<uint16_t>(l->n8);
  s->n9 = low16<uint16_t>(l->n9);
  s->n10 = low16<uint16_t>(l->n10);
  s->Matid = l->Matid;
  std::memcpy(s->Sload, l->Sload, sizeof s->Sload);
  s->Iorder = l->Iorder;
  std::memcpy(&s->Tref, &l->Tref, sizeof s->Tref);
}

// nn is the one field here assigned without masking; the record has no reals to copy.
void ty13prop_long2short(const LONG_TY13_PROP* l, SHORT_TY13_PROP* s) {
  s->pri = low16<uint16_t>(l->pri);
  s->sec = low16<uint16_t>(l->sec);
  s->nb = low16<uint16_t>(l->nb);
  s->nn = l->nn;
}

// Icode is assigned directly after the raw copy of Stiff; the order of these statements does not
// matter, since each fills its own field.
void ty14prop_long2short(const LONG_TY14_PROP* l, SHORT_TY14_PROP* s) {
  s->i = low16<uint16_t>(l->i);
  s->j = low16<uint16_t>(l->j);
  s->Matid = l->Matid;
  std::memcpy(&s->Stiff, &l->Stiff, sizeof s->Stiff);
  s->Icode = l->Icode;
}

void ty15prop_long2short(const LONG_TY15_PROP* l, SHORT_TY15_PROP* s) {
  s->i = low16<uint16_t>(l->i);
  s->j = low16<uint16_t>(l->j);
  s->k = low16<uint16_t>(l->k);
  s->l = low16<uint16_t>(l->l);
  // Ncode and Lamno are masked and read as signed, so a small negative value such as -3 survives:
  // its low 16 bits are 65533, which reads back as -3.
  s->Ncode = low16<int16_t>(l->Ncode);
  s->Lamno = low16<int16_t>(l->Lamno);
  std::memcpy(&s->Angle, &l->Angle, sizeof s->Angle);
  std::memcpy(&s->Press, &l->Press, sizeof s->Press);
  std::memcpy(&s->Dtcur, &l->Dtcur, sizeof s->Dtcur);
  std::memcpy(&s->Tref, &l->Tref, sizeof s->Tref);
}

// np is the only integer; both reals are copied bit for bit.
void ty35prop_long2short(const LONG_TY35_PROP* l, SHORT_TY35_PROP* s) {
  s->np = low16<uint16_t>(l->np);
  std::memcpy(&s->Temp, &l->Temp, sizeof s->Temp);
  std::memcpy(&s->Trace, &l->Trace, sizeof s->Trace);
}

// Ten numbers are masked, the four codes after them are assigned directly, and BCface is copied as
// a whole array.
void ty38prop_long2short(const LONG_TY38_PROP* l, SHORT_TY38_PROP* s) {
  s->n1 = low16<uint16_t>(l->n1);
  s->n2 = low16<uint16_t>(l->n2);
  s->n3 = low16<uint16_t>(l->n3);
  s->n4 = low16<uint16_t>(l->n4);
  s->n5 = low16<uint16_t>(l->n5);
  s->n6 = low16<uint16_t>(l->n6);
  s->n7 = low16<uint16_t>(l->n7);
  s->n8 = low16<uint16_t>(l->n8);
  s->n9 = low16<uint16_t>(l->n9);
  s->n10 = low16<uint16_t>(l->n10);
  s->Matid = l->Matid;
  s->Maxis = l->Maxis;
  s->RSint = l->RSint;
  s->Tint = l->Tint;
  std::memcpy(s->BCface, l->BCface, sizeof s->BCface);
}

void ty39prop_long2short(const LONG_TY39_PROP* l, SHORT_TY39_PROP* s) {
  s->n1 = low16<uint16_t>(l->n1);
  s->n2 = low16<uint16_t>(l->n2);
  s->n3 = low16<uint16_t>(l->n3);
  s->n4 = low16<uint16_t>(l->n4);
  s->n5 = low16<uint16_t>(l->n5);
  s->n6 = low16<uint16_t>(l->n6);
  s->n7 = low16<uint16_t>(l->n7);
  s->n8 = low16<uint16_t>(l->n8);
  s->Matid = l->Matid;
  s->Maxis = l->Maxis;
  s->RSint = l->RSint;
  s->Tint = l->Tint;
  // A single value in this record, unlike the array in ty38prop_long2short, so it is assigned and
  // not copied with memcpy.
  s->BCface = l->BCface;
  std::memcpy(&s->Tconv, &l->Tconv, sizeof s->Tconv);
  std::memcpy(&s->Cconv, &l->Cconv, sizeof s->Cconv);
  std::memcpy(&s->Trad, &l->Trad, sizeof s->Trad);
  std::memcpy(&s->Crad, &l->Crad, sizeof s->Crad);
  std::memcpy(&s->HTgen, &l->HTgen, sizeof s->HTgen);
}

// Carries the same five thermal reals as ty39prop_long2short, with Thick added at the end.
void ty40prop_long2short(const LONG_TY40_PROP* l, SHORT_TY40_PROP* s) {
  s->i = low16<uint16_t>(l->i);
  s->j = low16<uint16_t>(l->j);
  s->k = low16<uint16_t>(l->k);
  s->l = low16<uint16_t>(l->l);
  s->Matid = l->Matid;
  s->BCface = l->BCface;
  std::memcpy(&s->Tconv, &l->Tconv, sizeof s->Tconv);
  std::memcpy(&s->Cconv, &l->Cconv, sizeof s->Cconv);
  std::memcpy(&s->Trad, &l->Trad, sizeof s->Trad);
  std::memcpy(&s->Crad, &l->Crad, sizeof s->Crad);
  std::memcpy(&s->HTgen, &l->HTgen, sizeof s->HTgen);
  std::memcpy(&s->Thick, &l->Thick, sizeof s->Thick);
}

// offset and number are unsigned and hold up to 65535, while flags is signed; only the bit pattern
// of flags matters to the copy.
void flcase_long2short(const LONG_FLCASE* l, SHORT_FLCASE* s) {
  s->offset = low16<uint16_t>(l->offset);
  s->number = low16<uint16_t>(l->number);
  // Copied as bytes with no conversion, so elm must have the same element type and length in both
  // records.
  std::memcpy(s->elm, l->elm, sizeof s->elm);
  s->flags = low16<int16_t>(l->flags);
}

void lcfm_long2short(const LONG_LCFM* l, SHORT_LCFM* s) {
  s->node = low16<uint16_t>(l->node);
  // fvec and mvec are each copied as one block, so their components must have the same order and
  // width in both forms.
  std::memcpy(&s->fvec, &l->fvec, sizeof s->fvec);
  std::memcpy(&s->mvec, &l->mvec, sizeof s->mvec);
}

// `len` keeps the long record's size: the writer knows which size it writes and stores it.
void centrif_long2short(const LONG_AUX_CENTRIF* l, SHORT_AUX_CENTRIF* s) {
  // The four integers are masked as signed values, so small negative ones keep their sign.
  s->len = low16<int16_t>(l->len);
  s->id = low16<int16_t>(l->id);
  s->lcase = low16<int16_t>(l->lcase);
  s->axis = low16<int16_t>(l->axis);
  std::memcpy(&s->rpm, &l->rpm, sizeof s->rpm);
  std::memcpy(&s->ptt, &l->ptt, sizeof s->ptt);
}

// As in centrif_long2short, len arrives with the value from the long record; narrowing it does not
// turn it into the short record's size.
void mode_long2short(const LONG_AUX_MODE* l, SHORT_AUX_MODE* s) {
  s->len = low16<int16_t>(l->len);
  s->id = low16<int16_t>(l->id);
  s->IFPR = low16<int16_t>(l->IFPR);
  s->IFSS = low16<int16_t>(l->IFSS);
  s->NITER = low16<int16_t>(l->NITER);
  s->NFO = low16<int16_t>(l->NFO);
  s->NSF = low16<int16_t>(l->NSF);
  s->NORTH = low16<int16_t>(l->NORTH);
  // The three reals keep their exact bits, as elsewhere in these conversions.
  std::memcpy(&s->RTOL, &l->RTOL, sizeof s->RTOL);
  std::memcpy(&s->COFQ, &l->COFQ, sizeof s->COFQ);
  std::memcpy(&s->SHIFT, &l->SHIFT, sizeof s->SHIFT);
}

}  // namespace zemb
