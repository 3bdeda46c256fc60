// Shared by the group and material tests: fixed-column cards, a run of the group phase over
// a deck of group cards, and the expected group block written field by field.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "support/expect.h"
#include "support/harness.h"

namespace zemb::test {

// Right-justified fields: I(3, 5) is "    3", F("2.5", 10) is "       2.5".
inline std::string I(long v, int width = 5) {
  std::string s = std::to_string(v);
  return std::string(width > static_cast<int>(s.size()) ? width - s.size() : 0, ' ') + s;
}
inline std::string F(const std::string& text, int width = 10) {
  return std::string(width > static_cast<int>(text.size()) ? width - text.size() : 0, ' ') + text;
}
// A card of reals in 10 columns each.
inline std::string F10(std::initializer_list<const char*> values) {
  std::string s;
  for (const char* v : values) s += F(v);
  return s;
}
// A group control card in five-column fields.
inline std::string control(std::initializer_list<long> npar) {
  std::string s;
  for (long v : npar) s += I(v);
  return s;
}
inline std::string lines(std::initializer_list<std::string> cards) {
  std::string s;
  for (const std::string& c : cards) s += c + "\n";
  return s;
}
inline std::string blank_lines(int n) {
  return std::string(static_cast<size_t>(n), '\n');
}

struct GroupRun {
  int status = -1;  // -1 when the phase returned
  std::string out;
  std::string model;
  LONG_MAIN_HDR mhdr{};
  LONG_FGROUP_HDR ghdr{};
  std::vector<uint8_t> pool;  // the pool as the phase left it
  int32_t inpln = 0;
};

struct GroupSetup {
  bool wide = true;
  int32_t ngroups = 1;
  int16_t ndyn = 0;
  bool free_format = false;
  int32_t memsize = 64000;
};

// Runs the group phase over a deck that starts with the first group control card.
inline GroupRun run_groups(const std::string& deck, const GroupSetup& s = {}) {
  RunFixture fx(deck, s.memsize);
  Run& run = fx.run();
  run.out_long = s.wide || s.free_format;
  run.in_long = s.free_format;
  run.mhdr.ngroups = s.ngroups;
  run.mhdr.ndyn = s.ndyn;
  run.mhdr.grav = 386.4f;
  run.mhdr.dview = 7;
  run.mhdr.bcmask = 63;
  run.mhdr.lchoff = 0;
  fx.open_model();
  GroupRun r;
  r.status = fx.call([&](Run& rr) {
    // The pool is taken before the call returns: the run gives it back afterwards.
    struct Snapshot {
      Run& run;
      GroupRun& r;
      ~Snapshot() { r.pool.assign(run.membuf, run.membuf + run.memsize); }
    } snap{rr, r};
    dogroups(rr);
  });
  r.out = fx.out();
  r.model = fx.model();
  r.mhdr = run.mhdr;
  r.ghdr = run.ghdr;
  r.inpln = run.inpln;
  return r;
}

inline float pool_f32(const GroupRun& r, size_t offset) {
  float v;
  std::memcpy(&v, r.pool.data() + offset, 4);
  return v;
}
inline int16_t pool_i16(const GroupRun& r, size_t offset) {
  int16_t v;
  std::memcpy(&v, r.pool.data() + offset, 2);
  return v;
}

using Factors = std::array<std::array<float, 4>, 5>;

// The expected records of a group block, in the run's width.
struct Block {
  ExpectedFile& f;
  bool wide;

  int32_t w(int32_t long_value, int32_t short_value) const {
    return wide ? long_value : short_value;
  }
  void count(const char* name, int32_t v, bool is_unsigned) {
    if (wide)
      f.i32(name, v);
    else if (is_unsigned)
      f.u16(name, static_cast<uint16_t>(v));
    else
      f.i16(name, static_cast<int16_t>(v));
  }
  // The sizes come as (long, short) pairs worked out for each case.
  void header(int32_t type, int32_t nele, int32_t narray, std::pair<int, int> proplen,
              int32_t numnode, bool thermal, std::pair<int, int> propoff) {
    f.record("group header");
    count("type", type, false);
    count("nele", nele, true);
    const int32_t fixlen = thermal ? w(122, 86) : w(154, 118);
    count("fixlen", fixlen, false);
    count("narray", narray, false);
    count("proplen", w(proplen.first, proplen.second), false);
    count("numnode", numnode, true);
    count("arrayoff", w(32, 16) + fixlen, true);
    count("propoff", w(propoff.first, propoff.second), true);
  }
  void npar(const std::vector<int32_t>& card) {
    for (size_t k = 0; k < 18; ++k) {
      std::string name = "npar[" + std::to_string(k) + "]";
      count(name.c_str(), k < card.size() ? card[k] : 0, false);
    }
  }
  void factors(const char* const* names, const Factors& v, size_t n) {
    for (size_t a = 0; a < n; ++a)
      for (size_t c = 0; c < 4; ++c) {
        std::string name = std::string(names[a]) + "[" + std::to_string(c) + "]";
        f.f32(name.c_str(), v[a][c]);
      }
  }
  // Xgrav, Ygrav, Zgrav, Therm, Press.
  void elf(const Factors& v, int16_t flags, const std::vector<int32_t>& card) {
    static const char* const kNames[] = {"Xgrav", "Ygrav", "Zgrav", "Therm", "Press"};
    f.record("element factors");
    factors(kNames, v, 5);
    f.i16("flags", flags);
    npar(card);
  }
  // Conv, Rad, Heat.
  void telf(const Factors& v, const std::vector<int32_t>& card) {
    static const char* const kNames[] = {"Conv", "Rad", "Heat"};
    f.record("thermal factors");
    factors(kNames, v, 3);
    f.i16("flags", 0);
    npar(card);
  }
  void arr(int16_t nitems, int16_t nbytes) {
    f.record("array header");
    count("nitems", nitems, true);
    count("nbytes", nbytes, false);
  }
  void floats(const char* record, std::initializer_list<float> values) {
    f.record(record);
    int k = 0;
    for (float v : values) {
      std::string name = "value " + std::to_string(k++);
      f.f32(name.c_str(), v);
    }
  }
};

}  // namespace zemb::test
