// Walks a model file in its section order: header, title, special nodes, nodes, the group
// blocks, the load section. The header's counts decide how many records each section has; each
// count is checked against the bytes left before anything is read, so a damaged file ends the walk
// with the byte offset and the record that was expected.
#include <algorithm>
#include <array>
#include <cstring>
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

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  int64_t pos() const { return pos_; }
  int64_t left() const { return static_cast<int64_t>(bytes_.size()) - pos_; }
  const uint8_t* here() const { return bytes_.data() + pos_; }
  const uint8_t* bytes_at(int64_t offset) const { return bytes_.data() + offset; }
  int64_t size() const { return static_cast<int64_t>(bytes_.size()); }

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
  T peek(const std::string& what) const {
    if (left() < int64_t{sizeof(T)}) {
      throw Fault{at(pos_) + "expected " + what + " (" + std::to_string(sizeof(T)) +
                  " bytes), but the file ends at byte " + std::to_string(size())};
    }
    T t;
    std::memcpy(&t, here(), sizeof t);
    return t;
  }

  void skip(int64_t n) { pos_ += n; }

 private:
  const std::vector<uint8_t>& bytes_;
  int64_t pos_ = 0;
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

class Walker {
 public:
  Walker(const std::vector<uint8_t>& bytes, Dump& dump) : rd_(bytes), dump_(dump) {}

  void walk() {
    dump_.file_size = rd_.size();
    header();
    title();
    node_sections();
    groups();
    check("lchoff", counts_.lchoff, lchoff_);
    load_section();
    check("bytes after the closing record", 0, rd_.left());
  }

 private:
  Section& add(Section s) {
    dump_.root.children.push_back(std::move(s));
    return dump_.root.children.back();
  }

  void check(std::string what, int64_t stated, int64_t actual) {
    dump_.checks.push_back({std::move(what), stated, actual});
  }

  // One record at the current position, as a section of its own.
  Section single(const std::string& key, const std::string& title, const Layout& layout,
                 ElementCorners* cell = nullptr) {
    int64_t size = layout.size(long_);
    std::string name = layout.name(long_);
    rd_.need_one(size, scope_ + title + (name.empty() ? "" : " " + name));
    Section s;
    s.key = key;
    s.title = title;
    s.record = layout.name(long_);
    s.offset = rd_.pos();
    s.size = s.item_size = size;
    s.single = true;
    s.items.push_back(layout.decode(long_)(rd_.here(), size, cell));
    rd_.skip(size);
    return s;
  }

  // count records of item_size bytes; cells, when given, receives each record's element.
  Section list(const std::string& key, const std::string& title, const Layout& layout,
               int64_t count, int64_t item_size, std::vector<ElementCorners>* cells = nullptr) {
    if (item_size <= 0) throw Fault{at(rd_.pos()) + title + " with records of no size"};
    rd_.need(count, item_size, scope_ + title + " record", layout.name(long_));
    Section s;
    s.key = key;
    s.title = title;
    s.record = layout.name(long_);
    s.offset = rd_.pos();
    s.size = count * item_size;
    s.item_size = item_size;
    s.items.reserve(static_cast<size_t>(count));
    for (int64_t k = 0; k < count; ++k) {
      ElementCorners cell;
      s.items.push_back(layout.decode(long_)(rd_.here(), item_size, cells ? &cell : nullptr));
      if (cells) cells->push_back(std::move(cell));
      rd_.skip(item_size);
    }
    return s;
  }

  // Bytes that cannot be read with the layout they should have: shown by size only.
  Section raw(const std::string& key, const std::string& title, int64_t size) {
    rd_.need_one(size, scope_ + title);
    Section s;
    s.key = key;
    s.title = title + " (not decoded)";
    s.offset = rd_.pos();
    s.size = size;
    rd_.skip(size);
    return s;
  }

  void header() {
    if (rd_.left() < 4) {
      throw Fault{at(0) + "expected the main header (len and version), but the file has only " +
                  std::to_string(rd_.left()) + " bytes"};
    }
    int16_t version;
    std::memcpy(&version, rd_.here() + offsetof(zemb::LONG_MAIN_HDR, version), sizeof version);
    if (version != 20 && version != -20) {
      throw Fault{at(2) +
                  "expected the main header's version, 20 (short records) or -20 (long "
                  "records), found " +
                  std::to_string(version)};
    }
    long_ = dump_.long_records = version == -20;
    if (long_) {
      counts_ = counts_of(rd_.peek<zemb::LONG_MAIN_HDR>("the main header LONG_MAIN_HDR"));
    } else {
      counts_ = counts_of(rd_.peek<zemb::SHORT_MAIN_HDR>("the main header SHORT_MAIN_HDR"));
    }
    add(single("header", "main header", kMainHeader));
    check("len", counts_.len, kMainHeader.size(long_));
    check("ghlen", counts_.ghlen, kGroupHeader.size(long_));
  }

