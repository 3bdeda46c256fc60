// The mesh as a VTK XML unstructured grid, ASCII, as ParaView and meshio read it.
#include <charconv>
#include <ostream>
#include <string>

#include "zembdump.h"

namespace zembdump {

namespace {

// Shortest text that reads back as the same float.
std::string real_text(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

template <class T, class Value>
void data_array(std::ostream& out, const char* type, const char* name, const std::vector<T>& rows,
                Value value) {
  out << "        <DataArray type=\"" << type << "\" Name=\"" << name << "\" format=\"ascii\">\n";
  for (size_t k = 0; k < rows.size(); ++k) {
    out << (k % 8 == 0 ? "          " : " ") << value(rows[k]);
    if (k % 8 == 7 || k + 1 == rows.size()) out << "\n";
  }
  out << "        </DataArray>\n";
}

}  // namespace

void write_vtu(std::ostream& out, const Mesh& mesh) {
  out << "<?xml version=\"1.0\"?>\n"
         "<VTKFile type=\"UnstructuredGrid\" version=\"1.0\" byte_order=\"LittleEndian\" "
         "header_type=\"UInt64\">\n"
         "  <UnstructuredGrid>\n"
      << "    <Piece NumberOfPoints=\"" << mesh.points.size() << "\" NumberOfCells=\""
      << mesh.cells.size() << "\">\n";

  out << "      <PointData Scalars=\"temp\">\n";
  data_array(out, "Int32", "bc", mesh.points, [](const MeshPoint& p) { return p.bc; });
  data_array(out, "Float32", "temp", mesh.points,
             [](const MeshPoint& p) { return real_text(p.temp); });
  out << "      </PointData>\n";

  out << "      <CellData Scalars=\"group\">\n";
  data_array(out, "Int64", "group", mesh.cells, [](const MeshCell& c) { return c.group; });
  data_array(out, "Int64", "type", mesh.cells, [](const MeshCell& c) { return c.type; });
  data_array(out, "Int64", "matid", mesh.cells, [](const MeshCell& c) { return c.matid; });
  out << "      </CellData>\n";

  out << "      <Points>\n"
         "        <DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">\n";
  for (const MeshPoint& p : mesh.points) {
    out << "          " << real_text(p.x) << " " << real_text(p.y) << " " << real_text(p.z) << "\n";
  }
  out << "        </DataArray>\n"
         "      </Points>\n";

  out << "      <Cells>\n"
         "        <DataArray type=\"Int64\" Name=\"connectivity\" format=\"ascii\">\n";
  for (const MeshCell& c : mesh.cells) {
    out << "         ";
    for (int64_t p : c.points) out << " " << p;
    out << "\n";
  }
  out << "        </DataArray>\n";
  std::vector<int64_t> offsets;
  int64_t end = 0;
  for (const MeshCell& c : mesh.cells) offsets.push_back(end += c.points.size());
  data_array(out, "Int64", "offsets", offsets, [](int64_t v) { return v; });
  data_array(out, "UInt8", "types", mesh.cells, [](const MeshCell& c) { return int{c.vtk}; });
  out << "      </Cells>\n"
         "    </Piece>\n"
         "  </UnstructuredGrid>\n"
         "</VTKFile>\n";
}

}  // namespace zembdump
