// The checks of what a deck means, fed by the phases as they read it.
//
// Every run (a compare and a counter on a clean deck): nodal cards whose number is not their
// position, elements whose material number names no material card of their group, material
// cards whose number is not their position. A check of the deck (zemb --check) also builds
// the model check (model_check.h), which measures every element as it is read and looks at the
// whole mesh when the deck has been read.
#pragma once

#include <cstdint>
#include <cstring>

#include "elements/element_types.h"
#include "zemb.h"

namespace zemb {

// Where an element's card stands in the deck.
struct ElementPlace {
  int64_t offset;   // of its first line
  int32_t line;     // its first line
  int64_t element;  // its position in the group, from 1
};

// ---- nodal cards ----
[[gnu::noinline]] void node_number_not_position(Run& run, int64_t position, int32_t number);
// The card at `position` (from 1) carries `number`: elements and loads go by the position.
inline void check_node_number(Run& run, int64_t position, int32_t number) {
  if (number != position) node_number_not_position(run, position, number);
}
// After the last nodal card: how many carried another number; the model check's nodes are
// complete.
void nodal_cards_read(Run& run);

// ---- element groups ----
// Before a group's material cards: how many it has.
void group_started(Run& run, uint32_t materials);
// After each material card (the first card of a material that takes several), `position`
// from 0, while the card is in hand.
void material_card_read(Run& run, uint32_t position);
// After the group's last element card.
void group_done(Run& run);

[[gnu::noinline]] void matid_outside(Run& run, int32_t matid, const ElementPlace& place);
void model_element(Run& run, const uint8_t* rec, const ElementPlace& place);

// The element cards of one group, looked at one after the other as their records are filled.
class ElementCheck {
 public:
  explicit ElementCheck(Run& run)
      : run_(run), materials_(run.checks.materials), model_(run.checks.model != nullptr) {
    const ElementType* type = element_type(run.ghdr.type);
    matid_at_ = type ? type->facts.matid_at : -1;
  }

  template <class L>
  void take(const L& rec, const ElementPlace& place) {
    if (matid_at_ >= 0) {
      int16_t matid;
      std::memcpy(&matid, reinterpret_cast<const char*>(&rec) + matid_at_, sizeof matid);
      if (static_cast<uint32_t>(matid) - 1u >= materials_) matid_outside(run_, matid, place);
    }
    if (model_) model_element(run_, reinterpret_cast<const uint8_t*>(&rec), place);
  }

 private:
  Run& run_;
  uint32_t materials_;
  bool model_;
  int matid_at_ = -1;
};

// Rigid elements, read by the material phase: one element's nodes, primary first (check only).
void rigid_element_read(Run& run, const int16_t* nodes, int count, const ElementPlace& place);

// ---- loads ----
// A nodal load card that was stored, for the node it names (check only).
void load_card_read(Run& run, int32_t node);

// ---- the end ----
// The whole model has been read (before the deck is closed): the findings that need all of it.
void model_read(Run& run);

}  // namespace zemb