  void title() {
    if (counts_.txtlen < 0) {
      throw Fault{at(rd_.pos()) + "the title length txtlen is negative (" +
                  std::to_string(counts_.txtlen) + ")"};
    }
    rd_.need_one(counts_.txtlen, "the title text of txtlen bytes");
    const char* text = reinterpret_cast<const char*>(rd_.here());
    size_t n = static_cast<size_t>(counts_.txtlen);
    Section s;
    s.key = "title";
    s.title = "title";
    s.offset = rd_.pos();
    s.size = counts_.txtlen;
    s.single = true;
    s.items.push_back(Json{{"text", std::string(text, strnlen(text, n))}});
    add(std::move(s));
    check("zero byte ending the title", 1, n > 0 && text[n - 1] == 0 ? 1 : 0);
    rd_.skip(counts_.txtlen);
  }

  void node_sections() {
    int64_t special = kSpecialNode.size(long_);
    add(list("special_nodes", "special nodes", kSpecialNode, counts_.nsnodes, special));
    int64_t first = rd_.pos();
    add(list("nodes", "nodes", kNode, counts_.nnodes, sizeof(zemb::FNODE)));
    dump_.mesh.points.reserve(static_cast<size_t>(counts_.nnodes));
    for (int64_t k = 0; k < counts_.nnodes; ++k) {
      zemb::FNODE n;
      std::memcpy(&n, rd_.bytes_at(first + k * int64_t{sizeof n}), sizeof n);
      dump_.mesh.points.push_back({n.ptt.x, n.ptt.y, n.ptt.z, n.bc, n.temp});
    }
    lchoff_ = rd_.pos();
  }

