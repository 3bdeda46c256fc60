// The model check of zemb --check: what it keeps of the deck, at most 32 bytes a node and
// nothing an element, and the phases' hooks into it (through check.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "check/check.h"
#include "model/records.h"

namespace zemb {

// The kinds of finding, each shown at its first ten places and then counted.
enum class Finding : uint8_t {
  kUnheldNode,
  kRepeatedNode,
  kZeroLength,
  kZeroArea,
  kZeroVolume,
  kTurnedOver,
  kThickness,
  kCrack,
  kFloatingPart,
  kUnheldLoad,
  kMaterialValue,
  kCount
};

struct ModelCheck {
  // Of each node, by its position from 0.
  // kHeld: an element holds it; kBoundary: a boundary element acts on it; kOrients: an
  // element names it only for its direction; kSupported: the first node of a part, which a
  // fixed translation or a boundary element holds; kAtPoint: the search for cracks found it at
  // the point of a node before it.
  enum NodeFlag : uint8_t { kHeld = 1, kBoundary = 2, kOrients = 4, kSupported = 8, kAtPoint = 16 };
  std::vector<fpoint3st> xyz;
  std::vector<uint8_t> bc;
  std::vector<uint8_t> flags;
  std::vector<int32_t> line;           // its nodal card's first line
  std::vector<int32_t> first_element;  // the first line of the first element that holds it
  std::vector<uint32_t> part;          // joined by any element (a forest of parents)
  std::vector<uint32_t> joint;         // joined by a gap, rigid or boundary element

  // Deck offsets of some lines, in the order of the deck, to read a line again from.
  struct Anchor {
    int32_t line;
    int64_t offset;
  };
  std::vector<Anchor> anchors;

  double extent = 0;  // the largest side of the box around the nodes
  std::array<int64_t, static_cast<size_t>(Finding::kCount)> found{};

  // The solids of the group being read, by the sign of their volume.
  const ElementType* type = nullptr;
  int64_t solids[2] = {};                 // negative, positive
  std::vector<ElementPlace> first_of[2];  // the first ten of each sign
};

// Whether a finding of this kind is shown; one beyond the first ten is only counted.
bool show_finding(Run& run, Finding kind);

void model_node(Run& run, int64_t index, const FNODE& node, int64_t offset);
void model_nodes_read(Run& run);
void model_group_started(Run& run);
void model_material(Run& run, uint32_t position);
void model_group_done(Run& run);

// Starts the model check of a run that checks its deck.
void start_model_check(Run& run);

}  // namespace zemb
