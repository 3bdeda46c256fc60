// The mesh as a VTK XML unstructured grid, as ParaView and meshio read it. Each data array is one
// walk over the nodes or the element records, so that no array is ever held whole: as raw binary
// in the appended block by default (the size of each array is known from the counts beforehand),
// or as text inside the XML.
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "zembdump.h"

namespace zembdump {

namespace {

// Shortest text that reads back as the same float.
std::string real_text(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

class Counter : public Sink {
 public:
  unsigned wants() const override { return kCells; }
  void begin(const Heading& h) override {
    if (h.key == "nodes") counts.points = h.count;
  }
  void cell(const MeshCell& c) override {
    ++counts.cells;
    counts.connectivity += c.npoints;
  }
  MeshCounts counts;
};

// One value per point or per cell, handed to put.
template <class Put>
class PointValues : public Sink {
 public:
  explicit PointValues(Put put) : put_(put) {}
  unsigned wants() const override { return kPoints; }
  void point(const MeshPoint& p) override { put_(p); }

 private:
  Put put_;
};

template <class Put>
class CellValues : public Sink {
 public:
  explicit CellValues(Put put) : put_(put) {}
  unsigned wants() const override { return kCells; }
  void cell(const MeshCell& c) override { put_(c); }

 private:
  Put put_;
};

template <class Put>
void each_point(const Model& model, Put put) {
  PointValues<Put> sink(put);
  walk_again(model, sink, std::nullopt);
}

template <class Put>
void each_cell(const Model& model, Put put) {
  CellValues<Put> sink(put);
  walk_again(model, sink, std::nullopt);
}

// One data array of the grid: the tags that open and close its part of the document around it,
// its values' type and size, and how its values are written (one walk of the file).
struct Array {
  const char* before;
  const char* type;
  const char* name;  // nullptr: no name (the points' coordinates)
  int components;
  int64_t bytes;  // as binary
  std::function<void()> fill;
  const char* after;
};

// A grid without cells is one that meshio cannot read (nor write so that it reads it back):
// such a model's grid gets one poly-vertex cell of all its nodes instead, with group, type and
// material 0, which ParaView shows as the nodes and meshio reads as points without cells.
constexpr uint8_t kPolyVertex = 2;

class Vtu {
 public:
  Vtu(Writer& w, const Model& model, const MeshCounts& counts, bool ascii)
      : w_(w), model_(model), n_(counts), ascii_(ascii), placeholder_(counts.cells == 0) {
    if (placeholder_) n_ = {counts.points, 1, counts.points};
  }

  void write() {
    w_ << "<?xml version=\"1.0\"?>\n"
          "<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\""
       << (std::endian::native == std::endian::little ? "LittleEndian" : "BigEndian")
       << "\" header_type=\"UInt64\">\n"
          "  <UnstructuredGrid>\n"
       << "    <Piece NumberOfPoints=\"" << n_.points << "\" NumberOfCells=\"" << n_.cells
       << "\">\n";
    std::vector<Array> all = arrays();
    // The appended block holds the arrays in the reverse order of the document: meshio renames
    // the offsets one array after the other and looks each up by its old value in document
    // order, which in that order can never meet an array renamed before.
    std::vector<int64_t> offsets(all.size());
    int64_t offset = 0;
    for (size_t k = all.size(); k-- > 0;) {
      offsets[k] = offset;
      offset += 8 + all[k].bytes;
    }
    for (size_t k = 0; k < all.size(); ++k) {
      const Array& a = all[k];
      w_ << a.before << "        <DataArray type=\"" << a.type << "\"";
      if (a.name) w_ << " Name=\"" << a.name << "\"";
      if (a.components > 1) w_ << " NumberOfComponents=\"" << a.components << "\"";
      if (ascii_) {
        w_ << " format=\"ascii\">\n";
        column_ = 0;
        a.fill();
        if (column_ % 8 != 0) w_ << "\n";
        w_ << "        </DataArray>\n";
      } else {
        w_ << " format=\"appended\" offset=\"" << offsets[k] << "\"/>\n";
      }
      w_ << a.after;
    }
    w_ << "    </Piece>\n"
          "  </UnstructuredGrid>\n";
    if (!ascii_) {
      w_ << "  <AppendedData encoding=\"raw\">\n   _";
      for (size_t k = all.size(); k-- > 0;) {
        uint64_t bytes = static_cast<uint64_t>(all[k].bytes);
        w_.bytes(&bytes, sizeof bytes);
        all[k].fill();
      }
      w_ << "\n  </AppendedData>\n";
    }
    w_ << "</VTKFile>\n";
  }

 private:
  // As text, the integers are Int64 as they always were; as binary, every point number, group,
  // type and material number fits Int32 (the file's counts are 32-bit), and so do the offsets of
  // any mesh of fewer than 2^31 point numbers.
  std::vector<Array> arrays() {
    const bool wide = ascii_ || n_.connectivity > INT32_MAX;
    const char* id = ascii_ ? "Int64" : "Int32";
    const char* offset_type = wide ? "Int64" : "Int32";
    const int64_t points = n_.points, cells = n_.cells, id_size = ascii_ ? 8 : 4;
    auto points_of = [this](auto put) { return [this, put] { each_point(model_, put); }; };
    auto cells_of = [this](auto put) { return [this, put] { each_grid_cell(put); }; };
    return {
        {"      <PointData Scalars=\"temp\">\n", "Int32", "bc", 1, 4 * points,
         points_of([this](const MeshPoint& p) { value(int32_t{p.bc}); }), ""},
        {"", "Float32", "temp", 1, 4 * points,
         points_of([this](const MeshPoint& p) { value(p.temp); }), "      </PointData>\n"},
        {"      <CellData Scalars=\"group\">\n", id, "group", 1, id_size * cells,
         cells_of([this](const MeshCell& c) { id_value(c.group); }), ""},
        {"", id, "type", 1, id_size * cells,
         cells_of([this](const MeshCell& c) { id_value(c.type); }), ""},
        {"", id, "matid", 1, id_size * cells,
         cells_of([this](const MeshCell& c) { id_value(c.matid); }), "      </CellData>\n"},
        {"      <Points>\n", "Float32", nullptr, 3, 12 * points,
         points_of([this](const MeshPoint& p) { coordinates(p); }), "      </Points>\n"},
        {"      <Cells>\n", id, "connectivity", 1, id_size * n_.connectivity,
         cells_of([this](const MeshCell& c) { corners(c); }), ""},
        {"", offset_type, "offsets", 1, (wide ? 8 : 4) * cells,
         [this, wide] {
           int64_t end = 0;
           each_grid_cell([&](const MeshCell& c) {
             end += c.npoints;
             if (wide) {
               value(end);
             } else {
               value(static_cast<int32_t>(end));
             }
           });
         },
         ""},
        {"", "UInt8", "types", 1, cells, cells_of([this](const MeshCell& c) { type(c); }),
         "      </Cells>\n"},
    };
  }

  // Each cell of the grid, handed to put: the model's, or the placeholder.
  template <class Put>
  void each_grid_cell(Put put) {
    if (!placeholder_) {
      each_cell(model_, put);
      return;
    }
    MeshCell all;
    all.npoints = n_.points;
    put(all);
  }

  void coordinates(const MeshPoint& p) {
    if (!ascii_) {
      float xyz[3] = {p.x, p.y, p.z};
      w_.bytes(xyz, sizeof xyz);
      return;
    }
    w_ << "          " << real_text(p.x) << " " << real_text(p.y) << " " << real_text(p.z) << "\n";
  }

  void corners(const MeshCell& c) {
    if (placeholder_) {
      every_point_number();
      return;
    }
    if (!ascii_) {
      for (int64_t k = 0; k < c.npoints; ++k) value(static_cast<int32_t>(c.points[k]));
      return;
    }
    w_ << "         ";
    for (int64_t k = 0; k < c.npoints; ++k) w_ << " " << c.points[k];
    w_ << "\n";
  }

  // The placeholder's points, 0 to n - 1, as corners() writes a cell's.
  void every_point_number() {
    if (!ascii_) {
      for (int64_t k = 0; k < n_.points; ++k) value(static_cast<int32_t>(k));
      return;
    }
    for (int64_t k = 0; k < n_.points; ++k) {
      w_ << (k % 8 == 0 ? "          " : " ") << k;
      if (k % 8 == 7 || k + 1 == n_.points) w_ << "\n";
    }
  }

  void type(const MeshCell& c) {
    const uint8_t code = placeholder_ ? kPolyVertex : uint8_t{c.vtk};
    if (ascii_) {
      value(int{code});
    } else {
      value(code);
    }
  }

  void id_value(int64_t v) {
    if (ascii_) {
      value(v);
    } else {
      value(static_cast<int32_t>(v));
    }
  }

  // One value: eight to a line as text, its bytes as binary.
  template <class T>
  void value(T v) {
    if (!ascii_) {
      w_.bytes(&v, sizeof v);
      return;
    }
    w_ << (column_ % 8 == 0 ? "          " : " ");
    if constexpr (std::is_floating_point_v<T>) {
      w_ << real_text(v);
    } else {
      w_ << v;
    }
    if (++column_ % 8 == 0) w_ << "\n";
  }

  Writer& w_;
  const Model& model_;
  MeshCounts n_;
  bool ascii_;
  bool placeholder_;
  int64_t column_ = 0;
};

}  // namespace

MeshCounts count_mesh(const Model& model) {
  Counter counter;
  walk_again(model, counter, std::nullopt);
  return counter.counts;
}

void write_vtu(std::ostream& out, const Model& model, const MeshCounts& counts, bool ascii) {
  Writer w(out);
  Vtu(w, model, counts, ascii).write();
  w.flush();
}

}  // namespace zembdump
