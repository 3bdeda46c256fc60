// The text form of the element type table (src/elements/element_types.txt), which the Python
// package reads, says what the table says. After a change to the table, rewrite it with
//   ZEMB_UPDATE_TYPES_TEXT=1 build/default/tests/zemb_tests --gtest_filter='ElementTypesText.*'
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "elements/element_types.h"
#include "support/harness.h"

namespace zemb::test {
namespace {

// ZEMB_SOURCE_DIR must expand to a string literal, since it is joined to the rest of the path at
// compile time.
const char* const kPath = ZEMB_SOURCE_DIR "/src/elements/element_types.txt";

// Part of the compared text: a change of even one character here fails the test until the kept
// file is rewritten.
const char* const kHead =
    "# The element type table of the translator (src/elements/element_table.h) in text, one type\n"
    "# a line, for the Python package. Made from the table and checked against it by the test\n"
    "# ElementTypesText (tests/elements/element_types_text_test.cpp), which rewrites it.\n"
    "#\n"
    "# code, factor record (structural or thermal), arrays, node numbers per element, the figure\n"
    "# its corners make (none, line, area, brick, tetra, boundary), element record (records.def;\n"
    "# - for none), and the name of the type as a whole\n";

// There is no default label, so a compiler's switch warning can point out a Shape that has no word
// here; at run time it would give "?".
const char* shape_name(Shape shape) {
  switch (shape) {
    case Shape::kNone:
      return "none";
    case Shape::kLine:
      return "line";
    case Shape::kArea:
      return "area";
    case Shape::kBrick:
      return "brick";
    case Shape::kTetra:
      return "tetra";
    case Shape::kBoundary:
      return "boundary";
  }
  return "?";
}

std::string table_text() {
  std::ostringstream out;
  out << kHead;
  for (const ElementType& t : element_types()) {
    // The braces turn both counts into int, so that even a char-sized field prints as digits. A
    // null record name becomes "-", which keeps the later columns in place.
    out << t.code << ' ' << (t.thermal() ? "thermal" : "structural") << ' ' << int{t.narray} << ' '
        << int{t.numnode} << ' ' << shape_name(t.facts.shape) << ' '
        << (t.record.name ? t.record.name : "-") << ' ' << t.display_family() << '\n';
  }
  return out.str();
}

TEST(ElementTypesText, SaysWhatTheTableSays) {
  const std::string expected = table_text();
  // Whole texts are compared, so a different row order or spacing fails just as a different value
  // does.
  EXPECT_EQ(kept_text(kPath, expected, "ZEMB_UPDATE_TYPES_TEXT"), expected)
      << kPath << " is not the table's: rewrite it with ZEMB_UPDATE_TYPES_TEXT=1 (see the test)";
}

}  // namespace
}  // namespace zemb::test
