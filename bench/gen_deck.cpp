// Writes a complete deck for the benchmark: a structured block of nx × ny × nz nodes meshed in
// one element family, one material a group, a handful of nodal loads and the closing cards.
//
//   zemb_gendeck long|short NX NY NZ OUT [FAMILY]
//
// FAMILY (default brick) is one of
//   brick        (nx-1)(ny-1)(nz-1) 8-node bricks;
//   tetra        10-node tetrahedra, six to each cell of 2 × 2 × 2 node spacings (the nodes of
//                odd index are the mid-side nodes; every count must be odd);
//   shell        four-node plates and shells on the nx × ny nodes of the plane z = 0 (nz 1);
//   frame        a space frame: trusses along x and beams along y in two groups;
//   thermal      8-node thermal bricks in a thermal analysis (NDYN 10), three lines a card.
// "long" is a free-format deck (commas in the master card, so the model file gets long records);
// "short" a fixed-column deck translated with short records. On success it prints one line of
// key=value pairs: nodes, elements, loads, lines, deck bytes and the model file size a complete
// translation must produce, which the benchmark script checks.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// Appends text to a large buffer and hands it to stdio in big blocks; the generator's own speed
// does not matter much, but a million-node deck should take a second, not a minute.
class Out {
 public:
  explicit Out(FILE* f) : f_(f) { buf_.reserve(kBlock + 512); }
  ~Out() { flush(); }

  Out& text(const char* s) {
    buf_.append(s);
    return *this;
  }
  Out& num(int64_t v) {
    char tmp[24];
    auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
    buf_.append(tmp, r.ptr);
    return *this;
  }
  // Right-aligned in a field of width columns (the fixed-column cards).
  Out& field(const std::string& s, size_t width) {
    if (s.size() < width) buf_.append(width - s.size(), ' ');
    buf_.append(s);
    return *this;
  }
  Out& field(int64_t v, size_t width) { return field(std::to_string(v), width); }
  void end_line() {
    buf_.push_back('\n');
    ++lines_;
    if (buf_.size() >= kBlock) flush();
  }
  void flush() {
    if (buf_.empty()) return;
    if (std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size()) {
      std::perror("zemb_gendeck: write");
      std::exit(1);
    }
    bytes_ += static_cast<int64_t>(buf_.size());
    buf_.clear();
  }
  int64_t bytes() const { return bytes_ + static_cast<int64_t>(buf_.size()); }
  int64_t lines() const { return lines_; }

 private:
  static constexpr size_t kBlock = 1 << 20;
  FILE* f_;
  std::string buf_;
  int64_t bytes_ = 0;
  int64_t lines_ = 0;
};

// A length in ten-thousandths written with four decimals (12375 -> "1.2375"). The grid
// spacing 0.0125 is exact in decimal but not in binary, so the conversions have to round.
std::string fixed4(int64_t units) {
  std::string s = units < 0 ? "-" : "";
  int64_t a = units < 0 ? -units : units;
  s += std::to_string(a / 10000);
  s += '.';
  std::string frac = std::to_string(a % 10000);
  s.append(4 - frac.size(), '0');
  s += frac;
  return s;
}

struct Block {
  int64_t nx, ny, nz;
  int64_t nodes() const { return nx * ny * nz; }
  int64_t elements() const { return (nx - 1) * (ny - 1) * (nz - 1); }
  int64_t id(int64_t i, int64_t j, int64_t k) const { return 1 + i + nx * (j + ny * k); }
};

constexpr int64_t kSpacing = 125;  // 0.0125 in ten-thousandths
constexpr int kLoads = 4;          // one on each top corner

// The four top corners carry the nodal loads.
int64_t load_node(const Block& b, int n) {
  const int64_t k = b.nz - 1;
  switch (n) {
    case 0:
      return b.id(0, 0, k);
    case 1:
      return b.id(b.nx - 1, 0, k);
    case 2:
      return b.id(b.nx - 1, b.ny - 1, k);
    default:
      return b.id(0, b.ny - 1, k);
  }
}

enum class Family { kBrick, kTetra, kShell, kFrame, kThermal };

