// Running the load phase alone, on a deck that holds only its load section, and the expected
// records of the load section spelled out field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/expect.h"
#include "support/harness.h"
#include "zemb.h"

namespace zemb::test {

// The messages quote line numbers; the section's first card is this line of the deck.
constexpr int32_t kFirstLine = 21;

// What the earlier phases leave for the load phase.
struct Section {
  int32_t nnodes = 10;
  int32_t nlcase = 1;
  int16_t ndyn = 0;
  bool long_records = true;
  bool free_format = false;  // also makes the records long, as the header reader does
  int32_t memsize = 64000;
};

struct LoadOutcome {
  bool ended = false;  // the run ended inside the phase
  int status = 0;      // its exit status then
  std::string console;
  std::string file;  // the bytes the phase wrote (only when it returned)
  LONG_MAIN_HDR mhdr{};
  int32_t inpln = 0;
  bool deck_open = true;
};

inline LoadOutcome run_doloads(const std::string& deck, const Section& s) {
  RunFixture fx(deck, s.memsize);
  Run& run = fx.run();
  fx.open_model();
  run.in_long = s.free_format ? 1 : 0;
  run.out_long = s.long_records || s.free_format ? 1 : 0;
  run.mhdr.nnodes = s.nnodes;
  run.mhdr.nlcase = s.nlcase;
  run.mhdr.ndyn = s.ndyn;
  run.mhdr.flaux = s.ndyn == 1 ? 2 : 0;
  run.inpln = kFirstLine - 1;
  LoadOutcome o;
  o.status = fx.call(doloads);
  o.ended = o.status != -1;
  o.console = fx.out();
  if (!o.ended) o.file = fx.model();
  o.mhdr = run.mhdr;
  o.inpln = run.inpln;
  o.deck_open = run.fpin.is_open();
  return o;
}

// ---- decks ---------------------------------------------------------------------------------

inline std::string right(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A fixed-column load card: node (or key) in 1-5, load case in 6-10, reals in 10 columns each.
inline std::string load(const std::string& node, const std::string& lc,
                        const std::vector<std::string>& reals = {}) {
  std::string card = right(node, 5) + right(lc, 5);
  for (const std::string& r : reals) card += right(r, 10);
  return card + "\n";
}

// A card of reals in 10 columns each: factor cards and the reference point.
inline std::string reals10(const std::vector<std::string>& reals) {
  std::string card;
  for (const std::string& r : reals) card += right(r, 10);
  return card + "\n";
}

// ---- expected records ------------------------------------------------------------------------

// A count or node number: 32-bit in a long record; in a short one 16-bit, signed or not.
inline void count(ExpectedFile& e, bool long_form, const char* field, int32_t v,
                  bool is_unsigned = true) {
  if (long_form)
    e.i32(field, v);
  else if (is_unsigned)
    e.u16(field, static_cast<uint16_t>(v));
  else
    e.i16(field, static_cast<int16_t>(v));
}

inline void bits(ExpectedFile& e, const char* field, uint32_t v) {
  float f;
  std::memcpy(&f, &v, 4);
  e.f32(field, f);
}

inline void flcase(ExpectedFile& e, bool l, int k, int32_t offset, int32_t number,
                   std::vector<float> elm = {}) {
  e.record("FLCASE[" + std::to_string(k) + "]");
  elm.resize(4, 0.0f);
  count(e, l, "offset", offset);
  count(e, l, "number", number);
  const char* names[4] = {"elm[0]", "elm[1]", "elm[2]", "elm[3]"};
  for (int i = 0; i < 4; ++i) e.f32(names[i], elm[i]);
  count(e, l, "flags", 0, false);
}

// fm: force x, y, z then moment x, y, z; missing ones are 0.
inline void lcfm(ExpectedFile& e, bool l, int32_t node, std::vector<float> fm = {}) {
  e.record("LCFM(node " + std::to_string(node) + ")");
  fm.resize(6, 0.0f);
  count(e, l, "node", node);
  const char* names[6] = {"fvec.x", "fvec.y", "fvec.z", "mvec.x", "mvec.y", "mvec.z"};
  for (int i = 0; i < 6; ++i) e.f32(names[i], fm[i]);
}

inline void centrif(ExpectedFile& e, bool l, int32_t lcase, int32_t axis, float rpm, float x,
                    float y, float z) {
  e.record("AUX_CENTRIF");
  count(e, l, "len", l ? 32 : 24, false);
  count(e, l, "id", 1, false);
  count(e, l, "lcase", lcase, false);
  count(e, l, "axis", axis, false);
  e.f32("rpm", rpm).f32("ptt.x", x).f32("ptt.y", y).f32("ptt.z", z);
}

// The modal card's integers in record order (IFPR, IFSS, NITER, NFO, NSF, NORTH) and the bit
// patterns of RTOL, COFQ and SHIFT.
inline void mode(ExpectedFile& e, bool l, const std::vector<int32_t>& ints,
                 const std::vector<uint32_t>& reals) {
  e.record("AUX_MODE");
  count(e, l, "len", l ? 44 : 28, false);
  count(e, l, "id", 2, false);
  const char* names[6] = {"IFPR", "IFSS", "NITER", "NFO", "NSF", "NORTH"};
  for (int i = 0; i < 6; ++i) count(e, l, names[i], ints[i], false);
  bits(e, "RTOL", reals[0]);
  bits(e, "COFQ", reals[1]);
  bits(e, "SHIFT", reals[2]);
}

inline void closing(ExpectedFile& e) {
  e.record("closing").i32("len", 0).i32("id", 0);
}

inline uint32_t bits_of(float v) {
  uint32_t b;
  std::memcpy(&b, &v, 4);
  return b;
}

inline std::string start_message() {
  return "** Reading nodal loads/masses ...\n";
}
inline std::string node_error(int32_t line) {
  return "!! Error in node number at line #" + std::to_string(line) + ", data ignored.\n";
}
inline std::string lc_error(int32_t line) {
  return "!! Error in L.C. number at line #" + std::to_string(line) + ", data ignored.\n";
}
// The start of the console text of a run that the pool's size stops in this phase.
inline std::string too_big_report() {
  return start_message() +
         "** Problem size is too big to fit in memory\n\n!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n"
         "Program aborted due to error\n";
}

}  // namespace zemb::test
