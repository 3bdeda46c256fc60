// The model check: every element measured as it is read, the mesh looked at as a whole once
// the deck has been read.
#include "check/model_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>

#include "check/deck_lines.h"
#include "input/forstuff.h"

namespace zemb {

namespace {

constexpr int kShown = 10;              // places of one kind of finding shown
constexpr int64_t kAnchorEvery = 1024;  // cards between two lines kept for reading again
// Two nodes closer than this part of the model's extent are at one point; an element whose
// area or volume is below this part of its own size's square or cube has none.
constexpr double kSamePoint = 1e-9;
constexpr double kFlat = 1e-6;
constexpr uint8_t kTranslations = 32 | 16 | 8;  // the boundary-code bits of dx, dy and dz

const char* const kFindingNames[] = {
    "nodes that belong to no element",
    "elements that name a node twice",
    "elements of zero length",
    "elements of zero area",
    "solids of zero volume",
    "solids turned inside out",
    "elements of negative thickness",
    "pairs of nodes at one point",
    "parts of the model without support",
    "loads on nodes of no element",
    "material values that no solid has",
};
static_assert(std::size(kFindingNames) == static_cast<size_t>(Finding::kCount));

ModelCheck& model(Run& run) {
  return *run.checks.model;
}

std::string where(const Run& run, const ElementPlace& place) {
  return "group " + std::to_string(run.diag.group) + ", element " + std::to_string(place.element);
}

// ---- a forest of parents, one tree a part ----

uint32_t root(std::vector<uint32_t>& parent, uint32_t n) {
  while (parent[n] != n) {
    parent[n] = parent[parent[n]];
    n = parent[n];
  }
  return n;
}

void join(std::vector<uint32_t>& parent, uint32_t a, uint32_t b) {
  a = root(parent, a);
  b = root(parent, b);
  // The lower position stays the root: a part is then named by its first node.
  if (a < b)
    parent[b] = a;
  else if (b < a)
    parent[a] = b;
}

// ---- geometry, in double precision from the model's single-precision coordinates ----

struct Vec {
  double x, y, z;
};
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
double norm(Vec a) {
  return std::sqrt(dot(a, a));
}

Vec at(const ModelCheck& m, int32_t node) {
  const fpoint3st& p = m.xyz[static_cast<size_t>(node - 1)];
  return {p.x, p.y, p.z};
}

// The diagonal of the box around the points: the element's size.
double size_of(const Vec* p, int n) {
  Vec lo = p[0], hi = p[0];
  for (int k = 1; k < n; ++k) {
    lo = {std::min(lo.x, p[k].x), std::min(lo.y, p[k].y), std::min(lo.z, p[k].z)};
    hi = {std::max(hi.x, p[k].x), std::max(hi.y, p[k].y), std::max(hi.z, p[k].z)};
  }
  return norm(hi - lo);
}

// Eight times the Jacobian's determinant at the centre of a brick of corners 1-4 below and
// 5-8 above: the volume of a brick whose sides are parallelograms, and its orientation.
double brick_volume(const Vec* p) {
  static constexpr int kXi[8] = {-1, 1, 1, -1, -1, 1, 1, -1};
  static constexpr int kEta[8] = {-1, -1, 1, 1, -1, -1, 1, 1};
  static constexpr int kZeta[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
  Vec a{0, 0, 0}, b{0, 0, 0}, c{0, 0, 0};
  for (int k = 0; k < 8; ++k) {
    a = a + Vec{kXi[k] * p[k].x, kXi[k] * p[k].y, kXi[k] * p[k].z};
    b = b + Vec{kEta[k] * p[k].x, kEta[k] * p[k].y, kEta[k] * p[k].z};
    c = c + Vec{kZeta[k] * p[k].x, kZeta[k] * p[k].y, kZeta[k] * p[k].z};
  }
  return dot(cross(a, b), c) / 64.0;
}

double tetra_volume(const Vec* p) {
  return dot(cross(p[1] - p[0], p[2] - p[0]), p[3] - p[0]) / 6.0;
}

// A quadrilateral's area from its diagonals; a triangle repeats its third corner.
double quad_area(const Vec* p) {
  return 0.5 * norm(cross(p[2] - p[0], p[3] - p[1]));
}

// ---- element findings ----

// A finding at value `value` of line `card_line` of the element's card.
void element_finding(Run& run, Finding kind, const ElementPlace& place, int card_line, int value,
                     const std::string& message) {
  if (!show_finding(run, kind)) return;
  report_at_value(run, Severity::kWarning, place.offset, place.line, card_line, value,
                  where(run, place) + ": " + message);
}

// Of a figure that must name distinct nodes: the first node named twice, or -1.
int repeated(const int32_t* nodes, int n) {
  for (int a = 1; a < n; ++a)
    for (int b = 0; b < a; ++b)
      if (nodes[a] == nodes[b]) return a;
  return -1;
}

void measure(Run& run, const ElementFacts& f, const int32_t* nodes, const ElementPlace& place) {
  ModelCheck& m = model(run);
  Vec p[8];
  for (int k = 0; k < f.corners && k < 8; ++k) p[k] = at(m, nodes[k]);
  switch (f.shape) {
    case Shape::kLine: {
      if (nodes[0] == nodes[1]) {
        element_finding(run, Finding::kRepeatedNode, place, f.node_line, f.node_value + 1,
                        "node " + std::to_string(nodes[0]) + " is named twice");
      } else if (norm(p[1] - p[0]) <= kSamePoint * m.extent) {
        element_finding(run, Finding::kZeroLength, place, f.node_line, f.node_value,
                        "the element has zero length: nodes " + std::to_string(nodes[0]) + " and " +
                            std::to_string(nodes[1]) + " are at one point");
      }
      break;
    }
    case Shape::kArea: {
      const double d = size_of(p, 4);
      if (d <= kSamePoint * m.extent || quad_area(p) <= kFlat * d * d)
        element_finding(run, Finding::kZeroArea, place, f.node_line, f.node_value,
                        "the element has zero area: its corners lie on one line");
      break;
    }
    case Shape::kTetra:
    case Shape::kBrick: {
      const bool tetra = f.shape == Shape::kTetra;
      if (tetra) {
        if (int k = repeated(nodes, 4); k >= 0) {
          element_finding(run, Finding::kRepeatedNode, place, f.node_line, f.node_value + k,
                          "node " + std::to_string(nodes[k]) + " is named twice");
          break;
        }
      }
      const int n = tetra ? 4 : 8;
      const double d = size_of(p, n);
      const double volume = tetra ? tetra_volume(p) : brick_volume(p);
      if (d <= kSamePoint * m.extent || std::fabs(volume) <= kFlat * d * d * d) {
        element_finding(run, Finding::kZeroVolume, place, f.node_line, f.node_value,
                        std::string("the ") + (tetra ? "tetrahedron" : "brick") +
                            " has no volume: its corners lie in one plane");
        break;
      }
      const int sign = volume > 0 ? 1 : 0;
      ++m.solids[sign];
      if (m.first_of[sign].size() < kShown) m.first_of[sign].push_back(place);
      break;
    }
    case Shape::kBoundary:
    case Shape::kNone:
      break;
  }
}

bool same_point(const ModelCheck& m, uint32_t a, uint32_t b) {
  const fpoint3st &p = m.xyz[a], &q = m.xyz[b];
  const double tol = kSamePoint * m.extent;
  // Most corners of an element differ in x: one test tells.
  return std::fabs(double{p.x} - q.x) <= tol && std::fabs(double{p.y} - q.y) <= tol &&
         std::fabs(double{p.z} - q.z) <= tol;
}

// The nodes an element holds join one part. For the search for cracks, the nodes that a gap,
// rigid or boundary element names are joined, and so are two nodes at one point that one
// element holds: no crack runs between them.
void hold(ModelCheck& m, const int32_t* nodes, int held, int joined, int32_t line) {
  const auto first = static_cast<uint32_t>(nodes[0] - 1);
  for (int k = 0; k < held; ++k) {
    if (nodes[k] == 0) continue;
    const auto n = static_cast<uint32_t>(nodes[k] - 1);
    if (m.first_element[n] == 0) m.first_element[n] = line;
    m.flags[n] |= ModelCheck::kHeld;
    join(m.part, first, n);
    for (int j = 0; j < k; ++j)
      if (nodes[j] != 0 && nodes[j] != nodes[k] &&
          same_point(m, static_cast<uint32_t>(nodes[j] - 1), n))
        join(m.joint, static_cast<uint32_t>(nodes[j] - 1), n);
  }
  for (int k = 1; k < joined; ++k)
    if (nodes[k] != 0) join(m.joint, first, static_cast<uint32_t>(nodes[k] - 1));
}

void keep_anchor(ModelCheck& m, int32_t line, int64_t offset) {
  if (m.anchors.empty() || m.anchors.back().line < line) m.anchors.push_back({line, offset});
}

// Reads line `line` again, from the nearest line kept before it.
void report_at_deck_line(Run& run, Finding kind, int32_t line, int value,
                         const std::string& message) {
  if (!show_finding(run, kind)) return;
  const ModelCheck& m = model(run);
  auto after = std::upper_bound(m.anchors.begin(), m.anchors.end(), line,
                                [](int32_t l, const ModelCheck::Anchor& a) { return l < a.line; });
  if (after == m.anchors.begin()) {
    diagnose_line(run, Severity::kWarning, line, "", -1, message);
    return;
  }
  --after;
  report_at_line(run, Severity::kWarning, after->offset, after->line, line, value, message);
}

// ---- the whole mesh ----

void unheld_nodes(Run& run) {
  const ModelCheck& m = model(run);
  for (size_t n = 0; n < m.xyz.size(); ++n) {
    if ((m.flags[n] & ModelCheck::kHeld) || m.bc[n] == 63) continue;
    const bool orients = m.flags[n] & ModelCheck::kOrients;
    report_at_deck_line(run, Finding::kUnheldNode, m.line[n], -1,
                        "node " + std::to_string(n + 1) +
                            (orients ? ", which an element names only for its direction," : "") +
                            " belongs to no element and is not fixed in all six degrees of "
                            "freedom: the model cannot hold it");
  }
}

// The order of the axes in which the nodes are nearest to sorted already, so that sorting
// them moves little: a generated mesh numbers its nodes along one axis after another.
std::array<int, 3> axes_by_order(const ModelCheck& m, const std::vector<uint32_t>& nodes) {
  std::array<int64_t, 3> falls{};
  for (size_t k = 1; k < nodes.size(); ++k) {
    const fpoint3st &a = m.xyz[nodes[k - 1]], &b = m.xyz[nodes[k]];
    falls[0] += b.x < a.x;
    falls[1] += b.y < a.y;
    falls[2] += b.z < a.z;
  }
  std::array<int, 3> axes{0, 1, 2};
  std::stable_sort(axes.begin(), axes.end(), [&](int a, int b) { return falls[a] < falls[b]; });
  return axes;
}

// Pairs of held nodes closer than the tolerance, found in the nodes sorted by their three
// coordinates: the search for the partners of one node jumps over every run of the order that
// cannot hold one. The pairs are told in deck order, the first ten of them.
void cracks(Run& run) {
  ModelCheck& m = model(run);
  const double tol = kSamePoint * m.extent;
  std::vector<uint32_t>& order = m.part;  // the parts are counted: their room is free again
  order.clear();
  for (uint32_t n = 0; n < m.xyz.size(); ++n)
    if (m.flags[n] & ModelCheck::kHeld) order.push_back(n);
  const std::array<int, 3> axes = axes_by_order(m, order);
  using Key = std::array<double, 3>;
  auto key = [&](uint32_t n) {
    float c[3];
    std::memcpy(c, &m.xyz[n], sizeof c);
    return Key{c[axes[0]], c[axes[1]], c[axes[2]]};
  };
  auto before = [&](uint32_t a, uint32_t b) {
    const Key ka = key(a), kb = key(b);
    return ka != kb ? ka < kb : a < b;
  };
  if (!std::is_sorted(order.begin(), order.end(), before))
    std::sort(order.begin(), order.end(), before);
  // The first node from `from` on whose key is not below k. A search from a later start for the
  // same key ends at the same node or at that start: the nodes of one row of a mesh all ask for
  // the row's and the plane's end, so each site remembers its last answer.
  struct Remembered {
    Key key{};
    size_t from = SIZE_MAX, found = 0;
  };
  auto first_from = [&](Remembered& last, size_t from, const Key& k) {
    if (k == last.key && from >= last.from) return std::max(from, last.found);
    const size_t found = static_cast<size_t>(
        std::lower_bound(order.begin() + static_cast<std::ptrdiff_t>(from), order.end(), k,
                         [&](uint32_t n, const Key& v) { return key(n) < v; }) -
        order.begin());
    last = {k, from, found};
    return found;
  };
  Remembered past_plane, into_plane, past_row, into_row;

  struct Pair {
    int32_t line;  // of the later node's card
    uint32_t p, q;
    bool operator<(const Pair& o) const { return line != o.line ? line < o.line : p < o.p; }
  };
  std::vector<Pair> first;  // the pairs of the first cards, at most kShown of them
  int64_t pairs = 0;
  constexpr double kInf = HUGE_VAL;
  for (size_t i = 0; i < order.size(); ++i) {
    // A node at the point of one before it was looked at with that one: a point that many
    // nodes share is then gone through once, not once a pair.
    if (m.flags[order[i]] & ModelCheck::kAtPoint) continue;
    const Key a = key(order[i]);
    for (size_t j = i + 1; j < order.size();) {
      const Key b = key(order[j]);
      if (b[0] > a[0] + tol) break;
      if (b[1] > a[1] + tol) {
        j = first_from(past_plane, j, {b[0], kInf, kInf});
      } else if (b[1] < a[1] - tol) {
        j = first_from(into_plane, j, {b[0], a[1] - tol, -kInf});
      } else if (b[2] > a[2] + tol) {
        j = first_from(past_row, j, {b[0], b[1], kInf});
      } else if (b[2] < a[2] - tol) {
        j = first_from(into_row, j, {b[0], b[1], a[2] - tol});
      } else if (m.flags[order[j]] & ModelCheck::kAtPoint) {
        ++j;
      } else {
        m.flags[order[j]] |= ModelCheck::kAtPoint;
        const uint32_t p = std::min(order[i], order[j]), q = std::max(order[i], order[j]);
        if (root(m.joint, p) != root(m.joint, q)) {
          ++pairs;
          first.push_back({m.line[q], p, q});
          std::push_heap(first.begin(), first.end());
          if (first.size() > kShown) {
            std::pop_heap(first.begin(), first.end());
            first.pop_back();
          }
        }
        ++j;
      }
    }
  }
  std::sort_heap(first.begin(), first.end());
  for (const Pair& c : first)
    report_at_deck_line(run, Finding::kCrack, c.line, -1,
                        "nodes " + std::to_string(c.p + 1) + " and " + std::to_string(c.q + 1) +
                            " are at one point, but no element holds both and no gap, rigid or "
                            "boundary element joins them: the mesh has a crack there");
  for (int64_t k = static_cast<int64_t>(first.size()); k < pairs; ++k)
    show_finding(run, Finding::kCrack);
}

// In a static analysis every part of the model needs a support: a node fixed in a translation
// or a boundary element.
void floating_parts(Run& run) {
  ModelCheck& m = model(run);
  const auto nodes = static_cast<uint32_t>(m.xyz.size());
  std::vector<uint32_t>& part = m.part;
  // Tallied at the roots, in the room the nodes already have: each part's first element goes
  // to its root's entry, and so does whether anything holds it.
  for (uint32_t n = 0; n < nodes; ++n) {
    if (!(m.flags[n] & ModelCheck::kHeld)) continue;
    const uint32_t r = part[n] = root(part, n);
    m.first_element[r] = std::min(m.first_element[r], m.first_element[n]);
    if ((m.bc[n] & kTranslations) != 0 || (m.flags[n] & ModelCheck::kBoundary))
      m.flags[r] |= ModelCheck::kSupported;
  }
  // A part is named by its first node, its root: the roots come in the order of the nodes.
  std::vector<std::pair<uint32_t, int64_t>> shown;  // root and nodes of the parts told
  int64_t more = 0;
  for (uint32_t n = 0; n < nodes; ++n) {
    if (!(m.flags[n] & ModelCheck::kHeld) || part[n] != n || (m.flags[n] & ModelCheck::kSupported))
      continue;
    if (shown.size() < kShown)
      shown.push_back({n, 0});
    else
      ++more;
  }
  if (shown.empty()) return;
  for (uint32_t n = 0; n < nodes; ++n) {
    if (!(m.flags[n] & ModelCheck::kHeld)) continue;
    for (auto& [r, count] : shown) count += part[n] == r;
  }
  for (const auto& [r, count] : shown)
    report_at_deck_line(run, Finding::kFloatingPart, m.first_element[r], -1,
                        "the part of the model that begins with this element (" +
                            std::to_string(count) + (count == 1 ? " node" : " nodes") +
                            ") has no fixed translation and no boundary element: a static "
                            "analysis of it is singular");
  for (int64_t k = 0; k < more; ++k) show_finding(run, Finding::kFloatingPart);
}

}  // namespace

bool show_finding(Run& run, Finding kind) {
  if (model(run).found[static_cast<size_t>(kind)]++ < kShown) return true;
  ++run.diag.warnings;
  return false;
}

void start_model_check(Run& run) {
  run.checks.model = std::make_shared<ModelCheck>();
  ModelCheck& m = model(run);
  const int64_t nodes = std::clamp<int64_t>(run.mhdr.nnodes, 0, int64_t{1} << 24);
  m.xyz.reserve(static_cast<size_t>(nodes));
  m.bc.reserve(static_cast<size_t>(nodes));
  m.line.reserve(static_cast<size_t>(nodes));
}

void model_node(Run& run, int64_t index, const FNODE& node, int64_t offset) {
  ModelCheck& m = model(run);
  if (index != static_cast<int64_t>(m.xyz.size())) return;  // read again in a later pass
  if (index % kAnchorEvery == 0) keep_anchor(m, run.diag.record_line, offset);
  m.xyz.push_back(node.ptt);
  m.bc.push_back(node.bc);
  m.line.push_back(run.diag.record_line);
}

void model_nodes_read(Run& run) {
  ModelCheck& m = model(run);
  const size_t n = m.xyz.size();
  m.flags.assign(n, 0);
  m.first_element.assign(n, 0);
  m.part.resize(n);
  std::iota(m.part.begin(), m.part.end(), 0u);
  m.joint = m.part;
  if (n == 0) return;
  fpoint3st lo = m.xyz[0], hi = m.xyz[0];
  for (const fpoint3st& p : m.xyz) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  m.extent = std::max({double{hi.x} - lo.x, double{hi.y} - lo.y, double{hi.z} - lo.z});
}

void model_group_started(Run& run) {
  ModelCheck& m = model(run);
  m.type = element_type(run.ghdr.type);
  m.solids[0] = m.solids[1] = 0;
  m.first_of[0].clear();
  m.first_of[1].clear();
}

void model_element(Run& run, const uint8_t* rec, const ElementPlace& place) {
  ModelCheck& m = model(run);
  if (!m.type) return;
  const ElementFacts& f = m.type->facts;
  if ((place.element - 1) % kAnchorEvery == 0) keep_anchor(m, place.line, place.offset);
  int32_t nodes[10] = {};
  const int named = std::max({int{f.held}, int{f.named}, int{f.joined}});
  std::memcpy(nodes, rec, sizeof(int32_t) * static_cast<size_t>(std::min(named, 10)));
  // Nodes outside the deck have been named already; nothing else is said of the element.
  const auto count = static_cast<int64_t>(m.xyz.size());
  for (int k = 0; k < named; ++k) {
    const bool optional = k >= f.corners;
    if ((nodes[k] == 0 && optional) || (nodes[k] >= 1 && nodes[k] <= count)) continue;
    return;
  }
  hold(m, nodes, f.held, f.joined, place.line);
  for (int k = f.held; k < named; ++k)
    if (nodes[k] != 0) m.flags[static_cast<size_t>(nodes[k] - 1)] |= ModelCheck::kOrients;
  if (f.shape == Shape::kBoundary)
    m.flags[static_cast<size_t>(nodes[0] - 1)] |= ModelCheck::kBoundary;
  measure(run, f, nodes, place);
  if (f.thick_at >= 0) {
    float thick;
    std::memcpy(&thick, rec + f.thick_at, sizeof thick);
    if (thick < 0)
      element_finding(run, Finding::kThickness, place, f.matid_line, f.thick_value,
                      "thickness " + real_text(thick) + " is negative");
  }
}

void rigid_element_read(Run& run, const int16_t* nodes, int count, const ElementPlace& place) {
  ModelCheck& m = model(run);
  if (count < 1) return;
  keep_anchor(m, place.line, place.offset);
  std::vector<int32_t> n(nodes, nodes + count);
  const auto known = static_cast<int64_t>(m.xyz.size());
  for (int32_t v : n)
    if (v < 1 || v > known) return;
  hold(m, n.data(), count, count, place.line);
}

void model_group_done(Run& run) {
  ModelCheck& m = model(run);
  if (m.solids[0] == 0 || m.solids[1] == 0) return;
  // The fewer are the ones turned over; when as many are one way as the other, the negative.
  const int odd = m.solids[0] <= m.solids[1] ? 0 : 1;
  const int64_t others = m.solids[1 - odd];
  const std::vector<ElementPlace> places = m.first_of[odd];
  const ElementFacts& f = m.type->facts;
  for (const ElementPlace& place : places) {
    if (!show_finding(run, Finding::kTurnedOver)) continue;
    report_at_value(run, Severity::kWarning, place.offset, place.line, f.node_line, f.node_value,
                    where(run, place) + ": the solid is turned inside out: its volume is " +
                        (odd == 0 ? "negative" : "positive") + " where " + std::to_string(others) +
                        (others == 1 ? " other solid of the group has it "
                                     : " other solids of the group have it ") +
                        (odd == 0 ? "positive" : "negative") +
                        " (its nodes go round the other way)");
  }
  for (int64_t k = static_cast<int64_t>(places.size()); k < m.solids[odd]; ++k)
    show_finding(run, Finding::kTurnedOver);
}

void model_material(Run& run, uint32_t position) {
  const ElementType* type = model(run).type;
  if (!type) return;
  const ElementType::MaterialFacts& f = type->material;
  const std::string head = "group " + std::to_string(run.diag.group) + ", material " +
                           std::to_string(position + 1) + ": ";
  double v;
  int32_t column;
  auto finding = [&](const std::string& message) {
    if (show_finding(run, Finding::kMaterialValue))
      diagnose(run, Severity::kWarning, column, head + message);
  };
  if (f.modulus >= 0 && fixed_item(run, f.modulus, &v, &column) && v <= 0)
    finding("elastic modulus " + real_text(v) + ": no material has a modulus of 0 or below");
  if (f.poisson >= 0 && fixed_item(run, f.poisson, &v, &column) && (v >= 0.5 || v <= -1))
    finding("Poisson's ratio " + real_text(v) +
            ": an isotropic material's lies above -1 and below 0.5");
  if (f.area >= 0 && fixed_item(run, f.area, &v, &column) && v < 0)
    finding("area " + real_text(v) + " is negative");
  if (f.density >= 0 && run.mhdr.ndyn == 1 && fixed_item(run, f.density, &v, &column) && v <= 0) {
    double mass = 0;
    int32_t mass_column;
    if (f.mass < 0 || !fixed_item(run, f.mass, &mass, &mass_column) || mass <= 0)
      finding("no density: a modal analysis needs the mass of every material");
  }
}

void model_read(Run& run) {
  if (!run.checks.model) return;
  unheld_nodes(run);
  // The search for cracks takes over the room of the parts.
  if (run.mhdr.ndyn == 0) floating_parts(run);
  cracks(run);
  const ModelCheck& m = model(run);
  for (size_t k = 0; k < m.found.size(); ++k)
    if (m.found[k] > kShown)
      diagnose_line(
          run, Severity::kNote, 0, "", -1,
          std::to_string(m.found[k] - kShown) + " more " + kFindingNames[k] + " not shown");
}

void load_card_read(Run& run, int32_t node) {
  if (!run.checks.model) return;
  const ModelCheck& m = model(run);
  if (node < 1 || node > static_cast<int64_t>(m.flags.size())) return;
  if (m.flags[static_cast<size_t>(node - 1)] & ModelCheck::kHeld) return;
  double value;
  int32_t column = -1;
  if (!run.in_long) fixed_item(run, 0, &value, &column);
  if (show_finding(run, Finding::kUnheldLoad))
    diagnose(run, Severity::kWarning, column,
             "a load on node " + std::to_string(node) + ", which belongs to no element");
}

}  // namespace zemb
