// The listing and the JSON document, both written as the walker tells its sections, so the two
// always hold the same content.
#include <algorithm>
#include <ostream>
#include <string>

#include "zembdump.h"

namespace zembdump {

namespace {

const auto kReplace = Json::error_handler_t::replace;  // titles need not be UTF-8

// Appends to text rather than building partial strings: a field is shown once per record, and
// millions of records pass through here.
void append_value(std::string& text, const Json& v) {
  if (v.is_object() && v.size() == 3 && v.contains("x") && v.contains("y") && v.contains("z")) {
    text += '(';
    append_value(text, v["x"]);
    text += ", ";
    append_value(text, v["y"]);
    text += ", ";
    append_value(text, v["z"]);
    text += ')';
  } else if (v.is_object()) {
    text += '{';
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (it != v.begin()) text += ' ';
      text += it.key();
      text += '=';
      append_value(text, it.value());
    }
    text += '}';
  } else if (v.is_array()) {
    text += '[';
    for (size_t k = 0; k < v.size(); ++k) {
      if (k) text += ", ";
      append_value(text, v[k]);
    }
    text += ']';
  } else {
    text += v.dump(-1, ' ', false, kReplace);
  }
}

std::string pad(int depth) {
  return std::string(static_cast<size_t>(depth) * 2, ' ');
}

// Counts the sections that a walk finished before its fault, and learns the record width.
class Outline : public Sink {
 public:
  void records(bool long_records) override { long_records_ = long_records; }
  void begin(const Heading&) override { ++depth_; }
  void end() override {
    if (--depth_ == 0) ++finished_;
  }
  bool long_records() const { return long_records_; }
  int64_t finished() const { return finished_; }

 private:
  bool long_records_ = false;
  int depth_ = 0;
  int64_t finished_ = 0;
};

// The sections of the listing: every record of the first `shown` sections of the file (those that
// were read whole), each section indented under the one holding it.
class ListingSink : public Sink {
 public:
  ListingSink(Writer& w, int64_t shown) : w_(w), shown_(shown) {}
  unsigned wants() const override { return kRecords | kBlockSizes; }

  void begin(const Heading& h) override {
    if (open_.empty()) showing_ = top_++ < shown_;
    std::string indent = pad(2 * static_cast<int>(open_.size()));
    open_.push_back({h.offset, h.item_size, h.single, 0, indent + "    "});
    if (!showing_) return;
    w_ << indent << h.title << "  @" << h.offset << ", " << h.size << " bytes";
    if (!h.record.empty()) {
      if (h.single) {
        w_ << ", " << h.record;
      } else {
        w_ << ", " << h.count << " x " << h.item_size << " bytes " << h.record;
      }
    }
    w_ << '\n';
  }

  void item(const Json& fields) override {
    Open& s = open_.back();
    int64_t k = s.items++;
    if (!showing_) return;
    line_.clear();
    if (s.single) {
      size_t width = 0;
      for (auto it = fields.begin(); it != fields.end(); ++it) {
        width = std::max(width, it.key().size());
      }
      for (auto it = fields.begin(); it != fields.end(); ++it) {
        line_ += s.inner;
        line_ += it.key();
        line_.append(width - it.key().size(), ' ');
        line_ += " = ";
        append_value(line_, it.value());
        line_ += '\n';
      }
    } else {
      line_ += s.inner;
      line_ += '[';
      line_ += std::to_string(k + 1);
      line_ += "] @";
      line_ += std::to_string(s.offset + k * s.item_size);
      for (auto it = fields.begin(); it != fields.end(); ++it) {
        line_ += "  ";
        line_ += it.key();
        line_ += '=';
        append_value(line_, it.value());
      }
      line_ += '\n';
    }
    w_ << line_;
  }

  void end() override { open_.pop_back(); }

 private:
  struct Open {
    int64_t offset, item_size;
    bool single;
    int64_t items;
    std::string inner;  // indentation of the records
  };
  Writer& w_;
  int64_t shown_;
  int64_t top_ = 0;
  bool showing_ = false;
  std::vector<Open> open_;
  std::string line_;
};

// The entries that follow the sections, checks or notes, in the listing or the document: where
// they are written, how many have been, and how many of them were disagreements.
class EntrySink : public Sink {
 public:
  int64_t count() const { return count_; }
  int64_t bad() const { return bad_; }

 protected:
  explicit EntrySink(Writer& w) : w_(w) {}
  // Counts one more entry; true for the first, which opens the heading or the array.
  bool first_entry() { return count_++ == 0; }
  void count_disagreement(const Check& c) { bad_ += !c.ok(); }

