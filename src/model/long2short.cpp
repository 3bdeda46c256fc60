// Narrowing long records to their short twins: 32-bit integers keep their low 16 bits,
// everything else is copied bit for bit.
#include <cstring>

#include "model/records.h"

namespace zemb {

namespace {
template <class T>
T low16(int32_t v) {
  return static_cast<T>(static_cast<uint32_t>(v) & 0xFFFFu);
}
}  // namespace

void mhdr_long2short(const LONG_MAIN_HDR* l, SHORT_MAIN_HDR* s) {
  s->len = l->len;
  s->version = l->version;
  s->ghlen = low16<int16_t>(l->ghlen);
  s->txtlen = low16<int16_t>(l->txtlen);
  s->nsnodes = low16<uint16_t>(l->nsnodes);
  s->nnodes = low16<uint16_t>(l->nnodes);
  s->ngroups = low16<int16_t>(l->ngroups);
  s->nlcase = low16<int16_t>(l->nlcase);
  s->nfmlc = low16<uint16_t>(l->nfmlc);
  s->flaux = l->flaux;
  s->dview = l->dview;
  s->nfreq = l->nfreq;
  s->flags = l->flags;
  s->ndyn = l->ndyn;
  s->nad = l->nad;
  s->keqb = low16<int16_t>(l->keqb);
  s->nrsc = low16<int16_t>(l->nrsc);
  std::memcpy(&s->grav, &l->grav, sizeof s->grav);
  std::memcpy(&s->xref, &l->xref, sizeof s->xref);
  s->bcmask = l->bcmask;
  s->idmax = l->idmax;
  s->lchoff = l->lchoff;
  s->runid = l->runid;
  s->ll = low16<int16_t>(l->ll);
}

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
  std::memcpy(s, l, offsetof(LONG_ELFACTOR, npar));  // the factors and flags
  for (int k = 0; k < 18; ++k) s->npar[k] = low16<int16_t>(l->npar[k]);
}

void telf_long2short(const LONG_TELFACTOR* l, SHORT_TELFACTOR* s) {
  std::memcpy(s, l, offsetof(LONG_TELFACTOR, npar));
  for (int k = 0; k < 18; ++k) s->npar[k] = low16<int16_t>(l->npar[k]);
}

}  // namespace zemb
