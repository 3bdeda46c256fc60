// Walks a model file in its section order: header, title, special nodes, nodes, the group
// blocks, the load section. The header's counts decide how many records each section has; each
// count is checked against the bytes left before anything is read, so a damaged file ends the walk
// with the byte offset and the record that was expected.
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "layouts.h"
#include "model/records.h"

namespace zembdump {

namespace {

// The walk's only way out at a fault; caught by walk_model, never seen by its callers.
struct Fault {
  std::string message;
};

std::string at(int64_t offset) {
  return "byte " + std::to_string(offset) + ": ";
}

ssize_t read_at(int fd, uint8_t* buf, size_t n, int64_t offset) {
#ifdef _WIN32
  if (_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
  return _read(fd, buf, static_cast<unsigned>(std::min<size_t>(n, 1u << 30)));
#else
  return ::pread(fd, buf, n, static_cast<off_t>(offset));
#endif
}

// The file through a window of it: records are read where they are, in file order, and a walk
// may go back to a position it has passed.
class Reader {
 public:
  explicit Reader(const Model& model) : model_(model) {}

  int64_t pos() const { return pos_; }
  int64_t left() const { return size() - pos_; }
  int64_t size() const { return model_.size; }
  void seek(int64_t offset) { pos_ = offset; }
  void skip(int64_t n) { pos_ += n; }

  // The next n bytes, which the caller has made sure the file holds.
  const uint8_t* here(int64_t n) {
    if (pos_ < start_ || pos_ + n > start_ + static_cast<int64_t>(window_.size())) fill(n);
    return window_.data() + (pos_ - start_);
  }

  // Makes sure count records of size bytes follow, naming the first one cut short otherwise.
  void need(int64_t count, int64_t size, const std::string& what, const std::string& record) const {
    if (count < 0) {
      throw Fault{at(pos_) + "the count of " + what + "s is negative (" + std::to_string(count) +
                  ")"};
    }
    if (size <= 0 || count <= left() / size) return;
    int64_t whole = left() / size;
    throw Fault{at(pos_ + whole * size) + "expected " + what + " " + std::to_string(whole + 1) +
                " of " + std::to_string(count) + " (" + record + ", " + std::to_string(size) +
                " bytes), but the file ends at byte " + std::to_string(this->size())};
  }

  void need_one(int64_t size, const std::string& what) const {
    if (size <= left()) return;
    throw Fault{at(pos_) + "expected " + what + " (" + std::to_string(size) +
                " bytes), but the file ends at byte " + std::to_string(this->size())};
  }

  // The next bytes as a record of type T, without moving on.
  template <class T>
  T peek(const std::string& what) {
    if (left() < int64_t{sizeof(T)}) {
      throw Fault{at(pos_) + "expected " + what + " (" + std::to_string(sizeof(T)) +
                  " bytes), but the file ends at byte " + std::to_string(size())};
    }
    T t;
    std::memcpy(&t, here(sizeof t), sizeof t);
    return t;
  }

 private:
  static constexpr int64_t kWindow = 1 << 20;

  // Reads the window from the current position on; a record larger than the window (a laminate
  // of very many plies) gets a window of its own size.
  void fill(int64_t n) {
    int64_t want = std::min(std::max(n, kWindow), left());
    window_.resize(static_cast<size_t>(want));
    start_ = pos_;
    int64_t done = 0;
    while (done < want) {
      ssize_t got =
          read_at(model_.fd, window_.data() + done, static_cast<size_t>(want - done), pos_ + done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        throw Fault{at(pos_ + done) + "cannot be read (" +
                    (got < 0 ? std::strerror(errno) : "the file was cut short while read") + ")"};
      }
      done += got;
    }
  }

  const Model& model_;
  int64_t pos_ = 0;
  int64_t start_ = 0;
  std::vector<uint8_t> window_;
};

// Header fields the walk relies on, widened from either width.
struct Counts {
  int64_t len, ghlen, txtlen, nsnodes, nnodes, ngroups, nlcase, nfmlc, flaux, lchoff;
};

template <class H>
Counts counts_of(const H& h) {
  return {h.len,     h.ghlen,  h.txtlen, h.nsnodes, h.nnodes,
          h.ngroups, h.nlcase, h.nfmlc,  h.flaux,   h.lchoff};
}

// Passes on what a group block holds to the sink it wraps, either only its arrays or everything
// but its arrays, so that a block can be told to the sink in two walks.
class BlockPart : public Sink {
 public:
  BlockPart(Sink& to, bool arrays) : to_(to), arrays_(arrays) {}
  unsigned wants() const override { return to_.wants() & ~(arrays_ ? kCells | kNotes : 0u); }
  void begin(const Heading& h) override {
    passing_ = (h.key == "arrays") == arrays_;
    if (passing_) to_.begin(h);
  }
  void item(const Json& j) override {
    if (passing_) to_.item(j);
  }
  void end() override {
    if (passing_) to_.end();
  }
  void check(const Check& c) override {
    if (!arrays_) to_.check(c);
  }
  void note(const std::string& n) override {
    if (!arrays_) to_.note(n);
  }
  void cell(const MeshCell& c) override {
    if (!arrays_) to_.cell(c);
  }

 private:
  Sink& to_;
  bool arrays_;
  bool passing_ = false;
};

// A group header's fields the walk uses.
struct GroupHead {
  int64_t type, nele, fixlen, narray, proplen, numnode, arrayoff, propoff;
  const ElementType* et;
};

class Walker {
 public:
  Walker(const Model& model, Sink& sink) : rd_(model), sink_(&sink) {}

  void walk() {
    header();
    title();
    node_sections();
    groups();
    check("lchoff", counts_.lchoff, lchoff_);
    load_section();
    check("bytes after the closing record", 0, rd_.left());
  }

 private:
  bool wants(unsigned what) const { return (sink_->wants() & what) != 0; }

  void check(std::string what, int64_t stated, int64_t actual) {
    sink_->check({std::move(what), stated, actual});
  }

  Json decode(const Layout& layout, int64_t size, ElementCorners* cell = nullptr) {
    return layout.decode(long_)(rd_.here(size), size, cell);
  }

  // One record at the current position, as a section of its own; returns its fields.
  Json single(const std::string& key, const std::string& title, const Layout& layout,
              bool in_array = false) {
    int64_t size = layout.size(long_);
    std::string name = layout.name(long_);
    rd_.need_one(size, scope_ + title + (name.empty() ? "" : " " + name));
    Heading h;
    h.key = key;
    h.in_array = in_array;
    h.title = title;
    h.record = name;
    h.offset = rd_.pos();
    h.size = h.item_size = size;
    h.single = true;
    Json fields = decode(layout, size);
    sink_->begin(h);
    sink_->item(fields);
    sink_->end();
    rd_.skip(size);
    return fields;
  }

  // count records of item_size bytes; each is passed to each_record as well, when given.
  void list(const std::string& key, const std::string& title, const Layout& layout, int64_t count,
            int64_t item_size, bool in_array = false,
            const std::function<void(const uint8_t*)>& each_record = {}) {
    if (item_size <= 0) throw Fault{at(rd_.pos()) + title + " with records of no size"};
    rd_.need(count, item_size, scope_ + title + " record", layout.name(long_));
    Heading h;
    h.key = key;
    h.in_array = in_array;
    h.title = title;
    h.record = layout.name(long_);
    h.offset = rd_.pos();
    h.size = count * item_size;
    h.item_size = item_size;
    h.count = count;
    sink_->begin(h);
    const bool records = wants(Sink::kRecords);
    if (records || each_record) {
      for (int64_t k = 0; k < count; ++k) {
        const uint8_t* bytes = rd_.here(item_size);
        if (records) sink_->item(layout.decode(long_)(bytes, item_size, nullptr));
        if (each_record) each_record(bytes);
        rd_.skip(item_size);
      }
    } else {
      rd_.skip(count * item_size);
    }
    sink_->end();
  }

  // Bytes that cannot be read with the layout they should have: shown by size only.
  void raw(const std::string& key, const std::string& title, int64_t size, bool in_array = false) {
    rd_.need_one(size, scope_ + title);
    Heading h;
    h.key = key;
    h.in_array = in_array;
    h.title = title + " (not decoded)";
    h.offset = rd_.pos();
    h.size = size;
    sink_->begin(h);
    sink_->end();
    rd_.skip(size);
  }

  void header() {
    if (rd_.left() < 4) {
      throw Fault{at(0) + "expected the main header (len and version), but the file has only " +
                  std::to_string(rd_.left()) + " bytes"};
    }
    int16_t version;
    std::memcpy(&version, rd_.here(4) + offsetof(zemb::LONG_MAIN_HDR, version), sizeof version);
    if (version != 20 && version != -20) {
      throw Fault{at(2) +
                  "expected the main header's version, 20 (short records) or -20 (long "
                  "records), found " +
                  std::to_string(version)};
    }
    long_ = version == -20;
    sink_->records(long_);
    if (long_) {
      counts_ = counts_of(rd_.peek<zemb::LONG_MAIN_HDR>("the main header LONG_MAIN_HDR"));
    } else {
      counts_ = counts_of(rd_.peek<zemb::SHORT_MAIN_HDR>("the main header SHORT_MAIN_HDR"));
    }
    single("header", "main header", kMainHeader);
    check("len", counts_.len, kMainHeader.size(long_));
    check("ghlen", counts_.ghlen, kGroupHeader.size(long_));
  }

  void title() {
    if (counts_.txtlen < 0) {
      throw Fault{at(rd_.pos()) + "the title length txtlen is negative (" +
                  std::to_string(counts_.txtlen) + ")"};
    }
    rd_.need_one(counts_.txtlen, "the title text of txtlen bytes");
    const char* text = reinterpret_cast<const char*>(rd_.here(counts_.txtlen));
    size_t n = static_cast<size_t>(counts_.txtlen);
    Heading h;
    h.key = "title";
    h.title = "title";
    h.offset = rd_.pos();
    h.size = counts_.txtlen;
    h.single = true;
    bool ends_in_zero = n > 0 && text[n - 1] == 0;
    sink_->begin(h);
    sink_->item(Json{{"text", std::string(text, strnlen(text, n))}});
    sink_->end();
    check("zero byte ending the title", 1, ends_in_zero ? 1 : 0);
    rd_.skip(counts_.txtlen);
  }

  void node_sections() {
    int64_t special = kSpecialNode.size(long_);
    list("special_nodes", "special nodes", kSpecialNode, counts_.nsnodes, special);
    std::function<void(const uint8_t*)> each_node;
    if (wants(Sink::kPoints)) {
      each_node = [&](const uint8_t* bytes) {
        zemb::FNODE n;
        std::memcpy(&n, bytes, sizeof n);
        sink_->point({n.ptt.x, n.ptt.y, n.ptt.z, n.bc, n.temp});
      };
    }
    list("nodes", "nodes", kNode, counts_.nnodes, sizeof(zemb::FNODE), false, each_node);
    lchoff_ = rd_.pos();
  }

  // The first field of what follows, read as a group header's type code.
  int64_t next_type() {
    if (long_) return rd_.peek<int32_t>("a group header");
    return rd_.peek<int16_t>("a group header");
  }

  bool load_section_follows(int64_t lead) const {
    if (lead == 0) return true;
    if (counts_.nlcase != 0 || counts_.nfmlc != 0) return false;
    return lead == kCentrif.size(long_) || lead == kMode.size(long_);
  }

  void groups() {
    int64_t blocks = 0;
    for (int64_t g = 0; g < counts_.ngroups; ++g, ++blocks) {
      // A group of type 8 writes no block, so the blocks may end early: the load section then
      // follows, which begins with the zero offset of its first load case (or, without load
      // cases and forces, with an auxiliary record's length or the closing record's zero).
      if (rd_.left() >= 4 && load_section_follows(next_type())) break;
      group(g + 1);
    }
    if (blocks < counts_.ngroups) {
      sink_->note("the header counts " + std::to_string(counts_.ngroups) +
                  " groups, the file has " + std::to_string(blocks) +
                  " group blocks; groups of type 8 write none");
    }
  }

  // Runs part of the walk with another sink, from start, and comes back to where it began.
  int64_t walk_with(Sink& sink, int64_t start, const std::function<void()>& part) {
    Sink* was = sink_;
    sink_ = &sink;
    rd_.seek(start);
    try {
      part();
    } catch (...) {
      sink_ = was;
      throw;
    }
    sink_ = was;
    int64_t end = rd_.pos();
    rd_.seek(start);
    return end;
  }

  void group(int64_t number) {
    std::string name = "group " + std::to_string(number);
    int64_t start = rd_.pos();
    scope_ = name + " ";
    rd_.need_one(kGroupHeader.size(long_),
                 scope_ + "group header " + std::string(kGroupHeader.name(long_)));
    Json h = decode(kGroupHeader, kGroupHeader.size(long_));
    GroupHead g{h["type"],    h["nele"],     h["fixlen"],  h["narray"], h["proplen"],
                h["numnode"], h["arrayoff"], h["propoff"], nullptr};
    g.et = element_type(g.type);
    if (!g.et) {
      throw Fault{at(start) + "expected a group header with a known element type, found type " +
                  std::to_string(g.type)};
    }
    Heading block;
    block.key = "groups";
    block.in_array = true;
    block.offset = start;
    block.size = -1;
    block.title = name + ": type " + std::to_string(g.type) + ", " + g.et->name;
    block.facts = Json{{"number", number}, {"type", g.type}, {"name", g.et->name}};
    block.facts["arrays"] = Json::array();  // present also when the type has none
    if (wants(Sink::kBlockSizes)) {
      Sink none;
      block.size = walk_with(none, start, [&] { group_body(g, number, start); }) - start;
    }
    sink_->begin(block);
    int64_t props = 0;
    if (wants(Sink::kArraysFirst)) {
      BlockPart arrays(*sink_, true), rest(*sink_, false);
      walk_with(arrays, start, [&] { group_body(g, number, start); });
      rd_.seek(walk_with(rest, start, [&] { props = group_body(g, number, start); }));
    } else {
      props = group_body(g, number, start);
    }
    sink_->end();
    lchoff_ += props - start;
    scope_.clear();
  }

  // The block's sections from its header on; returns where its element records begin.
  int64_t group_body(const GroupHead& g, int64_t number, int64_t start) {
    const std::string name = "group " + std::to_string(number);
    single("header", "group header", kGroupHeader);
    const ElementType& et = *g.et;
    const Layout& factor = et.thermal ? kTelFactor : kElFactor;
    check("fixlen of " + name, g.fixlen, factor.size(long_));
    check("narray of " + name, g.narray, et.narray);
    check("proplen of " + name, g.proplen, long_ ? et.proplen_long : et.proplen_short);
    check("numnode of " + name, g.numnode, et.numnode);
    check("arrayoff of " + name, g.arrayoff, kGroupHeader.size(long_) + g.fixlen);

    if (g.fixlen < 0) throw Fault{at(start) + "fixlen of " + name + " is negative"};
    if (g.fixlen == factor.size(long_)) {
      single("factor", "element factor record", factor);
    } else {
      raw("factor", "element factor record", g.fixlen);
    }
    arrays(et, g.narray, name);
    check("propoff of " + name, g.propoff, rd_.pos() - start);
    int64_t props = rd_.pos();
    properties(et, number, g.nele, g.proplen, name);
    return props;
  }

  void arrays(const ElementType& et, int64_t narray, const std::string& name) {
    std::vector<std::pair<int64_t, int64_t>> sizes;
    list("array_headers", "array headers", kArrayHeader, narray, kArrayHeader.size(long_), false,
         [&](const uint8_t* bytes) {
           Json item = kArrayHeader.decode(long_)(bytes, kArrayHeader.size(long_), nullptr);
           sizes.emplace_back(item["nitems"], item["nbytes"]);
         });
    for (size_t k = 0; k < sizes.size(); ++k) {
      auto [nitems, nbytes] = sizes[k];
      std::string title = "array " + std::to_string(k + 1);
      if (nitems < 0 || nbytes < 0) {
        throw Fault{at(rd_.pos()) + "array header " + std::to_string(k + 1) + " of " + name +
                    " has a negative count (nitems " + std::to_string(nitems) + ", nbytes " +
                    std::to_string(nbytes) + ")"};
      }
      const Layout* layout = k < et.arrays.size() ? et.arrays[k] : nullptr;
      if (layout && layout->fits(long_, nbytes)) {
        list("arrays", title, *layout, nitems, nbytes, true);
        continue;
      }
      if (layout && layout->size(long_) > 0) {
        check("nbytes of " + title + " of " + name, nbytes, layout->size(long_));
      } else {
        sink_->note(title + " of " + name + " has items of " + std::to_string(nbytes) +
                    " bytes, which no layout of " + et.name + " fits");
      }
      rd_.need(nitems, nbytes, scope_ + title + " item", "undecoded");
      raw("arrays", title, nitems * nbytes, true);
    }
  }

  void properties(const ElementType& et, int64_t group, int64_t nele, int64_t proplen,
                  const std::string& name) {
    if (proplen < 0) throw Fault{at(rd_.pos()) + "proplen of " + name + " is negative"};
    if (!et.prop || proplen != et.prop->size(long_)) {
      if (proplen > 0) {
        rd_.need(nele, proplen, scope_ + "element record", "undecoded");
        raw("properties", "element records", nele * proplen);
      }
      return;
    }
    if (!wants(Sink::kCells | Sink::kNotes)) {
      list("properties", "element records", *et.prop, nele, proplen);
      return;
    }
    int64_t strays = 0, k = 0;
    std::string first;
    CornersFn corners = et.prop->corners(long_);
    list("properties", "element records", *et.prop, nele, proplen, false,
         [&](const uint8_t* bytes) {
           ++k;
           int64_t stray = add_cell(corners(bytes), group, et.code);
           if (stray >= 0 && strays++ == 0) {
             first = " (the first: element record " + std::to_string(k) + ", node " +
                     std::to_string(stray) + ")";
           }
         });
    if (strays > 0) {
      sink_->note(std::to_string(strays) + " element records of " + name +
                  " name nodes that the file does not have" + first +
                  "; they have no cell in the mesh");
    }
  }

  // Tells the sink the element's cell; returns -1, or the first node number that the file does
  // not have (the element then gets no cell).
  int64_t add_cell(const ElementCorners& corners_of, int64_t group, int64_t type) {
    std::vector<int64_t>& points = points_;
    points.clear();
    for (int64_t n : corners_of.nodes) {
      if (n < 1 || n > counts_.nnodes) return n;
      points.push_back(n - 1);
    }
    size_t npoints = points.size();
    VtkType vtk = kVertex;
    switch (corners_of.shape) {
      case Shape::kNone:
        return -1;
      case Shape::kVertex:
        vtk = kVertex;
        break;
      case Shape::kLine:
        vtk = kLine;
        break;
      case Shape::kFace: {
        // A corner given twice makes the face a triangle.
        size_t distinct = 0;
        for (size_t k = 0; k < npoints; ++k) {
          auto seen = points.begin() + static_cast<std::ptrdiff_t>(distinct);
          if (std::find(points.begin(), seen, points[k]) == seen) points[distinct++] = points[k];
        }
        npoints = distinct;
        vtk = npoints == 4 ? kQuad : npoints == 3 ? kTriangle : kLine;
        if (npoints < 2) vtk = kVertex;
        break;
      }
      case Shape::kTetra:
        vtk = npoints == 10 ? kQuadraticTetra : kTetra;
        break;
      case Shape::kHexa:
        vtk = kHexa;
        break;
    }
    sink_->cell({vtk, points.data(), static_cast<int64_t>(npoints), group, type, corners_of.matid});
    return -1;
  }

  void load_section() {
    int64_t running = 0, k = 0;
    list("load_cases", "load cases", kLoadCase, counts_.nlcase, kLoadCase.size(long_), false,
         [&](const uint8_t* bytes) {
           Json c = kLoadCase.decode(long_)(bytes, kLoadCase.size(long_), nullptr);
           int64_t offset = c["offset"], number = c["number"];
           check("offset of load case " + std::to_string(++k), offset, running);
           running += number;
         });
    check("nfmlc", counts_.nfmlc, running);
    int64_t strays = 0;
    list("forces", "nodal forces and moments", kForce, counts_.nfmlc, kForce.size(long_), false,
         [&](const uint8_t* bytes) {
           Json f = kForce.decode(long_)(bytes, kForce.size(long_), nullptr);
           int64_t node = f["node"];
           strays += node < 1 || node > counts_.nnodes;
         });
    check("forces on nodes that the file does not have", 0, strays);
    auxiliary();
  }

  // Auxiliary records until the closing record; each names its own length and kind.
  void auxiliary() {
    int64_t found = 0;
    for (;;) {
      int64_t len, id;
      if (long_) {
        auto head = rd_.peek<std::array<int32_t, 2>>("an auxiliary record or the closing record");
        len = head[0], id = head[1];
      } else {
        auto head = rd_.peek<std::array<int16_t, 2>>("an auxiliary record or the closing record");
        len = head[0], id = head[1];
      }
      if (len == 0 && id == 0) {
        single("closing", "closing record", kClosing);
        break;
      }
      const Layout* layout = id == 1 ? &kCentrif : id == 2 ? &kMode : nullptr;
      if (!layout || (found & id)) {
        throw Fault{at(rd_.pos()) +
                    "expected an auxiliary record (id 1 or 2, once each) or the closing record "
                    "(two zeros), found len " +
                    std::to_string(len) + " and id " + std::to_string(id)};
      }
      found |= id;
      std::string title = id == 1 ? "centrifugal record" : "modal record";
      single("auxiliary", title, *layout, true);
      check("len of the " + title, len, layout->size(long_));
    }
    // flaux: value 1 for the centrifugal record, 2 for the modal one.
    check("flaux", counts_.flaux, found);
  }

  Reader rd_;
  Sink* sink_;
  bool long_ = false;
  Counts counts_{};
  int64_t lchoff_ = 0;           // bytes before the load section, less the element records
  std::string scope_;            // "group 2 " while a group block is read, for the messages
  std::vector<int64_t> points_;  // the cell being told, kept to spare an allocation per element
};

}  // namespace

std::optional<std::string> walk_model(const Model& model, Sink& sink) {
  Walker walker(model, sink);
  try {
    walker.walk();
  } catch (const Fault& fault) {
    return fault.message;
  }
  return std::nullopt;
}

}  // namespace zembdump

namespace zembdump {

void walk_again(const Model& model, Sink& sink, const std::optional<std::string>& first_fault) {
  std::optional<std::string> fault = walk_model(model, sink);
  if (fault != first_fault) throw ModelChanged{fault ? *fault : "it now reads to its end"};
}

}  // namespace zembdump