int groups_of(Family f) {
  return f == Family::kFrame ? 2 : 1;
}
int ndyn_of(Family f) {
  return f == Family::kThermal ? 10 : 0;  // a thermal analysis
}

void write_master(Out& out, const Block& b, bool free_format, Family f) {
  if (free_format) {
    // NUMNP, NELTYP, LL, NF, NPRT, NDYN, then the flags and counts (all 0) and GRAV.
    out.num(b.nodes()).text(",").num(groups_of(f)).text(",1,0,0,").num(ndyn_of(f));
    out.text(",0,0,0,0,0,0,0,0,0,0,0,386.4").end_line();
    return;
  }
  // "4I5 I3 I2 4I5 X2 3I1 4I5 F10"
  out.field(b.nodes(), 5).field(groups_of(f), 5).field(1, 5).field(0, 5);
  out.field(0, 3).field(ndyn_of(f), 2);
  for (int k = 0; k < 4; ++k) out.field(0, 5);
  out.text("  000");
  for (int k = 0; k < 4; ++k) out.field(0, 5);
  out.field("386.4", 10).end_line();
}

// One card per node: N, six boundary codes, X Y Z, an unused integer, T; the first card also
// carries IIT and IIP (Cartesian). The bottom face is held, rotations are fixed everywhere. The
// layers of a space frame have no members between them: each is held at its first node too, so
// that none of them is a part without support.
void write_nodes(Out& out, const Block& b, bool free_format, Family f) {
  bool first = true;
  for (int64_t k = 0; k < b.nz; ++k)
    for (int64_t j = 0; j < b.ny; ++j)
      for (int64_t i = 0; i < b.nx; ++i) {
        const bool held = k == 0 || (f == Family::kFrame && i == 0 && j == 0);
        const char* codes = held ? "1 1 1 1 1 1" : "0 0 0 1 1 1";
        const std::string x = fixed4(i * kSpacing), y = fixed4(j * kSpacing),
                          z = fixed4(k * kSpacing);
        if (free_format) {
          out.num(b.id(i, j, k)).text(" ").text(codes).text(" ");
          out.text(x.c_str()).text(" ").text(y.c_str()).text(" ").text(z.c_str());
          out.text(" 0 20.0");
          if (first) out.text(" 0 0");
        } else {
          // The same fields in columns; every field keeps a blank in front of it.
          out.field(b.id(i, j, k), 6);
          for (int c = 0; c < 6; ++c) out.field(codes[2 * c] - '0', 3);
          out.field(x, 12).field(y, 12).field(z, 12).field(0, 3).field("20.0", 8);
          if (first) out.field(0, 3).field(0, 3);
        }
        out.end_line();
        first = false;
      }
}

// A group control card: the type, the element count and further entries, the rest 0.
void write_control(Out& out, bool free_format, std::initializer_list<int64_t> npar) {
  int k = 0;
  for (int64_t v : npar) {
    if (free_format) {
      if (k > 0) out.text(",");
      out.num(v);
    } else {
      out.field(v, 5);
    }
    ++k;
  }
  for (; k < 18; ++k) free_format ? (void)out.text(",0") : (void)out.field(0, 5);
  out.end_line();
}

// Factor cards "*4f10", the last one gravity in -z for case 1 where gravity_last.
void write_factor_cards(Out& out, int cards, bool gravity_last) {
  for (int card = 0; card < cards; ++card) {
    out.field(card == cards - 1 && gravity_last ? "-1.0" : "0.0", 10);
    for (int k = 1; k < 4; ++k) out.field("0.0", 10);
    out.end_line();
  }
}

void write_group_and_materials(Out& out, const Block& b, bool free_format) {
  // Group control card: type 5, the element count, one material, no face loads.
  write_control(out, free_format, {5, b.elements(), 1, 0});
  // Material card "I5 *5f10" (fixed columns in both forms): EE, Mu, Wden, Alpha, Gn.
  out.field(1, 5).field("3.0E+07", 10).field("0.3", 10).field("0.000283", 10);
  out.field("6.5E-06", 10).field("1.15E+07", 10).end_line();
  // Five factor cards "*4f10": pressure, thermal, x, y and z gravity; gravity in -z for case 1.
  write_factor_cards(out, 5, true);
}

