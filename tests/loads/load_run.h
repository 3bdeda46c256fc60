// Running the load phase alone, on a deck that holds only its load section, and the expected
// records of the load section spelled out field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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
  TempDir dir;
  const std::string in = dir.write("model.dat", deck);
  const std::string out = dir.file("model.lst");
  LoadOutcome o;
  Host host;
  host.read_line = [] { return std::optional<std::string>(); };
  host.write_out = [&](std::string_view text) { o.console.append(text); };
  host.write_err = [](std::string_view) {};
  host.getenv = [](const char*) { return std::optional<std::string>(); };
  host.now = [] { return int64_t{1000}; };
  host.alloc = [](size_t n) { return std::malloc(n); };
  host.release = [](void* p) { std::free(p); };
  host.exec = [](const std::string&, const std::vector<std::string>&) {};
  {
    Run run(host);
    EXPECT_TRUE(run.fpin.open(in));
    EXPECT_TRUE(run.fpout.open(out));
    run.in_long = s.free_format ? 1 : 0;
    run.out_long = s.long_records || s.free_format ? 1 : 0;
    run.mhdr.nnodes = s.nnodes;
    run.mhdr.nlcase = s.nlcase;
    run.mhdr.ndyn = s.ndyn;
    run.mhdr.flaux = s.ndyn == 1 ? 2 : 0;
    run.inpln = kFirstLine - 1;
    // Exactly the pool's size, so that the sanitizers catch any access beyond it.
    run.membuf = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(s.memsize)));
    run.memsize = s.memsize;
    try {
      doloads(run);
      run.con.flush();
      EXPECT_TRUE(run.fpout.commit());
      o.file = read_file(out);
    } catch (const RunEnd& end) {
      o.ended = true;
      o.status = end.status;
      run.con.flush();
    }
    o.mhdr = run.mhdr;
    o.inpln = run.inpln;
    o.deck_open = run.fpin.is_open();
  }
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

// Expected bytes with the name of the field each byte belongs to.
class Bytes {
 public:
  Bytes& i16(const std::string& name, int16_t v) { return put(name, &v, 2); }
  Bytes& u16(const std::string& name, uint16_t v) { return put(name, &v, 2); }
  Bytes& i32(const std::string& name, int32_t v) { return put(name, &v, 4); }
  Bytes& f32(const std::string& name, float v) { return put(name, &v, 4); }
  Bytes& bits(const std::string& name, uint32_t v) { return put(name, &v, 4); }
  // A count or node number: 32-bit in a long record; in a short one 16-bit, signed or not.
  Bytes& count(bool long_form, const std::string& name, int32_t v, bool is_unsigned = true) {
    if (long_form) return i32(name, v);
    return is_unsigned ? u16(name, static_cast<uint16_t>(v)) : i16(name, static_cast<int16_t>(v));
  }
  Bytes& add(const Bytes& other) {
    for (const auto& [offset, name] : other.names_)
      names_.emplace_back(data_.size() + offset, name);
    data_ += other.data_;
    return *this;
  }
  const std::string& data() const { return data_; }

  // Empty when actual is these bytes; otherwise where and in which field they first differ.
  std::string first_difference(const std::string& actual) const {
    size_t n = std::min(actual.size(), data_.size());
    size_t at = 0;
    while (at < n && actual[at] == data_[at]) ++at;
    if (at == n && actual.size() == data_.size()) return "";
    std::string field = "(past the expected records)";
    for (const auto& [offset, name] : names_)
      if (offset <= at) field = name;
    return "first difference at byte " + std::to_string(at) + ", in " + field + "; expected " +
           std::to_string(data_.size()) + " bytes, got " + std::to_string(actual.size());
  }

 private:
  Bytes& put(const std::string& name, const void* v, size_t n) {
    names_.emplace_back(data_.size(), name);
    data_.append(static_cast<const char*>(v), n);
    return *this;
  }
  std::string data_;
  std::vector<std::pair<size_t, std::string>> names_;
};

inline Bytes flcase(bool l, int k, int32_t offset, int32_t number, std::vector<float> elm = {}) {
  const std::string p = "FLCASE[" + std::to_string(k) + "].";
  elm.resize(4, 0.0f);
  Bytes b;
  b.count(l, p + "offset", offset).count(l, p + "number", number);
  for (int i = 0; i < 4; ++i) b.f32(p + "elm[" + std::to_string(i) + "]", elm[i]);
  return b.count(l, p + "flags", 0, false);
}

// fm: force x, y, z then moment x, y, z; missing ones are 0.
inline Bytes lcfm(bool l, int32_t node, std::vector<float> fm = {}) {
  const std::string p = "LCFM(node " + std::to_string(node) + ").";
  fm.resize(6, 0.0f);
  Bytes b;
  b.count(l, p + "node", node);
  const char* names[6] = {"fvec.x", "fvec.y", "fvec.z", "mvec.x", "mvec.y", "mvec.z"};
  for (int i = 0; i < 6; ++i) b.f32(p + names[i], fm[i]);
  return b;
}

inline Bytes centrif(bool l, int32_t lcase, int32_t axis, float rpm, float x, float y, float z) {
  Bytes b;
  b.count(l, "AUX_CENTRIF.len", l ? 32 : 24, false).count(l, "AUX_CENTRIF.id", 1, false);
  b.count(l, "AUX_CENTRIF.lcase", lcase, false).count(l, "AUX_CENTRIF.axis", axis, false);
  return b.f32("AUX_CENTRIF.rpm", rpm)
      .f32("AUX_CENTRIF.ptt.x", x)
      .f32("AUX_CENTRIF.ptt.y", y)
      .f32("AUX_CENTRIF.ptt.z", z);
}

// The modal card's integers in record order (IFPR, IFSS, NITER, NFO, NSF, NORTH) and the bit
// patterns of RTOL, COFQ and SHIFT.
inline Bytes mode(bool l, const std::vector<int32_t>& ints, const std::vector<uint32_t>& reals) {
  const char* names[6] = {"IFPR", "IFSS", "NITER", "NFO", "NSF", "NORTH"};
  Bytes b;
  b.count(l, "AUX_MODE.len", l ? 44 : 28, false).count(l, "AUX_MODE.id", 2, false);
  for (int i = 0; i < 6; ++i) b.count(l, std::string("AUX_MODE.") + names[i], ints[i], false);
  return b.bits("AUX_MODE.RTOL", reals[0])
      .bits("AUX_MODE.COFQ", reals[1])
      .bits("AUX_MODE.SHIFT", reals[2]);
}

inline Bytes closing() {
  return Bytes().i32("closing.len", 0).i32("closing.id", 0);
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
