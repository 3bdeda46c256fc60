// zembdump: shows what a model file holds, as a listing, as JSON or as a mesh for ParaView.
//
// The walker reads the file in its section order with the translator's own record layouts and
// tells a sink what it finds: the sections (headings, then records, then the sections inside),
// the checks of the header's counts and sizes against what the file really holds, notes, and the
// mesh's points and cells. Nothing of the file is kept: each output walks the file as often as
// its order needs (the listing prints the checks after every section, the JSON document puts a
// group's arrays before its header, a VTK file holds the mesh array by array), so memory stays
// the same whatever the model's size. Every count is checked against the bytes left before it is
// used, so a damaged file ends the walk with a message instead of a crash or a huge allocation.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zembdump {

using Json = nlohmann::ordered_json;

// What a section's heading shows, known before its records: a single record, a list of records
// of one size, the undecoded bytes of one, or a container of further sections (a group block).
struct Heading {
  std::string key;        // member name in the JSON document
  bool in_array = false;  // the parent keeps sections of this key in a JSON array
  std::string title;      // heading in the listing
  std::string record;     // layout name of the records, empty for containers and raw bytes
  int64_t offset = 0;
  int64_t size = 0;       // bytes the section covers; -1 for a block the sink did not want sized
  int64_t item_size = 0;  // bytes per record (lists)
  int64_t count = 0;      // records (lists)
  bool single = false;
  Json facts = Json::object();  // further members of a container (group number, type)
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
  kHexa = 12,
  kQuadraticTetra = 24
};

struct MeshPoint {
  float x = 0, y = 0, z = 0;
  int bc = 0;
  float temp = 0;
};

struct MeshCell {
  VtkType vtk = kVertex;
  const int64_t* points = nullptr;  // 0-based
  int64_t npoints = 0;
  int64_t group = 0;  // 1-based
  int64_t type = 0;   // element type code
  int64_t matid = 0;  // 0 where the record has no material number
};

// Receives one walk of the file. The walker asks what the sink wants before doing work for it.
class Sink {
 public:
  enum Want : unsigned {
    kRecords = 1,      // item() for every record
    kBlockSizes = 2,   // a group block's size in its heading (the block is walked twice)
    kArraysFirst = 4,  // a group's arrays before the rest of the block (walked once more)
    kPoints = 8,
    kCells = 16,
    kNotes = 32,  // notes that need every element record read
  };
  virtual ~Sink() = default;
  virtual unsigned wants() const { return 0; }
  virtual void records(bool /*long_records*/) {}
  virtual void begin(const Heading&) {}
  virtual void item(const Json&) {}
  virtual void end() {}
  virtual void check(const Check&) {}
  virtual void note(const std::string&) {}
  virtual void point(const MeshPoint&) {}
  virtual void cell(const MeshCell&) {}
};

// A model file open for reading.
struct Model {
  int fd = -1;
  int64_t size = 0;
};

// Walks the whole model once; returns the fault that ended the walk, if any.
std::optional<std::string> walk_model(const Model& model, Sink& sink);

// Walks the model once more for an output that has begun: a walk that ends otherwise than the
// first one did means the file was changed meanwhile, and throws ModelChanged.
void walk_again(const Model& model, Sink& sink, const std::optional<std::string>& first_fault);
struct ModelChanged {
  std::string message;
};

// Thrown by the outputs when their stream failed: the walk then ends at once.
struct OutputFailed {};

// Gathers text for an output stream and hands it on in large blocks; throws OutputFailed as
// soon as the stream has failed.
class Writer {
 public:
  explicit Writer(std::ostream& out);
  Writer& operator<<(std::string_view text) {
    text_.append(text);
    if (text_.size() >= kBlock) drain();
    return *this;
  }
  Writer& operator<<(char c) {
    text_.push_back(c);
    return *this;
  }
  template <class T>
  requires std::is_integral_v<T> Writer& operator<<(T v) { return *this << std::to_string(v); }
  // Bytes as they are (binary data).
  void bytes(const void* data, size_t n) {
    text_.append(static_cast<const char*>(data), n);
    if (text_.size() >= kBlock) drain();
  }
  // Hands everything on and flushes the stream.
  void flush();

 private:
  static constexpr size_t kBlock = 1 << 16;
  void drain();
  std::ostream& out_;
  std::string text_;
};

// The listing; returns the fault that ended it, if any.
std::optional<std::string> write_listing(std::ostream& out, const std::string& name,
                                         const Model& model);
// The JSON document of a model that walks to its end.
void write_json(std::ostream& out, const std::string& name, const Model& model);

struct MeshCounts {
  int64_t points = 0;
  int64_t cells = 0;
  int64_t connectivity = 0;  // point numbers of all cells
};
MeshCounts count_mesh(const Model& model);
// The mesh as a VTK XML unstructured grid: data arrays appended as raw binary, or as text.
void write_vtu(std::ostream& out, const Model& model, const MeshCounts& counts, bool ascii);

// An output stream's buffer on a file descriptor that keeps the reason of the first failed write;
// after it nothing more is written.
class FdBuf : public std::streambuf {
 public:
  explicit FdBuf(int fd);
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool drain();
  bool write_all(const char* p, size_t n);
  int fd_;
  int error_ = 0;
  char buf_[1 << 16];
};

// The whole program: arguments without the program name; returns the exit status. out_fd, when
// not negative, is the descriptor that out writes to, so that it is never the model file.
int dump_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              int out_fd = -1);

}  // namespace zembdump