// One card per element: the element number (read as a real), eight corner nodes (bottom face
// counter-clockwise, then the top face), Iorder, Matid, a real, four face load codes, two
// reals, Tref.
void write_elements(Out& out, const Block& b, bool free_format) {
  int64_t e = 0;
  for (int64_t k = 0; k + 1 < b.nz; ++k)
    for (int64_t j = 0; j + 1 < b.ny; ++j)
      for (int64_t i = 0; i + 1 < b.nx; ++i) {
        const int64_t n[8] = {b.id(i, j, k),
                              b.id(i + 1, j, k),
                              b.id(i + 1, j + 1, k),
                              b.id(i, j + 1, k),
                              b.id(i, j, k + 1),
                              b.id(i + 1, j, k + 1),
                              b.id(i + 1, j + 1, k + 1),
                              b.id(i, j + 1, k + 1)};
        ++e;
        if (free_format) {
          out.num(e);
          for (int64_t node : n) out.text(" ").num(node);
          out.text(" 0 1 0 0 0 0 0 0 0 20.0");
        } else {
          out.field(e, 6);
          for (int64_t node : n) out.field(node, 7);
          out.field(0, 3).field(1, 3).field("0.0", 5);
          for (int s = 0; s < 4; ++s) out.field(0, 3);
          out.field("0.0", 5).field("0.0", 5).field("20.0", 8);
        }
        out.end_line();
      }
}

// ---- tetrahedra -------------------------------------------------------------------------------

int64_t tetra_count(const Block& b) {
  return 6 * ((b.nx - 1) / 2) * ((b.ny - 1) / 2) * ((b.nz - 1) / 2);
}

void write_tetra_group(Out& out, const Block& b, bool free_format) {
  // Type 9 takes the brick's material and factor cards.
  write_control(out, free_format, {9, tetra_count(b), 1, 0});
  out.field(1, 5).field("3.0E+07", 10).field("0.3", 10).field("0.000283", 10);
  out.field("6.5E-06", 10).field("1.15E+07", 10).end_line();
  write_factor_cards(out, 5, true);
}

// Each cell of 2 × 2 × 2 spacings is cut into six tetrahedra around its main diagonal from
// corner 0 to corner 7 (the corners numbered by their bits x, y, z); every edge's mid-point is a
// node of the block. The two middle corners of every other path are swapped, so that all six
// turn the same way (a positive volume, as 0 1 3 7 has). One card each: number, four corners, six
// mid-side nodes (edges 1-2, 2-3, 3-1, 1-4, 2-4, 3-4), Iorder, Matid, a real, four face load codes,
// Tref.
void write_tetra_elements(Out& out, const Block& b, bool free_format) {
  static constexpr int kPaths[6][2] = {{1, 3}, {5, 1}, {3, 2}, {2, 6}, {4, 5}, {6, 4}};
  int64_t e = 0;
  for (int64_t k = 0; k + 2 < b.nz; k += 2)
    for (int64_t j = 0; j + 2 < b.ny; j += 2)
      for (int64_t i = 0; i + 2 < b.nx; i += 2)
        for (const auto& path : kPaths) {
          const int corner[4] = {0, path[0], path[1], 7};
          int64_t at[4][3];
          for (int c = 0; c < 4; ++c) {
            at[c][0] = i + 2 * (corner[c] & 1);
            at[c][1] = j + ((corner[c] >> 1) & 1) * 2;
            at[c][2] = k + ((corner[c] >> 2) & 1) * 2;
          }
          const auto mid = [&](int p, int q) {
            return b.id((at[p][0] + at[q][0]) / 2, (at[p][1] + at[q][1]) / 2,
                        (at[p][2] + at[q][2]) / 2);
          };
          const int64_t n[10] = {b.id(at[0][0], at[0][1], at[0][2]),
                                 b.id(at[1][0], at[1][1], at[1][2]),
                                 b.id(at[2][0], at[2][1], at[2][2]),
                                 b.id(at[3][0], at[3][1], at[3][2]),
                                 mid(0, 1),
                                 mid(1, 2),
                                 mid(2, 0),
                                 mid(0, 3),
                                 mid(1, 3),
                                 mid(2, 3)};
          ++e;
          if (free_format) {
            out.num(e);
            for (int64_t node : n) out.text(" ").num(node);
            out.text(" 0 1 0 0 0 0 0 20.0");
          } else {
            out.field(e, 6);
            for (int64_t node : n) out.field(node, 6);
            out.field(0, 3).field(1, 3).field("0.0", 5);
            for (int s = 0; s < 4; ++s) out.field(0, 3);
            out.field("20.0", 8);
          }
          out.end_line();
        }
}