  Writer& w_;

 private:
  int64_t count_ = 0;
  int64_t bad_ = 0;
};

// The checks after the sections, under their own heading when there are any.
class ChecksSink : public EntrySink {
 public:
  explicit ChecksSink(Writer& w) : EntrySink(w) {}
  void check(const Check& c) override {
    if (first_entry()) w_ << "\nchecks\n";
    count_disagreement(c);
    if (c.ok()) {
      w_ << "    ok  " << c.what << " = " << c.stated << "\n";
    } else {
      w_ << "    !!  " << c.what << ": the file says " << c.stated << ", expected " << c.actual
         << "\n";
    }
  }
};

class NotesSink : public EntrySink {
 public:
  explicit NotesSink(Writer& w) : EntrySink(w) {}
  unsigned wants() const override { return kNotes; }
  void note(const std::string& n) override {
    if (first_entry()) w_ << "\nnotes\n";
    w_ << "    " << n << "\n";
  }
};

// Writes a JSON value at the given depth of a document indented by two spaces a level, as the
// library writes the whole document.
void put_json(Writer& w, const Json& v, int depth) {
  std::string text = v.dump(2, ' ', false, kReplace);
  if (depth == 0 || text.find('\n') == std::string::npos) {
    w << text;
    return;
  }
  const std::string indent = pad(depth);
  size_t from = 0;
  for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1) {
    w << std::string_view(text).substr(from, nl - from) << '\n' << indent;
  }
  w << std::string_view(text).substr(from);
}

// One object of the document being written: its members so far, and the member whose array is
// open (the sections of one key that the object keeps in an array).
struct JsonObject {
  explicit JsonObject(int d, bool e = true) : depth(d), empty(e) {}
  int depth;
  bool empty;
  std::string open;  // key of the open array
  int64_t elements = 0;
  bool rest_waits = false;  // offset and size follow once the open array is closed
  Heading heading;
  int64_t items = 0;
};

void member(Writer& w, JsonObject& o, const std::string& key) {
  w << (o.empty ? "\n" : ",\n") << pad(o.depth + 1);
  put_json(w, Json(key), 0);
  w << ": ";
  o.empty = false;
}

// The sections as members of the document: the same members, in the same order, as the library
// gives a tree of the whole file (whose group blocks begin with their "arrays" member).
class JsonSink : public Sink {
 public:
  explicit JsonSink(Writer& w) : w_(w) { objects_.emplace_back(0, false); }
  unsigned wants() const override { return kRecords | kBlockSizes | kArraysFirst; }

  void begin(const Heading& h) override {
    JsonObject& parent = objects_.back();
    if (!parent.open.empty() && parent.open != h.key) close_array(parent);
    int depth = parent.depth + 1;
    if (h.in_array) {
      if (parent.open != h.key) {
        member(w_, parent, h.key);
        parent.open = h.key;
        parent.elements = 0;
      }
      w_ << (parent.elements++ ? ",\n" : "[\n") << pad(parent.depth + 2);
      depth = parent.depth + 2;
    } else {
      member(w_, parent, h.key);
    }
    w_ << '{';
    objects_.emplace_back(depth);
    JsonObject& o = objects_.back();
    o.heading = h;
    for (auto it = h.facts.begin(); it != h.facts.end(); ++it) {
      member(w_, o, it.key());
      if (it.value().is_array() && it.value().empty()) {
        // The sections of this key fill it; offset and size come after them.
        o.open = it.key();
        o.elements = 0;
        o.rest_waits = true;
      } else {
        put_json(w_, it.value(), 0);
      }
    }
    if (!o.rest_waits) rest_of_heading(o);
  }

  void item(const Json& fields) override {
    JsonObject& o = objects_.back();
    if (o.heading.single) {
      member(w_, o, "fields");
      put_json(w_, fields, o.depth + 1);
      return;
    }
    w_ << (o.items++ ? ",\n" : "[\n") << pad(o.depth + 2);
    put_json(w_, fields, o.depth + 2);
  }

  void end() override {
    JsonObject& o = objects_.back();
    if (!o.open.empty()) close_array(o);
    if (!o.heading.single && o.heading.item_size > 0 && o.items > 0) {
      w_ << '\n' << pad(o.depth + 1) << ']';
    }
    if (o.empty) {
      w_ << "{}";
    } else {
      w_ << '\n' << pad(o.depth) << '}';
    }
    objects_.pop_back();
  }

