// The cross references that every run checks: each costs a compare and a counter on a clean
// deck, and says something only where the deck names one thing by the number of another.
#include <string>

#include "check/check.h"
#include "check/deck_lines.h"
#include "check/model_check.h"
#include "input/forstuff.h"

namespace zemb {

namespace {

constexpr int kMatidsShown = 3;  // elements of a group named before the rest are counted

std::string plural(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The column of value `value` of the free-field line in hand, where the card's values stand on
// it; -1 when the card began on an earlier line.
int32_t column_in_hand(const Run& run, int value) {
  // Both numbers agree only while the card's first line is still the current one; for a card that
  // ran on, the buffer holds a later line, and an offset into it would put the caret under the
  // wrong text.
  if (run.diag.record_line != run.inpln) return -1;
  int32_t count;
  const char* at = value_on_line(run.reader.for_line, value, &count);
  return at ? static_cast<int32_t>(at - run.reader.for_line) : -1;
}

}  // namespace

void node_number_not_position(Run& run, int64_t position, int32_t number) {
  // The counter is raised for each such card, but only the first gets past this line to a warning;
  // the total is told by nodal_cards_read.
  if (run.checks.renumbered++ > 0) return;
  const std::string k = std::to_string(position);
  const bool in_hand = run.diag.record_line == run.inpln;
  diagnose_line(run, Severity::kWarning, run.diag.record_line,
                in_hand
                    ? std::string_view(run.reader.for_line, static_cast<size_t>(run.reader.for_len))
                    : std::string_view(),
                in_hand ? column_in_hand(run, 0) : -1,
                "nodal card " + k + " carries node number " + std::to_string(number) +
                    ": elements and loads name a node by the position of its card (this is node " +
                    k + "), whatever number it carries");
}

void nodal_cards_read(Run& run) {
  // A single misnumbered card has already had its own warning, so the note comes only from two on,
  // and its total includes the one that was shown.
  if (run.checks.renumbered > 1)
    diagnose_line(run, Severity::kNote, 0, "", -1,
                  plural(run.checks.renumbered, "nodal card", "nodal cards") +
                      " in all carry a number other than their position");
  if (run.checks.model) model_nodes_read(run);
}

void group_started(Run& run, uint32_t materials) {
  // ElementCheck copies this count in its constructor, so it must be set before the group's
  // ElementCheck is made.
  run.checks.materials = materials;
  run.checks.materials_renumbered = false;
  run.checks.matids_outside = 0;
  if (run.checks.model) model_group_started(run);
}

void material_card_read(Run& run, uint32_t position) {
  double mat;
  int32_t column;
  // Once a group has had its warning, the test stops at the flag and the number is not read again.
  // `position` counts from 0 and the card from 1: at position 2 a card carrying 7 is told as
  // material card 3 with number 7.
  if (!run.checks.materials_renumbered && fixed_item(run, 0, &mat, &column) &&
      mat != position + 1.0) {
    run.checks.materials_renumbered = true;
    const std::string k = std::to_string(position + 1);
    diagnose(run, Severity::kWarning, column,
             "group " + std::to_string(run.diag.group) + ": material card " + k +
                 " carries number " + std::to_string(static_cast<int64_t>(mat)) +
                 ": elements name a material by the position of its card (this is material " + k +
                 "), whatever number it carries");
  }
  if (run.checks.model) model_material(run, position);
}

void matid_outside(Run& run, int32_t matid, const ElementPlace& place) {
  // The old count is compared, so 0, 1 and 2 lead to a full report and the fourth element onwards
  // only adds to the warning total.
  if (run.checks.matids_outside++ >= kMatidsShown) {
    ++run.diag.warnings;
    return;
  }
  // The pointer needs no null test here: ElementCheck calls this only with a material offset of 0
  // or more, which it takes from the type found for the same group header.
  const ElementType* type = element_type(run.ghdr.type);
  const uint32_t n = run.checks.materials;
  report_at_value(
      run, Severity::kWarning, place.offset, place.line, type->facts.matid_line,
      type->facts.matid_value,
      "group " + std::to_string(run.diag.group) + ", element " + std::to_string(place.element) +
          ": material " + std::to_string(matid) + " is not a material of the group (" +
          (n == 0 ? std::string("it has no material cards") : "1 to " + std::to_string(n)) +
          "): what the element's material is then is not settled");
}

void group_done(Run& run) {
  const int64_t outside = run.checks.matids_outside;
  // With 7 such elements, 3 were named as they were read and the note speaks of 4 more.
  if (outside > kMatidsShown)
    diagnose_line(run, Severity::kNote, 0, "", -1,
                  "group " + std::to_string(run.diag.group) + ": " +
                      plural(outside - kMatidsShown, "more element", "more elements") +
                      " with a material that is not one of the group's");
  if (run.checks.model) model_group_done(run);
}

}  // namespace zemb