// ---- plates and shells ---------------------------------------------------------------------

int64_t shell_count(const Block& b) {
  return (b.nx - 1) * (b.ny - 1);
}

void write_shell_group(Out& out, const Block& b, bool free_format) {
  write_control(out, free_format, {6, shell_count(b), 1});
  // "X5 I5 6f10": mat, Ctwm, wt, ro, Alpha1, Alpha2, a value not used; then "*6f10": C11, C12,
  // C1s, C22, C2s, G.
  out.text("     ").field(1, 5).field("0.0", 10).field("0.283", 10).field("0.0", 10);
  out.field("6.5E-06", 10).field("6.5E-06", 10).field("0.0", 10).end_line();
  out.field("3.3E+07", 10).field("9.9E+06", 10).field("0.0", 10).field("3.3E+07", 10);
  out.field("0.0", 10).field("1.15E+07", 10).end_line();
  write_factor_cards(out, 5, true);
}

// One card per element: number, four corners counter-clockwise, no orientation node, Matid, a
// real, Thick, Press, TM, TG.
void write_shell_elements(Out& out, const Block& b, bool free_format) {
  int64_t e = 0;
  for (int64_t j = 0; j + 1 < b.ny; ++j)
    for (int64_t i = 0; i + 1 < b.nx; ++i) {
      const int64_t n[4] = {b.id(i, j, 0), b.id(i + 1, j, 0), b.id(i + 1, j + 1, 0),
                            b.id(i, j + 1, 0)};
      ++e;
      if (free_format) {
        out.num(e);
        for (int64_t node : n) out.text(" ").num(node);
        out.text(" 0 1 0.0 0.25 -1.5 20.0 0.0");
      } else {
        out.field(e, 6);
        for (int64_t node : n) out.field(node, 7);
        out.field(0, 3).field(1, 3).field("0.0", 5).field("0.25", 6).field("-1.5", 6);
        out.field("20.0", 6).field("0.0", 5);
      }
      out.end_line();
    }
}

// ---- a space frame of trusses and beams ----------------------------------------------------

int64_t truss_count(const Block& b) {
  return (b.nx - 1) * b.ny * b.nz;
}
int64_t beam_count(const Block& b) {
  return b.nx * (b.ny - 1) * b.nz;
}

// Trusses along x: "I5 5f10" material (mat, E, Alpha, ro, Area, wt) and four factor cards; one
// card each: number, i, j, Matid, Tref.
void write_truss_group(Out& out, const Block& b, bool free_format) {
  write_control(out, free_format, {1, truss_count(b), 1});
  out.field(1, 5).field("3.0E+07", 10).field("6.5E-06", 10).field("0.0", 10);
  out.field("0.5", 10).field("0.283", 10).end_line();
  write_factor_cards(out, 4, false);
  int64_t e = 0;
  for (int64_t k = 0; k < b.nz; ++k)
    for (int64_t j = 0; j < b.ny; ++j)
      for (int64_t i = 0; i + 1 < b.nx; ++i) {
        ++e;
        if (free_format) {
          out.num(e).text(" ").num(b.id(i, j, k)).text(" ").num(b.id(i + 1, j, k));
          out.text(" 1 20.0");
        } else {
          out.field(e, 6).field(b.id(i, j, k), 7).field(b.id(i + 1, j, k), 7).field(1, 3);
          out.field("20.0", 6);
        }
        out.end_line();
      }
}

