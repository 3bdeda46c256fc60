// zembdump: shows what a model file holds, as a listing, as JSON or as a mesh for ParaView.
//
// The walker reads the file in its section order with the translator's own record layouts and
// produces a Dump: a tree of sections (for the listing and the JSON document, which therefore
// always carry the same content), the checks of the header's counts and sizes against what the
// file really holds, and the mesh. Every count is checked against the bytes left before it is
// used, so a damaged file ends the walk with a message instead of a crash or a huge allocation.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

namespace zembdump {

using Json = nlohmann::ordered_json;

// One part of the file: a single record (its fields one per line), a list of records of one
// size, or a container of further sections (a group block, the whole file).
struct Section {
  std::string key;        // member name in the JSON document
  bool in_array = false;  // the parent keeps sections of this key in a JSON array
  std::string title;      // heading in the listing
  std::string record;     // layout name of the records, empty for containers
  int64_t offset = 0;
  int64_t size = 0;       // bytes the section covers
  int64_t item_size = 0;  // bytes per record (lists)
  bool single = false;
  std::vector<Json> items;      // the records' fields, one JSON object each
  Json facts = Json::object();  // further members of a container (group number, type)
  std::vector<Section> children;
};

// A count or size stated by the file compared with what the file holds or its layout implies.
struct Check {
  std::string what;
  int64_t stated = 0;
  int64_t actual = 0;
  bool ok() const { return stated == actual; }
};

// VTK cell type codes of the shapes used.
enum VtkType : uint8_t {
  kVertex = 1,
  kLine = 3,
  kTriangle = 5,
  kQuad = 9,
  kTetra = 10,
  kHexa = 12
};

struct MeshPoint {
  float x = 0, y = 0, z = 0;
  int bc = 0;
  float temp = 0;
};

struct MeshCell {
  VtkType vtk = kVertex;
  std::vector<int64_t> points;  // 0-based
  int64_t group = 0;            // 1-based
  int64_t type = 0;             // element type code
  int64_t matid = 0;            // 0 where the record has no material number
};

struct Mesh {
  std::vector<MeshPoint> points;
  std::vector<MeshCell> cells;
};

struct Dump {
  bool long_records = false;
  int64_t file_size = 0;
  Section root;
  std::vector<Check> checks;
  std::vector<std::string> notes;
  Mesh mesh;
  // Set when the walk stopped at a fault; the sections up to it are kept.
  std::optional<std::string> error;

  int64_t disagreements() const;
};

// Walks a whole model file held in memory.
Dump walk_model(const std::vector<uint8_t>& bytes);

void write_listing(std::ostream& out, const std::string& name, const Dump& dump);
Json to_json(const std::string& name, const Dump& dump);
// The mesh as a VTK XML unstructured grid in ASCII.
void write_vtu(std::ostream& out, const Mesh& mesh);

// An output stream's buffer on a file descriptor that keeps the reason of the first failed write;
// after it nothing more is written.
class FdBuf : public std::streambuf {
 public:
  explicit FdBuf(int fd);
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool drain();
  int fd_;
  int error_ = 0;
  char buf_[1 << 16];
};

// The whole program: arguments without the program name; returns the exit status. out_fd, when
// not negative, is the descriptor that out writes to, so that it is never the model file.
int dump_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              int out_fd = -1);

}  // namespace zembdump
