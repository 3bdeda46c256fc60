// The text form of the modal card's description (src/loads/modal_card.txt, linked as
// python/zemb/modal_card.txt), from which the Python package writes the card, says what the
// translator's description says. After a change to the card, rewrite it with
//   ZEMB_UPDATE_MODAL_TEXT=1 build/default/tests/zemb_tests --gtest_filter='ModalCardText.*'
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "loads/modal_card.h"
#include "support/harness.h"

namespace zemb::test {
namespace {

const char* const kPath = ZEMB_SOURCE_DIR "/src/loads/modal_card.txt";

const char* const kHead =
    "# The modal card of a deck of NDYN 1 as the translator reads it (src/loads/modal_card.h), in\n"
    "# text for the Python package: one field a line in card order, its name, its kind (I an\n"
    "# integer, f a real) and its columns. Made from the translator's description and checked\n"
    "# against it by the test ModalCardText (tests/loads/modal_card_text_test.cpp), which\n"
    "# rewrites it.\n";

std::string card_text() {
  std::ostringstream out;
  out << kHead;
  for (const ModalField& f : kModalCard) out << f.name << ' ' << f.letter << ' ' << f.width << '\n';
  return out.str();
}

TEST(ModalCardText, SaysWhatTheDescriptionSays) {
  const std::string expected = card_text();
  EXPECT_EQ(kept_text(kPath, expected, "ZEMB_UPDATE_MODAL_TEXT"), expected)
      << kPath << " is not the card's: rewrite it with ZEMB_UPDATE_MODAL_TEXT=1 (see the test)";
}

}  // namespace
}  // namespace zemb::test