  // The first field of what follows, read as a group header's type code.
  int64_t next_type() const {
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
      dump_.notes.push_back("the header counts " + std::to_string(counts_.ngroups) +
                            " groups, the file has " + std::to_string(blocks) +
                            " group blocks; groups of type 8 write none");
    }
  }

  void group(int64_t number) {
    std::string name = "group " + std::to_string(number);
    int64_t start = rd_.pos();
    scope_ = name + " ";
    Section block;
    block.key = "groups";
    block.in_array = true;
    block.offset = start;

    Section head = single("header", "group header", kGroupHeader);
    const Json& h = head.items[0];
    int64_t type = h["type"], nele = h["nele"], fixlen = h["fixlen"], narray = h["narray"];
    int64_t proplen = h["proplen"], numnode = h["numnode"], arrayoff = h["arrayoff"];
    int64_t propoff = h["propoff"];
    block.children.push_back(std::move(head));
    const ElementType* et = element_type(type);
    if (!et) {
      throw Fault{at(start) + "expected a group header with a known element type, found type " +
                  std::to_string(type)};
    }
    block.title = name + ": type " + std::to_string(type) + ", " + et->name;
    block.facts = Json{{"number", number}, {"type", type}, {"name", et->name}};
    block.facts["arrays"] = Json::array();  // present also when the type has none

    const Layout& factor = et->thermal ? kTelFactor : kElFactor;
    check("fixlen of " + name, fixlen, factor.size(long_));
    check("narray of " + name, narray, et->narray);
    check("proplen of " + name, proplen, long_ ? et->proplen_long : et->proplen_short);
    check("numnode of " + name, numnode, et->numnode);
    check("arrayoff of " + name, arrayoff, kGroupHeader.size(long_) + fixlen);

    if (fixlen < 0) throw Fault{at(start) + "fixlen of " + name + " is negative"};
    if (fixlen == factor.size(long_)) {
      block.children.push_back(single("factor", "element factor record", factor));
    } else {
      block.children.push_back(raw("factor", "element factor record", fixlen));
    }
    arrays(block, *et, narray, name);
    check("propoff of " + name, propoff, rd_.pos() - start);
    lchoff_ += rd_.pos() - start;
    properties(block, *et, number, nele, proplen, name);
    block.size = rd_.pos() - start;
    add(std::move(block));
    scope_.clear();
  }

  void arrays(Section& block, const ElementType& et, int64_t narray, const std::string& name) {
    Section heads =
        list("array_headers", "array headers", kArrayHeader, narray, kArrayHeader.size(long_));
    std::vector<std::pair<int64_t, int64_t>> sizes;
    for (const Json& item : heads.items) sizes.emplace_back(item["nitems"], item["nbytes"]);
    block.children.push_back(std::move(heads));
    for (size_t k = 0; k < sizes.size(); ++k) {
      auto [nitems, nbytes] = sizes[k];
      std::string title = "array " + std::to_string(k + 1);
      if (nitems < 0 || nbytes < 0) {
        throw Fault{at(rd_.pos()) + "array header " + std::to_string(k + 1) + " of " + name +
                    " has a negative count (nitems " + std::to_string(nitems) + ", nbytes " +
                    std::to_string(nbytes) + ")"};
      }
      const Layout* layout = k < et.arrays.size() ? et.arrays[k] : nullptr;
      Section s;
      if (layout && layout->fits(long_, nbytes)) {
        s = list("arrays", title, *layout, nitems, nbytes);
      } else {
        if (layout && layout->size(long_) > 0) {
          check("nbytes of " + title + " of " + name, nbytes, layout->size(long_));
        } else {
          dump_.notes.push_back(title + " of " + name + " has items of " + std::to_string(nbytes) +
                                " bytes, which no layout of " + et.name + " fits");
        }
        rd_.need(nitems, nbytes, scope_ + title + " item", "undecoded");
        s = raw("arrays", title, nitems * nbytes);
      }
      s.in_array = true;
      block.children.push_back(std::move(s));
    }
  }

  void properties(Section& block, const ElementType& et, int64_t group, int64_t nele,
                  int64_t proplen, const std::string& name) {
    if (proplen < 0) throw Fault{at(rd_.pos()) + "proplen of " + name + " is negative"};
    if (!et.prop || proplen != et.prop->size(long_)) {
      if (proplen > 0) {
        rd_.need(nele, proplen, scope_ + "element record", "undecoded");
        block.children.push_back(raw("properties", "element records", nele * proplen));
      }
      return;
    }
    std::vector<ElementCorners> cells;
    block.children.push_back(
        list("properties", "element records", *et.prop, nele, proplen, &cells));
    int64_t strays = 0;
    std::string first;
    for (size_t k = 0; k < cells.size(); ++k) {
      int64_t stray = add_cell(cells[k], group, et.code);
      if (stray >= 0 && strays++ == 0) {
        first = " (the first: element record " + std::to_string(k + 1) + ", node " +
                std::to_string(stray) + ")";
      }
    }
    if (strays > 0) {
      dump_.notes.push_back(std::to_string(strays) + " element records of " + name +
                            " name nodes that the file does not have" + first +
                            "; they have no cell in the mesh");
    }
  }

  // Adds the element's cell; returns -1, or the first node number that the file does not have
  // (the element then gets no cell).
  int64_t add_cell(const ElementCorners& corners_of, int64_t group, int64_t type) {
    std::vector<int64_t> points;
    for (int64_t n : corners_of.nodes) {
      if (n < 1 || n > counts_.nnodes) return n;
      points.push_back(n - 1);
    }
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
        std::vector<int64_t> corners;
        for (int64_t p : points) {
          if (std::find(corners.begin(), corners.end(), p) == corners.end()) corners.push_back(p);
        }
        points = corners;
        vtk = points.size() == 4 ? kQuad : points.size() == 3 ? kTriangle : kLine;
        if (points.size() < 2) vtk = kVertex;
        break;
      }
      case Shape::kTetra:
        vtk = kTetra;
        break;
      case Shape::kHexa:
        vtk = kHexa;
        break;
    }
    dump_.mesh.cells.push_back({vtk, std::move(points), group, type, corners_of.matid});
    return -1;
  }

  void load_section() {
    Section cases =
        list("load_cases", "load cases", kLoadCase, counts_.nlcase, kLoadCase.size(long_));
    int64_t running = 0;
    for (size_t k = 0; k < cases.items.size(); ++k) {
      int64_t offset = cases.items[k]["offset"], number = cases.items[k]["number"];
      check("offset of load case " + std::to_string(k + 1), offset, running);
      running += number;
    }
    add(std::move(cases));
    check("nfmlc", counts_.nfmlc, running);
    Section forces =
        list("forces", "nodal forces and moments", kForce, counts_.nfmlc, kForce.size(long_));
    int64_t strays = std::count_if(forces.items.begin(), forces.items.end(), [&](const Json& f) {
      int64_t node = f["node"];
      return node < 1 || node > counts_.nnodes;
    });
    check("forces on nodes that the file does not have", 0, strays);
    add(std::move(forces));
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
        add(single("closing", "closing record", kClosing));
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
      Section s = single("auxiliary", id == 1 ? "centrifugal record" : "modal record", *layout);
      s.in_array = true;
      check("len of the " + s.title, len, layout->size(long_));
      add(std::move(s));
    }
    // flaux: value 1 for the centrifugal record, 2 for the modal one.
    check("flaux", counts_.flaux, found);
  }

  Reader rd_;
  Dump& dump_;
  bool long_ = false;
  Counts counts_{};
  int64_t lchoff_ = 0;  // bytes before the load section, less the element records
  std::string scope_;   // "group 2 " while a group block is read, for the messages
};

}  // namespace

int64_t Dump::disagreements() const {
  return std::count_if(checks.begin(), checks.end(), [](const Check& c) { return !c.ok(); });
}

Dump walk_model(const std::vector<uint8_t>& bytes) {
  Dump dump;
  dump.root.key = "file";
  Walker walker(bytes, dump);
  try {
    walker.walk();
  } catch (const Fault& fault) {
    dump.error = fault.message;
  }
  return dump;
}

}  // namespace zembdump