  // Closes what the walk left open in the document's own object.
  JsonObject& document() {
    if (!objects_.front().open.empty()) close_array(objects_.front());
    return objects_.front();
  }

 private:
  void close_array(JsonObject& o) {
    if (o.elements == 0) {
      w_ << "[]";
    } else {
      w_ << '\n' << pad(o.depth + 1) << ']';
    }
    o.open.clear();
    if (o.rest_waits) {
      o.rest_waits = false;
      rest_of_heading(o);
    }
  }

  void rest_of_heading(JsonObject& o) {
    const Heading& h = o.heading;
    if (!h.record.empty()) {
      member(w_, o, "record");
      put_json(w_, Json(h.record), 0);
    }
    member(w_, o, "offset");
    w_ << h.offset;
    member(w_, o, "size");
    w_ << h.size;
    if (!h.single && h.item_size > 0) {
      member(w_, o, "count");
      w_ << h.count;
      member(w_, o, "item_size");
      w_ << h.item_size;
      member(w_, o, "items");
      if (h.count == 0) w_ << "[]";
    }
  }

  Writer& w_;
  std::vector<JsonObject> objects_;
};

// The entries as an array member of the document's own object.
class JsonEntries : public EntrySink {
 public:
  void close() {
    if (count()) {
      w_ << '\n' << pad(1) << ']';
    } else {
      w_ << "[]";
    }
  }

 protected:
  using EntrySink::EntrySink;
  // Opens the array or separates the entry from the one before it.
  void next_element() { w_ << (first_entry() ? "[\n" : ",\n") << pad(2); }
};

// The checks as the document's "checks" member; counts the disagreements.
class JsonChecks : public JsonEntries {
 public:
  explicit JsonChecks(Writer& w) : JsonEntries(w) {}
  void check(const Check& c) override {
    next_element();
    count_disagreement(c);
    put_json(w_, {{"what", c.what}, {"stated", c.stated}, {"expected", c.actual}, {"ok", c.ok()}},
             2);
  }
};

class JsonNotes : public JsonEntries {
 public:
  explicit JsonNotes(Writer& w) : JsonEntries(w) {}
  unsigned wants() const override { return kNotes; }
  void note(const std::string& n) override {
    next_element();
    put_json(w_, Json(n), 0);
  }
};

}  // namespace

Writer::Writer(std::ostream& out) : out_(out) {
  text_.reserve(kBlock + 4096);
}

void Writer::drain() {
  out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
  text_.clear();
  if (!out_) throw OutputFailed{};
}

void Writer::flush() {
  drain();
  if (!out_.flush()) throw OutputFailed{};
}

std::optional<std::string> write_listing(std::ostream& out, const std::string& name,
                                         const Model& model) {
  Outline outline;
  std::optional<std::string> fault = walk_model(model, outline);
  Writer w(out);
  w << name << ": " << model.size << " bytes";
  if (outline.finished() > 0) {
    w << ", "
      << (outline.long_records() ? "long records (version -20)" : "short records (version 20)");
  }
  w << "\n\n";
  ListingSink sections(w, outline.finished());
  walk_again(model, sections, fault);
  ChecksSink checks(w);
  walk_again(model, checks, fault);
  NotesSink notes(w);
  walk_again(model, notes, fault);
  if (!fault) {
    int64_t bad = checks.bad();
    w << "\n"
      << (bad == 0 ? "the file agrees with its header"
                   : std::to_string(bad) + " disagreement" + (bad == 1 ? "" : "s"))
      << " (" << checks.count() << " checks)\n";
  }
  w.flush();
  return fault;
}

void write_json(std::ostream& out, const std::string& name, const Model& model) {
  Outline outline;
  walk_again(model, outline, std::nullopt);
  Writer w(out);
  w << "{\n" << pad(1) << "\"file\": ";
  put_json(w, Json(name), 0);
  w << ",\n" << pad(1) << "\"file_size\": " << model.size;
  w << ",\n" << pad(1) << "\"records\": " << (outline.long_records() ? "\"long\"" : "\"short\"");
  JsonSink sections(w);
  walk_again(model, sections, std::nullopt);
  JsonObject& doc = sections.document();
  member(w, doc, "checks");
  JsonChecks checks(w);
  walk_again(model, checks, std::nullopt);
  checks.close();
  member(w, doc, "disagreements");
  w << checks.bad();
  member(w, doc, "notes");
  JsonNotes notes(w);
  walk_again(model, notes, std::nullopt);
  notes.close();
  w << "\n}\n";
  w.flush();
}

}  // namespace zembdump
