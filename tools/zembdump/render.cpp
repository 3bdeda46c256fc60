// The listing and the JSON document, both rendered from the walker's section tree, so the two
// always hold the same content.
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

std::string value_text(const Json& v) {
  std::string text;
  append_value(text, v);
  return text;
}

void heading(std::ostream& out, const std::string& indent, const Section& s) {
  out << indent << s.title << "  @" << s.offset << ", " << s.size << " bytes";
  if (!s.record.empty()) {
    if (s.single) {
      out << ", " << s.record;
    } else {
      out << ", " << s.items.size() << " x " << s.item_size << " bytes " << s.record;
    }
  }
  out << "\n";
}

void section_listing(std::ostream& out, const std::string& indent, const Section& s) {
  heading(out, indent, s);
  std::string inner = indent + "    ";
  if (s.single && !s.items.empty()) {
    size_t width = 0;
    for (auto it = s.items[0].begin(); it != s.items[0].end(); ++it) {
      width = std::max(width, it.key().size());
    }
    for (auto it = s.items[0].begin(); it != s.items[0].end(); ++it) {
      out << inner << it.key() << std::string(width - it.key().size(), ' ') << " = "
          << value_text(it.value()) << "\n";
    }
  } else {
    for (size_t k = 0; k < s.items.size(); ++k) {
      out << inner << "[" << k + 1 << "] @" << s.offset + static_cast<int64_t>(k) * s.item_size;
      for (auto it = s.items[k].begin(); it != s.items[k].end(); ++it) {
        out << "  " << it.key() << "=" << value_text(it.value());
      }
      out << "\n";
    }
  }
  for (const Section& child : s.children) section_listing(out, inner, child);
}

Json section_json(const Section& s) {
  Json j = Json::object();
  for (auto it = s.facts.begin(); it != s.facts.end(); ++it) j[it.key()] = it.value();
  if (!s.record.empty()) j["record"] = s.record;
  j["offset"] = s.offset;
  j["size"] = s.size;
  if (s.single) {
    j["fields"] = s.items.empty() ? Json::object() : s.items[0];
  } else if (s.item_size > 0) {
    j["count"] = s.items.size();
    j["item_size"] = s.item_size;
    j["items"] = s.items;
  }
  for (const Section& child : s.children) {
    if (child.in_array) {
      if (!j.contains(child.key)) j[child.key] = Json::array();
      j[child.key].push_back(section_json(child));
    } else {
      j[child.key] = section_json(child);
    }
  }
  return j;
}

}  // namespace

void write_listing(std::ostream& out, const std::string& name, const Dump& dump) {
  out << name << ": " << dump.file_size << " bytes";
  if (!dump.root.children.empty()) {
    out << ", "
        << (dump.long_records ? "long records (version -20)" : "short records (version 20)");
  }
  out << "\n\n";
  for (const Section& s : dump.root.children) section_listing(out, "", s);
  if (!dump.checks.empty()) {
    out << "\nchecks\n";
    for (const Check& c : dump.checks) {
      if (c.ok()) {
        out << "    ok  " << c.what << " = " << c.stated << "\n";
      } else {
        out << "    !!  " << c.what << ": the file says " << c.stated << ", expected " << c.actual
            << "\n";
      }
    }
  }
  if (!dump.notes.empty()) {
    out << "\nnotes\n";
    for (const std::string& n : dump.notes) out << "    " << n << "\n";
  }
  if (!dump.error) {
    int64_t bad = dump.disagreements();
    out << "\n"
        << (bad == 0 ? "the file agrees with its header"
                     : std::to_string(bad) + " disagreement" + (bad == 1 ? "" : "s"))
        << " (" << dump.checks.size() << " checks)\n";
  }
}

Json to_json(const std::string& name, const Dump& dump) {
  Json j = Json::object();
  j["file"] = name;
  j["file_size"] = dump.file_size;
  j["records"] = dump.long_records ? "long" : "short";
  Json body = section_json(dump.root);
  for (auto it = body.begin(); it != body.end(); ++it) {
    if (it.key() != "offset" && it.key() != "size") j[it.key()] = it.value();
  }
  Json checks = Json::array();
  for (const Check& c : dump.checks) {
    checks.push_back(
        {{"what", c.what}, {"stated", c.stated}, {"expected", c.actual}, {"ok", c.ok()}});
  }
  j["checks"] = std::move(checks);
  j["disagreements"] = dump.disagreements();
  j["notes"] = dump.notes;
  if (dump.error) j["error"] = *dump.error;
  return j;
}

}  // namespace zembdump
