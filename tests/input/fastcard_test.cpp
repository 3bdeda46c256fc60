// The fast path of the free-field readers against the readers themselves: for every card, odd
// ones above all, reading it through fast_card (and, where that declines, through the readers)
// must leave exactly what the readers alone leave: values, console, context, position, state.
#include "input/fastcard.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "input/forstuff.h"
#include "support/harness.h"

namespace zemb::test {
namespace {

using F = FastField;

// A mix of kept and checked fields of both kinds.
constexpr std::array<F, 6> kMixed = {F::kLong,       F::kFloat, F::kCheckLong,
                                     F::kCheckFloat, F::kLong,  F::kFloat};
constexpr std::array<F, 6> kLongs = {F::kLong, F::kLong, F::kLong, F::kLong, F::kLong, F::kLong};
// The nodal card as the node pass reads it.
constexpr std::array<F, 12> kNodal = {F::kLong,  F::kLong,  F::kLong,      F::kLong,
                                      F::kLong,  F::kLong,  F::kLong,      F::kFloat,
                                      F::kFloat, F::kFloat, F::kCheckLong, F::kFloat};

// What reading one card leaves behind.
struct Outcome {
  int status = -1;
  std::vector<uint32_t> values;  // integers, and reals by their bits
  std::string console, context, line;
  int32_t inpln = 0, ptr = 0;
  int64_t position = 0;
  uint16_t warned = 0;
  bool free = false;
};

template <size_t N>
void read_by_fields(Run& run, const std::array<F, N>& fields, std::vector<uint32_t>* values) {
  for_newline(run);
  for (F f : fields) {
    if (f == F::kLong || f == F::kCheckLong) {
      const int32_t v = for_getlong(run);
      if (f == F::kLong) values->push_back(static_cast<uint32_t>(v));
    } else {
      const float v = static_cast<float>(for_getfloat(run));
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      if (f == F::kFloat) values->push_back(bits);
    }
  }
}

template <std::array kFields>
Outcome read_card(const std::string& deck, bool fast, bool* took_fast = nullptr) {
  RunFixture fx(deck);
  Outcome o;
  o.status = fx.call([&](Run& run) {
    // The readers' state after a first card, as in a deck.
    for_newline(run);
    FastValue v[kFields.size()];
    if (fast && fast_card<kFields>(run, v)) {
      if (took_fast) *took_fast = true;
      for (size_t k = 0; k < kFields.size(); ++k)
        if (kFields[k] == F::kLong || kFields[k] == F::kFloat)
          o.values.push_back(static_cast<uint32_t>(v[k].i));
      return;
    }
    read_by_fields(run, kFields, &o.values);
  });
  Run& run = fx.run();
  o.console = fx.out();
  // The deck's own name differs from run to run; the rest of the context must not.
  o.context = fx.err();
  for (size_t at; (at = o.context.find(run.deckname)) != std::string::npos;)
    o.context.replace(at, run.deckname.size(), "DECK");
  o.line.assign(run.reader.for_line, static_cast<size_t>(run.reader.for_len));
  o.inpln = run.inpln;
  o.ptr = run.reader.for_ptr;
  o.position = run.fpin.tell();
  o.warned = run.reader.warned;
  o.free = run.reader.last_card_free;
  return o;
}

void expect_same(const Outcome& a, const Outcome& b) {
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.values, b.values);
  EXPECT_EQ(a.console, b.console);
  EXPECT_EQ(a.context, b.context);
  EXPECT_EQ(a.line, b.line);
  EXPECT_EQ(a.inpln, b.inpln);
  EXPECT_EQ(a.ptr, b.ptr);
  EXPECT_EQ(a.position, b.position);
  EXPECT_EQ(a.warned, b.warned);
  EXPECT_EQ(a.free, b.free);
}

enum Shape { kMixedShape, kLongShape, kNodalShape };

struct OddCard {
  const char* name;
  Shape shape;
  std::string card;  // the card's line(s) and whatever follows, after a first line
  bool fast;         // whether the fast path takes it
};

void PrintTo(const OddCard& c, std::ostream* os) {
  *os << c.name;
}

class FastCard : public testing::TestWithParam<OddCard> {};

TEST_P(FastCard, LeavesWhatTheReadersLeave) {
  const OddCard& c = GetParam();
  // More lines behind the card: the last few hundred bytes of a deck take the readers' way.
  std::string deck = "first line\n" + c.card;
  for (int k = 0; k < 40; ++k) deck += "9 9 9 9 9 9 9 9 9 9 9 9 9\n";
  bool took_fast = false;
  Outcome fast, slow;
  switch (c.shape) {
    case kMixedShape:
      fast = read_card<kMixed>(deck, true, &took_fast), slow = read_card<kMixed>(deck, false);
      break;
    case kLongShape:
      fast = read_card<kLongs>(deck, true, &took_fast), slow = read_card<kLongs>(deck, false);
      break;
    case kNodalShape:
      fast = read_card<kNodal>(deck, true, &took_fast), slow = read_card<kNodal>(deck, false);
      break;
  }
  EXPECT_EQ(took_fast, c.fast);
  expect_same(fast, slow);
}

std::string padded(const std::string& fields, size_t length) {
  return fields + std::string(length - fields.size(), ' ');
}

INSTANTIATE_TEST_SUITE_P(
    OddCards, FastCard,
    testing::Values(
        OddCard{"plain", kMixedShape, "1 2.5 3 4.5 5 6.5\n", true},
        OddCard{"signs", kMixedShape, "+1 -2.5 -3 +4.5 -0 -0.0\n", true},
        OddCard{"points_alone", kMixedShape, "1 .5 3 5. 5 -.25\n", true},
        OddCard{"exponents", kMixedShape, "1 2.5E3 3 4.5e-2 5 6E+1\n", true},
        OddCard{"d_exponents", kMixedShape, "1 2.5D3 3 4.5d-2 5 6D+01\n", true},
        OddCard{"exponent_out_of_exact_range", kMixedShape, "1 2.5E30 3 4.5 5 1e-40\n", false},
        OddCard{"exponent_of_five_digits", kMixedShape, "1 1E00001 3 4.5 5 6\n", false},
        OddCard{"huge_exponent", kMixedShape, "1 1e400 3 1e-400 5 6\n", false},
        OddCard{"commas", kMixedShape, "1,2.5,3,4.5,5,6.5\n", true},
        // The readers warn about a real beyond single precision, an infinity: the fast path never
        // makes one (its largest, 2^53 * 10^22, is finite) and declines a checked field that may
        // be one (10^38 and more).
        OddCard{"beyond_single_kept", kMixedShape, "1 1e39 3 4.5 5 -3.5E38\n", false},
        OddCard{"beyond_single_checked", kMixedShape, "1 2.5 3 1e39 5 6\n", false},
        OddCard{"largest_exact_kept", kMixedShape, "1 9007199254740992e22 3 4.5 5 6\n", true},
        OddCard{"below_10_to_38_checked", kMixedShape,
                "1 2.5 3 99999999999999999999999999999999999999 5 6\n", true},
        OddCard{"at_10_to_38_checked", kMixedShape,
                "1 2.5 3 100000000000000000000000000000000000000 5 6\n", false},
        OddCard{"exponent_38_checked", kMixedShape, "1 2.5 3 9.9e37 5 6\n", true},
        OddCard{"exponent_38_of_two_digits_checked", kMixedShape, "1 2.5 3 10e37 5 6\n", false},
        // Thirty-digit exponents and mantissas in every field kind: declined, never overflowing.
        OddCard{"exponent_of_30_digits_kept", kMixedShape,
                "1 1E444444444444444444444444444444 3 4.5 5 6\n", false},
        OddCard{"exponent_of_30_digits_checked", kMixedShape,
                "1 2.5 3 1e-444444444444444444444444444444 5 6\n", false},
        OddCard{"exponent_of_30_zeros", kMixedShape,
                "1 2.5 3 4.5 5 1e+000000000000000000000000000000\n", false},
        OddCard{"mantissa_of_30_digits_kept", kMixedShape,
                "1 "
                "999999999999999999999999999999."
                "999999999999999999999999999999E444444444444444444444444444444 3 4.5 5 6\n",
                false},
        OddCard{"mantissa_of_30_digits_checked", kMixedShape,
                "1 2.5 3 .999999999999999999999999999999e444444444444444444444444444444 5 6\n",
                false},
        OddCard{"integer_of_30_digits_kept", kMixedShape,
                "999999999999999999999999999999 2.5 3 4.5 5 6\n", true},
        OddCard{"integer_of_30_digits_checked", kMixedShape,
                "1 2.5 -999999999999999999999999999999 4.5 5 6\n", true},
        OddCard{"commas_and_blanks", kMixedShape, ",,1,,2.5 ,3, 4.5,5 ,6.5,\n", true},
        OddCard{"tabs", kMixedShape, "\t1\t2.5\t3\t4.5\t5\t6.5\t\n", true},
        OddCard{"cr_lf", kMixedShape, "1 2.5 3 4.5 5 6.5\r\n", true},
        OddCard{"cr_inside", kMixedShape, "1 2.5\r3 4.5 5 6.5\n", true},
        OddCard{"cr_cr_lf", kMixedShape, "1 2.5 3 4.5 5 6.5\r\r\n", true},
        OddCard{"high_bytes_between", kMixedShape,
                "1\xA0"
                "2.5\xFF"
                "3 4.5\x80"
                "5 6.5\n",
                true},
        // Separators to the readers, but not text: the line reader reports them.
        OddCard{"control_codes_between", kMixedShape,
                "1\x01"
                "2.5\x1F"
                "3\x0B"
                "4.5 5 6.5\n",
                false},
        OddCard{"more_fields_than_read", kMixedShape, "1 2.5 3 4.5 5 6.5 7 8 x y 1.5-3\n", true},
        OddCard{"line_of_253", kMixedShape, padded("1 2.5 3 4.5 5 6.5", 253) + "\n", true},
        OddCard{"line_of_253_cr_lf", kMixedShape, padded("1 2.5 3 4.5 5 6.5", 253) + "\r\n", true},
        OddCard{"line_of_254", kMixedShape, padded("1 2.5 3 4.5 5 6.5", 254) + "\n", false},
        OddCard{"line_of_300", kMixedShape, padded("1 2.5 3 4.5 5 6.5", 300) + "\n", false},
        OddCard{"fields_past_254", kMixedShape, padded("1 2.5 3", 260) + "4.5 5 6.5\n", false},
        OddCard{"continued", kMixedShape, "1 2.5 3\n4.5 5 6.5\n", false},
        OddCard{"continued_after_blank_line", kMixedShape, "1 2.5 3 4.5 5\n\n6.5\n", false},
        OddCard{"empty_line", kMixedShape, "\n1 2.5 3 4.5 5 6.5\n", false},
        OddCard{"letters_between", kMixedShape, "N=1 X=2.5 3 4.5 5 6.5\n", false},
        OddCard{"run_together", kMixedShape, "1 1.5-2 3 4.5 5 6.5\n", false},
        OddCard{"two_points", kMixedShape, "1 1.2.3 3 4.5 5 6.5\n", false},
        OddCard{"exponent_without_digits", kMixedShape, "1 1.5E 3 4.5 5 6.5\n", false},
        OddCard{"exponent_letter_first", kMixedShape, "1 E5 3 4.5 5 6.5\n", false},
        OddCard{"real_in_integer_field", kMixedShape, "12.5 2.5 3 4.5 5 6.5\n", false},
        OddCard{"real_in_checked_integer_field", kMixedShape, "1 2.5 3.5 4.5 5 6.5\n", false},
        OddCard{"letter_in_real", kMixedShape, "1 2.5x 3 4.5 5 6.5\n", false},
        OddCard{"lone_sign", kMixedShape, "- 2.5 3 4.5 5 6.5\n", false},
        OddCard{"twenty_digit_real", kMixedShape, "1 1.2345678901234567890 3 4.5 5 6.5\n", false},
        OddCard{"twenty_digit_checked_real", kMixedShape,
                "1 2.5 3 1.2345678901234567890123 5 6.5\n", true},
        OddCard{"mantissa_above_2_to_53", kMixedShape, "1 9007199254740993 3 4.5 5 6\n", false},
        OddCard{"mantissa_at_2_to_53", kMixedShape, "1 9007199254740992 3 4.5 5 6\n", true},
        OddCard{"seven_and_eight_digit_parts", kMixedShape,
                "1 1234567.1234567 3 12345678.5 5 0.12345678\n", true},
        OddCard{"eight_digit_whole_part_kept", kMixedShape, "1 12345678.25 3 4.5 5 87654321\n",
                true},
        OddCard{"point_then_exponent", kMixedShape, "1 5.E3 3 -.5D-1 5 +7.e+1\n", true},
        OddCard{"leading_zeros", kMixedShape, "0001 0002.5000 03 4.5 005 00000000006.5\n", true},
        OddCard{"nul_after_fields", kMixedShape, std::string("1 2.5 3 4.5 5 6.5 \0 7\n", 22),
                false},
        OddCard{"nul_in_a_field", kMixedShape, std::string("1 2.5 3 4\0.5 5 6.5\n", 19), false},
        OddCard{"ctrl_z_in_line", kMixedShape, "1 2.5 3 4.5 5 6.5\x1A\n", false},
        OddCard{"ctrl_z_before_the_end", kMixedShape, "1 2.5 3\x1A 4.5 5 6.5\n", false},
        // The scan position after the last field stays on the blank behind it.
        OddCard{"one_digit_fields_and_more", kLongShape, "1 2 3 4 5 6 7 8\n", true},
        OddCard{"one_digit_fields_comma_and_tab", kLongShape, "1,2\t3 ,4 5\t6,\n", true},
        // Values left after the fields on a line with a comma: the readers tell about them when
        // the comma, between digits, may be a decimal point.
        OddCard{"one_digit_fields_comma_and_tab_and_more", kLongShape, "1,2\t3 ,4 5\t6,7\n", false},
        OddCard{"decimal_comma_and_more", kMixedShape, "1 2.5 3 4,5 5 6.5 7\n", false},
        OddCard{"decimal_comma_without_more", kMixedShape, "1 2,5 3 4 5\n", true},
        OddCard{"comma_card_and_more", kMixedShape, "1,2.5,3,4.5,5,6.5,7,8\n", false},
        OddCard{"nine_digits", kLongShape, "123456789 987654321 100000000 99999999 1 0\n", true},
        OddCard{"many_digits", kLongShape,
                "1234567890 12345678901234 00000000000000000001 -9999999999 42 7\n", true},
        OddCard{"edges_of_2_to_31", kLongShape,
                "2147483647 2147483648 -2147483648 -2147483649 +2147483647 -2147483647\n", true},
        OddCard{"edges_of_2_to_32", kLongShape,
                "4294967295 4294967296 4294967297 -4294967295 -4294967296 8589934591\n", true},
        OddCard{"nodal_card", kNodalShape, "1 1 1 1 1 1 1 0.0000 0.0125 2.5000 0 20.0 0 0\n", true},
        OddCard{"nodal_card_continued", kNodalShape,
                "12 0 0 0 1 1 1 0.0000 0.0125\n2.5000 0 20.0\n", false}),
    [](const testing::TestParamInfo<OddCard>& info) { return std::string(info.param.name); });

// A card that leaves values after a comma that may be a decimal point is told about when the next
// card is read: by the readers, also where the fast path would take that card.
TEST(FastCard, ValuesLeftAfterADecimalCommaAreToldAtTheNextCard) {
  std::string deck = "first line\n1 2.5 3 4,5 5 6.5 7\n1 2.5 3 4.5 5 6.5\n";
  for (int k = 0; k < 40; ++k) deck += "9 9 9 9 9 9 9 9 9 9 9 9 9\n";
  auto two_cards = [&](bool fast) {
    RunFixture fx(deck);
    std::vector<uint32_t> values;
    fx.call([&](zemb::Run& run) {
      for_newline(run);
      for (int card = 0; card < 2; ++card) {
        FastValue v[kMixed.size()];
        if (!fast || !fast_card<kMixed>(run, v)) read_by_fields(run, kMixed, &values);
      }
    });
    std::string context = fx.err();
    for (size_t at; (at = context.find(fx.run().deckname)) != std::string::npos;)
      context.replace(at, fx.run().deckname.size(), "DECK");
    return context;
  };
  const std::string slow = two_cards(false);
  EXPECT_EQ(two_cards(true), slow);
  EXPECT_NE(slow.find("DECK:2:10: warning: a comma here separates values"), std::string::npos)
      << slow;
}

// The last line of a deck without its line feed, and a card at the very end of the deck.
TEST(FastCard, CardsAtTheEndOfTheDeck) {
  for (const std::string& deck :
       {std::string("first\n1 2.5 3 4.5 5 6.5"), std::string("first\n1 2.5 3 4.5 5 6.5\n"),
        std::string("first\n1 2.5 3 4.5 5 6.5\r\n"), std::string("first\n1 2.5 3\n")}) {
    expect_same(read_card<kMixed>(deck, true), read_card<kMixed>(deck, false));
  }
}

}  // namespace
}  // namespace zemb::test
