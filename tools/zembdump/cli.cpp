// The command line of zembdump.
#include <fstream>
#include <iterator>
#include <ostream>

#include "zembdump.h"

namespace zembdump {

namespace {

const char kUsage[] =
    "Usage: zembdump [--json] [--vtk OUT.vtu] FILE\n"
    "Shows what a model file written by zemb or zethm (.lst, .ltt, .let) holds, in either\n"
    "record width.\n"
    "\n"
    "  (no option)    a listing of every section, record and field, with the header's\n"
    "                 counts and sizes checked against what the file holds\n"
    "  --json         the same content as one JSON document\n"
    "  --vtk OUT.vtu  write the mesh as a VTK unstructured grid (ParaView, meshio): the nodes\n"
    "                 with their boundary-code bits and temperatures, one cell per element\n"
    "                 with its group, element type and material number\n"
    "  --help         show this text\n"
    "\n"
    "Disagreements between the header and the file are reported and do not change the exit\n"
    "status: 0 when the file could be read to its end, 1 on any error.\n";

struct Options {
  bool json = false;
  std::string vtk;
  std::string file;
  bool help = false;
};

// Returns an error text, or an empty one.
std::string parse(const std::vector<std::string>& args, Options& o) {
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--vtk") {
      if (k + 1 == args.size()) return "--vtk needs the name of the file to write";
      o.vtk = args[++k];
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option " + a;
    } else if (o.file.empty()) {
      o.file = a;
    } else {
      return "only one model file at a time (" + o.file + ", " + a + ")";
    }
  }
  if (!o.help && o.file.empty()) return "no model file given";
  return "";
}

bool read_all(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int dump_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  if (std::string problem = parse(args, o); !problem.empty()) {
    err << "zembdump: " << problem << "\n" << kUsage;
    return 1;
  }
  if (o.help) {
    out << kUsage;
    return 0;
  }
  std::vector<uint8_t> bytes;
  if (!read_all(o.file, bytes)) {
    err << "zembdump: " << o.file << ": cannot be read\n";
    return 1;
  }
  Dump dump = walk_model(bytes);
  if (!o.json && o.vtk.empty()) write_listing(out, o.file, dump);
  if (dump.error) {
    out.flush();
    err << "zembdump: " << o.file << ": " << *dump.error << "\n";
    return 1;
  }
  if (o.json)
    out << to_json(o.file, dump).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  if (!o.vtk.empty()) {
    std::ofstream vtu(o.vtk);
    if (vtu) write_vtu(vtu, dump.mesh);
    vtu.close();
    if (!vtu) {
      err << "zembdump: " << o.vtk << ": cannot be written\n";
      return 1;
    }
    if (!o.json) {
      out << o.vtk << ": " << dump.mesh.points.size() << " points, " << dump.mesh.cells.size()
          << " cells\n";
    }
  }
  return 0;
}

}  // namespace zembdump
