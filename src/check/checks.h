// What the checks of a deck's meaning keep during a run: the cross references that every run
// makes (a counter or two), and the model check of `zemb --check`, which keeps a few facts of
// every node (see model_check.h).
#pragma once

#include <cstdint>
#include <memory>

namespace zemb {

struct ModelCheck;

struct Checks {
  int64_t renumbered = 0;  // nodal cards whose node number is not their position
  // The element group being read.
  uint32_t materials = 0;             // its material cards
  bool materials_renumbered = false;  // told once a group
  int64_t matids_outside = 0;         // its elements whose material number names none of them
  // Only in a check of the deck.
  std::shared_ptr<ModelCheck> model;
};

}  // namespace zemb
