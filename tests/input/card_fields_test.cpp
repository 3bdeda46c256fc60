// The descriptor and names that a fixed card's description gives the format-directed reader:
// fields of one letter and width in a row make one token with a repeat count, as the decks'
// cards have always been described (the --echo listing shows the descriptor).
#include "input/card_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace zemb::test {
namespace {

struct Rec {};
using Field = FixedField<Rec>;
constexpr void (*kDrop)(Rec&, FixedValue) = [](Rec&, FixedValue) {};

template <const auto& kFields>
std::string descriptor_of() {
  static constexpr auto kText = card::descriptor(kFields);
  return kText.data();
}

constexpr std::array<Field, 1> kOne = {{{"A", 'I', 5, kDrop}}};
constexpr std::array<Field, 4> kRuns = {
    {{"A", 'I', 5, kDrop}, {"B", 'I', 5, kDrop}, {"C", 'f', 10, kDrop}, {"D", 'I', 5, kDrop}}};
constexpr std::array<Field, 3> kWidths = {
    {{"A", 'I', 5, kDrop}, {"B", 'I', 3, kDrop}, {"C", 'I', 3, kDrop}}};
constexpr std::array<Field, 12> kLong = {{{"a", 'f', 10, kDrop},
                                          {"b", 'f', 10, kDrop},
                                          {"c", 'f', 10, kDrop},
                                          {"d", 'f', 10, kDrop},
                                          {"e", 'f', 10, kDrop},
                                          {"f", 'f', 10, kDrop},
                                          {"g", 'f', 10, kDrop},
                                          {"h", 'f', 10, kDrop},
                                          {"i", 'f', 10, kDrop},
                                          {"j", 'f', 10, kDrop},
                                          {"k", 'f', 10, kDrop},
                                          {"l", 'I', 120, kDrop}}};

TEST(FixedCardDescription, DescriptorRunsFieldsOfOneLetterAndWidthTogether) {
  EXPECT_EQ(descriptor_of<kOne>(), "I5");
  EXPECT_EQ(descriptor_of<kRuns>(), "2I5 f10 I5");
  EXPECT_EQ(descriptor_of<kWidths>(), "I5 2I3");
  EXPECT_EQ(descriptor_of<kLong>(), "11f10 I120");
}

TEST(FixedCardDescription, NamesInCardOrder) {
  static constexpr auto kNames = card::field_names(kRuns);
  EXPECT_STREQ(kNames.data(), "A B C D");
}

}  // namespace
}  // namespace zemb::test