// Beams along y: one material ("I5 *2f10 2f10 *4f8"), one section ("I5 *6f10 *2f5 *2f10 A2"),
// no end forces and no coded entries, three factor cards; one card each: number, i, j, the
// orientation node k (the next node in z, or the one below on the top face), Matid, Areaid,
// four load case entries, two release codes, an integer and the offset flag 0.
void write_beam_group(Out& out, const Block& b, bool free_format) {
  write_control(out, free_format, {2, beam_count(b), 1, 0, 1, 0});
  out.field(1, 5).field("3.0E+07", 10).field("1.15E+07", 10).field("0.0", 10);
  out.field("0.283", 10).field("6.5E-06", 8).field("6.5E-06", 8).field("6.5E-06", 8);
  out.field("20.0", 8).end_line();
  out.field(1, 5).field("0.5", 10).field("0.4", 10).field("0.4", 10).field("0.04", 10);
  out.field("0.02", 10).field("0.02", 10).field("0.25", 5).field("0.25", 5).end_line();
  write_factor_cards(out, 3, true);
  int64_t e = 0;
  for (int64_t k = 0; k < b.nz; ++k)
    for (int64_t j = 0; j + 1 < b.ny; ++j)
      for (int64_t i = 0; i < b.nx; ++i) {
        const int64_t orient = b.id(i, j, k + 1 < b.nz ? k + 1 : k - 1);
        ++e;
        if (free_format) {
          out.num(e).text(" ").num(b.id(i, j, k)).text(" ").num(b.id(i, j + 1, k));
          out.text(" ").num(orient).text(" 1 1 0 0 0 0 0 0 0 0");
        } else {
          out.field(e, 6).field(b.id(i, j, k), 7).field(b.id(i, j + 1, k), 7).field(orient, 7);
          out.field(1, 3).field(1, 3);
          for (int c = 0; c < 8; ++c) out.field(0, 2);
        }
        out.end_line();
      }
}

// ---- thermal bricks --------------------------------------------------------------------------

void write_thermal_group(Out& out, const Block& b, bool free_format) {
  write_control(out, free_format, {39, b.elements(), 1, 0, 0});
  // "2I5 2f10 *2f10": mat, ntc, wt, ro, Sboltz, ATconv; one temperature row "*4f10" and "f10".
  out.field(1, 5).field(1, 5).field("0.283", 10).field("0.0", 10).field("1.714E-09", 10);
  out.field("0.0", 10).end_line();
  out.field("0.0", 10).field("25.0", 10).field("25.0", 10).field("25.0", 10).end_line();
  out.field("0.11", 10).end_line();
  // Three factor cards: convection, radiation, heat generation.
  write_factor_cards(out, 3, false);
}

// Three lines per element: the number and two reals, Matid, Maxis, a real, RSint, Tint; the
// surface loads (Tconv, Cconv, Trad, Crad, HTgen, BCface); the eight corners.
void write_thermal_elements(Out& out, const Block& b, bool free_format) {
  int64_t e = 0;
  for (int64_t k = 0; k + 1 < b.nz; ++k)
    for (int64_t j = 0; j + 1 < b.ny; ++j)
      for (int64_t i = 0; i + 1 < b.nx; ++i) {
        const int64_t n[8] = {b.id(i, j, k),
                              b.id(i + 1, j, k),
                              b.id(i + 1, j + 1, k),
                              b.id(i, j + 1, k),
                              b.id(i, j, k + 1),
                              b.id(i + 1, j, k + 1),
                              b.id(i + 1, j + 1, k + 1),
                              b.id(i, j + 1, k + 1)};
        ++e;
        const bool top = k + 2 == b.nz;  // the top layer takes convection on its upper face
        if (free_format) {
          out.num(e).text(" 0.0 0.0 1 0 0.0 2 2").end_line();
          out.text(top ? "70.0 2.5 0.0 0.0 0.0 6" : "0.0 0.0 0.0 0.0 0.0 0").end_line();
          out.num(n[0]);
          for (int c = 1; c < 8; ++c) out.text(" ").num(n[c]);
        } else {
          out.field(e, 6).field("0.0", 5).field("0.0", 5).field(1, 3).field(0, 3);
          out.field("0.0", 5).field(2, 3).field(2, 3).end_line();
          out.field(top ? "70.0" : "0.0", 6).field(top ? "2.5" : "0.0", 6).field("0.0", 6);
          out.field("0.0", 6).field("0.0", 6).field(top ? 6 : 0, 3).end_line();
          for (int64_t node : n) out.field(node, 7);
        }
        out.end_line();
      }
}

