// Records that every whole-run test expects in some form: the main header and an empty load
// section, laid out field by field in either width from values worked out by hand.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "support/expect.h"

namespace zemb::test {

// A value that differs between the long and the short file; a single value stands for both.
struct LS {
  LS(int32_t both) : wide(both), narrow(both) {}  // NOLINT: one value for both widths
  LS(int32_t wide_value, int32_t narrow_value) : wide(wide_value), narrow(narrow_value) {}
  int32_t pick(bool wide_file) const { return wide_file ? wide : narrow; }
  int32_t wide, narrow;
};

// The main header's values, in file order; counts are as the program counts them and are
// narrowed here the way a short file narrows them.
struct MainHeader {
  int32_t txtlen = 0, nsnodes = 0, nnodes = 0, ngroups = 0, nlcase = 0, nfmlc = 0;
  int16_t flaux = 0, dview = 7, nfreq = 0, flags = 128, ndyn = 0;
  int32_t keqb = 0;
  float grav = 386.4f;
  std::array<float, 3> xref = {0, 0, 0};
  int16_t bcmask = 63, idmax = 3;
  LS lchoff = 0;
  int32_t ll = 0;
};

// A count or node number: 32 bits in a long file; in a short one 16, signed or not.
inline void put_count(ExpectedFile& f, bool wide, const char* name, int32_t v, bool is_unsigned) {
  if (wide)
    f.i32(name, v);
  else if (is_unsigned)
    f.u16(name, static_cast<uint16_t>(v));
  else
    f.i16(name, static_cast<int16_t>(v));
}

inline void put_main_header(ExpectedFile& f, bool wide, const MainHeader& h) {
  auto s16 = [&](const char* name, int32_t v) { put_count(f, wide, name, v, false); };
  auto u16 = [&](const char* name, int32_t v) { put_count(f, wide, name, v, true); };
  f.record("main header");
  f.i16("len", wide ? 84 : 64).i16("version", wide ? -20 : 20);
  s16("ghlen", wide ? 32 : 16);
  s16("txtlen", h.txtlen);
  u16("nsnodes", h.nsnodes);
  u16("nnodes", h.nnodes);
  s16("ngroups", h.ngroups);
  s16("nlcase", h.nlcase);
  u16("nfmlc", h.nfmlc);
  f.i16("flaux", h.flaux).i16("dview", h.dview).i16("nfreq", h.nfreq).i16("flags", h.flags);
  f.i16("ndyn", h.ndyn).i16("nad", 0);
  s16("keqb", h.keqb);
  s16("nrsc", 0);
  f.f32("grav", h.grav).f32("xref.x", h.xref[0]).f32("xref.y", h.xref[1]);
  f.f32("xref.z", h.xref[2]).i16("bcmask", h.bcmask).i16("idmax", h.idmax);
  f.i32("lchoff", h.lchoff.pick(wide)).i32("runid", 0);
  s16("ll", h.ll);
}

// Load case records without loads, then the closing record.
inline void put_empty_loads(ExpectedFile& f, bool wide, int cases = 1) {
  for (int k = 0; k < cases; ++k) {
    f.record("load case " + std::to_string(k + 1));
    put_count(f, wide, "offset", 0, true);
    put_count(f, wide, "number", 0, true);
    f.zeros("elm", 16);
    put_count(f, wide, "flags", 0, false);
  }
  f.record("closing record").i32("len", 0).i32("id", 0);
}

}  // namespace zemb::test
