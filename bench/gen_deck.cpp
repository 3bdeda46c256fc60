// Writes a complete brick deck for the benchmark: a structured block of nx × ny × nz nodes
// meshed with (nx-1)(ny-1)(nz-1) 8-node bricks in one group of one material, a handful of
// nodal loads and the closing cards.
//
//   zemb_gendeck long|short NX NY NZ OUT
//
// "long" is a free-format deck (commas in the master card, so the model file gets long records);
// "short" a fixed-column deck translated with short records. On success it prints one line of
// key=value pairs: nodes, elements, loads, lines, deck bytes and the model file size a complete
// translation must produce, which the benchmark script checks.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

void write_master(Out& out, const Block& b, bool free_format) {
  if (free_format) {
    // NUMNP, NELTYP, LL, NF, then the flags and counts (all 0) and GRAV.
    out.num(b.nodes()).text(",1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,386.4").end_line();
    return;
  }
  // "4I5 I3 I2 4I5 X2 3I1 4I5 F10"
  out.field(b.nodes(), 5).field(1, 5).field(1, 5).field(0, 5);
  out.field(0, 3).field(0, 2);
  for (int k = 0; k < 4; ++k) out.field(0, 5);
  out.text("  000");
  for (int k = 0; k < 4; ++k) out.field(0, 5);
  out.field("386.4", 10).end_line();
}

// One card per node: N, six boundary codes, X Y Z, an unused integer, T; the first card also
// carries IIT and IIP (Cartesian). The bottom face is held, rotations are fixed everywhere.
void write_nodes(Out& out, const Block& b, bool free_format) {
  bool first = true;
  for (int64_t k = 0; k < b.nz; ++k)
    for (int64_t j = 0; j < b.ny; ++j)
      for (int64_t i = 0; i < b.nx; ++i) {
        const char* codes = k == 0 ? "1 1 1 1 1 1" : "0 0 0 1 1 1";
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

void write_group_and_materials(Out& out, const Block& b, bool free_format) {
  // Group control card: type 5, the element count, one material, no face loads.
  if (free_format) {
    out.text("5,").num(b.elements()).text(",1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0").end_line();
  } else {
    out.field(5, 5).field(b.elements(), 5).field(1, 5);
    for (int k = 3; k < 18; ++k) out.field(0, 5);
    out.end_line();
  }
  // Material card "I5 *5f10" (fixed columns in both forms): EE, Mu, Wden, Alpha, Gn.
  out.field(1, 5).field("3.0E+07", 10).field("0.3", 10).field("0.000283", 10);
  out.field("6.5E-06", 10).field("1.15E+07", 10).end_line();
  // Five factor cards "*4f10": pressure, thermal, x, y and z gravity; gravity in -z for case 1.
  for (int card = 0; card < 5; ++card) {
    out.field(card == 4 ? "-1.0" : "0.0", 10);
    for (int k = 1; k < 4; ++k) out.field("0.0", 10);
    out.end_line();
  }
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

// The size of the model file a complete translation writes for this deck.
int64_t model_bytes(const Block& b, bool long_records, size_t title_len) {
  const int64_t txtlen = static_cast<int64_t>(title_len) + 1;
  const int64_t header = long_records ? 84 : 64;
  const int64_t node_records = 18 * b.nodes();  // no code above 1: no special nodes
  // Group header, factor record, two array headers, one 20-byte material, no face loads.
  const int64_t group = long_records ? 32 + 154 + 2 * 8 + 20 : 16 + 118 + 2 * 4 + 20;
  const int64_t bricks = (long_records ? 48 : 32) * b.elements();
  const int64_t loads = long_records ? 28 + 28 * kLoads : 22 + 26 * kLoads;
  const int64_t closing = 8;
  return header + txtlen + node_records + group + bricks + loads + closing;
}

int usage() {
  std::fprintf(stderr, "usage: zemb_gendeck long|short NX NY NZ OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return usage();
  const std::string form = argv[1];
  if (form != "long" && form != "short") return usage();
  const bool free_format = form == "long";
  Block b{std::atoll(argv[2]), std::atoll(argv[3]), std::atoll(argv[4])};
  if (b.nx < 2 || b.ny < 2 || b.nz < 2) {
    std::fprintf(stderr, "zemb_gendeck: every direction needs at least 2 nodes\n");
    return 2;
  }
  if (!free_format && (b.nodes() > 32767 || b.elements() > 65535)) {
    std::fprintf(stderr, "zemb_gendeck: too many nodes or elements for a short-record file\n");
    return 2;
  }
  FILE* f = std::fopen(argv[5], "wb");
  if (!f) {
    std::perror(argv[5]);
    return 1;
  }
  const std::string title = "Brick block " + std::to_string(b.nx) + " x " + std::to_string(b.ny) +
                            " x " + std::to_string(b.nz) + ", 8-node bricks, " + form + " form";
  int64_t bytes, lines;
  {
    Out out(f);
    out.text(title.c_str()).end_line();
    write_master(out, b, free_format);
    write_nodes(out, b, free_format);
    write_group_and_materials(out, b, free_format);
    write_elements(out, b, free_format);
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
              static_cast<long long>(b.nodes()), static_cast<long long>(b.elements()), kLoads,
              static_cast<long long>(lines), static_cast<long long>(bytes),
              static_cast<long long>(model_bytes(b, free_format, title.size())));
  return 0;
}