// Nodal loads, the end card, the factor card of the one load case and the reference point.
void write_loads(Out& out, const Block& b, bool free_format) {
  for (int n = 0; n < kLoads; ++n) {
    if (free_format) {
      out.num(load_node(b, n)).text(",1,0.0,0.0,-100.0,0.0,0.0,0.0").end_line();
    } else {
      // "A5 i5 6f10" for the first card, "I5 i5 6f10" for the others: the same columns.
      out.field(load_node(b, n), 5).field(1, 5).field("0.0", 10).field("0.0", 10);
      out.field("-100.0", 10).field("0.0", 10).field("0.0", 10).field("0.0", 10).end_line();
    }
  }
  out.text(free_format ? "0" : "    0    0").end_line();
  out.field("1.0", 10).field("0.0", 10).field("0.0", 10).field("0.0", 10).end_line();
  out.field("0.0", 10).field("0.0", 10).field("0.0", 10).end_line();
}

// What one group adds to the model file: its header, factor record, array headers and array
// contents, long and short, and one element record.
struct GroupBytes {
  int64_t fixed_long, fixed_short, record_long, record_short;
};

int64_t group_bytes(const GroupBytes& g, int64_t elements, bool long_records) {
  return long_records ? g.fixed_long + g.record_long * elements
                      : g.fixed_short + g.record_short * elements;
}

// Group header 32 / 16, factor record 154 / 118 (structural) or 122 / 86 (thermal), array
// headers 8 / 4 each, then the material records.
constexpr GroupBytes kBricks{32 + 154 + 2 * 8 + 20, 16 + 118 + 2 * 4 + 20, 48, 32};
constexpr GroupBytes kTetras{32 + 154 + 2 * 8 + 20, 16 + 118 + 2 * 4 + 20, 56, 36};
constexpr GroupBytes kShells{32 + 154 + 8 + 40, 16 + 118 + 4 + 40, 38, 28};
constexpr GroupBytes kTrusses{32 + 154 + 8 + 16, 16 + 118 + 4 + 16, 14, 10};
// Material and section; no end forces or coded entries.
constexpr GroupBytes kBeams{32 + 154 + 4 * 8 + 28 + 32, 16 + 118 + 4 * 4 + 28 + 32, 50, 44};
// Material and one temperature row; no material axes.
constexpr GroupBytes kThermalBricks{32 + 122 + 3 * 8 + 16 + 20, 16 + 86 + 3 * 4 + 16 + 20, 62, 46};

int64_t element_count(const Block& b, Family f) {
  switch (f) {
    case Family::kTetra:
      return tetra_count(b);
    case Family::kShell:
      return shell_count(b);
    case Family::kFrame:
      return truss_count(b) + beam_count(b);
    default:
      return b.elements();
  }
}

int64_t groups_bytes(const Block& b, Family f, bool long_records) {
  switch (f) {
    case Family::kBrick:
      return group_bytes(kBricks, b.elements(), long_records);
    case Family::kTetra:
      return group_bytes(kTetras, tetra_count(b), long_records);
    case Family::kShell:
      return group_bytes(kShells, shell_count(b), long_records);
    case Family::kFrame:
      return group_bytes(kTrusses, truss_count(b), long_records) +
             group_bytes(kBeams, beam_count(b), long_records);
    case Family::kThermal:
      return group_bytes(kThermalBricks, b.elements(), long_records);
  }
  return 0;
}

// The size of the model file a complete translation writes for this deck.
int64_t model_bytes(const Block& b, Family f, bool long_records, size_t title_len) {
  const int64_t txtlen = static_cast<int64_t>(title_len) + 1;
  const int64_t header = long_records ? 84 : 64;
  const int64_t node_records = 18 * b.nodes();  // no code above 1: no special nodes
  const int64_t loads = long_records ? 28 + 28 * kLoads : 22 + 26 * kLoads;
  const int64_t closing = 8;
  return header + txtlen + node_records + groups_bytes(b, f, long_records) + loads + closing;
}

int usage() {
  std::fprintf(stderr,
               "usage: zemb_gendeck long|short NX NY NZ OUT [brick|tetra|shell|frame|thermal]\n");
  return 2;
}

}  // namespace

struct FamilyName {
  const char* name;
  Family family;
  const char* title;
};
constexpr FamilyName kFamilies[] = {
    {"brick", Family::kBrick, "8-node bricks"},
    {"tetra", Family::kTetra, "10-node tetrahedra"},
    {"shell", Family::kShell, "4-node plates and shells"},
    {"frame", Family::kFrame, "trusses and beams"},
    {"thermal", Family::kThermal, "8-node thermal bricks"},
};

void write_groups(Out& out, const Block& b, bool free_format, Family f) {
  switch (f) {
    case Family::kBrick:
      write_group_and_materials(out, b, free_format);
      write_elements(out, b, free_format);
      return;
    case Family::kTetra:
      write_tetra_group(out, b, free_format);
      write_tetra_elements(out, b, free_format);
      return;
    case Family::kShell:
      write_shell_group(out, b, free_format);
      write_shell_elements(out, b, free_format);
      return;
    case Family::kFrame:
      write_truss_group(out, b, free_format);
      write_beam_group(out, b, free_format);
      return;
    case Family::kThermal:
      write_thermal_group(out, b, free_format);
      write_thermal_elements(out, b, free_format);
      return;
  }
}

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) return usage();
  const FamilyName* family = &kFamilies[0];
  if (argc == 7) {
    family = nullptr;
    for (const FamilyName& f : kFamilies)
      if (std::strcmp(argv[6], f.name) == 0) family = &f;
    if (!family) return usage();
  }
  const Family fam = family->family;
  const std::string form = argv[1];
  if (form != "long" && form != "short") return usage();
  const bool free_format = form == "long";
  Block b{std::atoll(argv[2]), std::atoll(argv[3]), std::atoll(argv[4])};
  const int64_t least_z = fam == Family::kShell ? 1 : fam == Family::kTetra ? 3 : 2;
  if (b.nx < 2 || b.ny < 2 || b.nz < least_z || (fam == Family::kShell && b.nz != 1)) {
    std::fprintf(stderr, "zemb_gendeck: every direction needs at least 2 nodes (shells: NZ 1)\n");
    return 2;
  }
  if (fam == Family::kTetra &&
      (b.nx % 2 == 0 || b.ny % 2 == 0 || b.nz % 2 == 0 || b.nx < 3 || b.ny < 3)) {
    std::fprintf(stderr, "zemb_gendeck: tetrahedra need odd node counts of at least 3\n");
    return 2;
  }
  const int64_t elements = element_count(b, fam);
  if (!free_format && (b.nodes() > 32767 || elements > 65535)) {
    std::fprintf(stderr, "zemb_gendeck: too many nodes or elements for a short-record file\n");
    return 2;
  }
  FILE* f = std::fopen(argv[5], "wb");
  if (!f) {
    std::perror(argv[5]);
    return 1;
  }
  const std::string title = (fam == Family::kBrick ? "Brick" : "Mesh") + std::string(" block ") +
                            std::to_string(b.nx) + " x " + std::to_string(b.ny) + " x " +
                            std::to_string(b.nz) + ", " + family->title + ", " + form + " form";
  int64_t bytes, lines;
  {
    Out out(f);
    out.text(title.c_str()).end_line();
    write_master(out, b, free_format, fam);
    write_nodes(out, b, free_format, fam);
    write_groups(out, b, free_format, fam);
    write_loads(out, b, free_format);
    out.flush();
    bytes = out.bytes();
    lines = out.lines();
  }
  if (std::fclose(f) != 0) {
    std::perror(argv[5]);
    return 1;
  }
  std::printf("nodes=%lld elements=%lld loads=%d lines=%lld deck_bytes=%lld model_bytes=%lld\n",
              static_cast<long long>(b.nodes()), static_cast<long long>(elements), kLoads,
              static_cast<long long>(lines), static_cast<long long>(bytes),
              static_cast<long long>(model_bytes(b, fam, free_format, title.size())));
  return 0;
}
