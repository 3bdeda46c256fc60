// The fast path of the free-field readers against the readers themselves: for every card, odd
// ones above all, reading it through fast_card (and, where that declines, through the readers)
// must leave exactly what the readers alone leave: values, console, context, position, state.
#include "input/fastcard.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "groups/element_card_fields.h"
#include "input/forstuff.h"
#include "support/harness.h"

namespace zemb::test {
namespace {

using F = FastField;

// A mix of kept and checked fields of both kinds.
constexpr std::array<F, 6> kMixed = {F::kLong,       F::kFloat, F::kCheckLong,
                                     F::kCheckFloat, F::kLong,  F::kFloat};
// All six fields are kept, so none of the integers on a card escapes the comparison. The boundary
// cards around 2^31 and 2^32 use this list.
constexpr std::array<F, 6> kLongs = {F::kLong, F::kLong, F::kLong, F::kLong, F::kLong, F::kLong};
// The nodal card as the node pass reads it.
constexpr std::array<F, 12> kNodal = {F::kLong,  F::kLong,  F::kLong,      F::kLong,
                                      F::kLong,  F::kLong,  F::kLong,      F::kFloat,
                                      F::kFloat, F::kFloat, F::kCheckLong, F::kFloat};

// What reading one card leaves behind.
struct Outcome {
  // Overwritten with what the fixture's call returns, so a run that ends in an input error is
  // compared like one that goes on.
  int status = -1;
  // Comparing bits is stricter than comparing reals: 0.0 == -0.0 holds, but their bits differ, and
  // the "signs" card ends in a kept -0.0.
  std::vector<uint32_t> values;  // integers, and reals by their bits
  std::string console, context, line;
  int32_t inpln = 0, ptr = 0;
  // Byte offset in the deck, carriage returns counted. It shows whether both ways consumed the
  // same amount of input.
  int64_t position = 0;
  uint16_t warned = 0;
  bool free = false;
};

// This is the reference way: start a new card, then take the fields one by one in list order.
// Checked fields go through the same readers as kept ones, because they move the scan position and
// can end the run; only their value is dropped.
template <size_t N>
void read_by_fields(Run& run, const std::array<F, N>& fields, std::vector<uint32_t>* values) {
  for_newline(run);
  for (F f : fields) {
    if (f == F::kLong || f == F::kCheckLong) {
      const int32_t v = for_getlong(run);
      if (f == F::kLong) values->push_back(static_cast<uint32_t>(v));
    } else {
      // Narrowed to single precision before the bits are taken, since four bytes are compared with
      // the fast path's slot.
      const float v = static_cast<float>(for_getfloat(run));
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      if (f == F::kFloat) values->push_back(bits);
    }
  }
}

// Runs read(run, values) after a first line of the deck, and what it leaves.
template <class Read>
Outcome read_outcome(const std::string& deck, Read read) {
  RunFixture fx(deck);
  Outcome o;
  o.status = fx.call([&](Run& run) {
    // The readers' state after a first card, as in a deck.
    for_newline(run);
    read(run, &o.values);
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

template <std::array kFields>
Outcome read_card(const std::string& deck, bool fast, bool* took_fast = nullptr) {
  return read_outcome(deck, [&](Run& run, std::vector<uint32_t>* values) {
    FastValue v[kFields.size()]{};
    if (fast && fast_card<kFields>(run, v)) {
      if (took_fast) *took_fast = true;
      for (size_t k = 0; k < kFields.size(); ++k)
        if (kFields[k] == F::kLong || kFields[k] == F::kFloat)
          values->push_back(static_cast<uint32_t>(v[k].i));
      return;
    }
    read_by_fields(run, kFields, values);
  });
}

// Non-fatal checks throughout, so one failing card shows every part of the outcome that differs.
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

// The field lists are template arguments and cannot be stored in a table row. A row names its list
// by this value and the test's switch turns it into the right instantiation.
enum Shape { kMixedShape, kLongShape, kNodalShape };

struct OddCard {
  const char* name;
  Shape shape;
  std::string card;  // the card's line(s) and whatever follows, after a first line
  // Checked as well as the outcome: a fast path that declined everything would always match the
  // readers and pass unnoticed.
  bool fast;         // whether the fast path takes it
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const OddCard& c, std::ostream* os) {
  *os << c.name;
}

class FastCard : public testing::TestWithParam<OddCard> {};

TEST_P(FastCard, LeavesWhatTheReadersLeave) {
  const OddCard& c = GetParam();
  // More lines behind the card: the last few hundred bytes of a deck take the readers' way.
  std::string deck = "first line\n" + c.card;
  // Each line is 26 bytes, so 1040 bytes follow the card. Without them the fast path would decline
  // for being near the end, whatever the card looks like.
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
  // Tested apart from expect_same, since which way was taken is the one thing that may differ
  // between the two reads.
  EXPECT_EQ(took_fast, c.fast);
  expect_same(fast, slow);
}

// Fills with blanks up to length, line ending not counted: the 17 characters of "1 2.5 3 4.5 5
// 6.5" get 236 blanks to reach 253. length must not be below the size of fields, or the unsigned
// subtraction wraps.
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
        // The bytes on either side of the digits, and those where a byte's sum or difference
        // with them wraps, right after digits: high bytes separate, '/' and ':' do not.
        OddCard{"high_bytes_after_digits", kLongShape,
                "12\xB0"
                "345\xB9"
                "6789\xBA"
                "1234567\xFF"
                "12345678\x80"
                "9\xAF\n",
                true},
        OddCard{"high_bytes_after_reals", kMixedShape,
                "1 2.5\xB9"
                "3\xBA"
                "4.1234567\xB0"
                "5 1234567.5\xFF\n",
                true},
        OddCard{"slash_after_digits", kLongShape, "1 2 3 45/ 5 6\n", false},
        OddCard{"colon_after_digits", kLongShape, "1 2 3 4 12345678: 6\n", false},
        OddCard{"colon_after_fraction", kMixedShape, "1 2.5 3 4.123: 5 6.5\n", false},
        OddCard{"slash_after_whole_part", kMixedShape, "1 1234567/ 3 4.5 5 6.5\n", false},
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
        FastValue v[kMixed.size()]{};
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
  // Which way is taken is left open here; only the outcome must agree. The last deck has three of
  // the six fields, so both ways must run into the end of the file with the same message and
  // status.
  for (const std::string& deck :
       {std::string("first\n1 2.5 3 4.5 5 6.5"), std::string("first\n1 2.5 3 4.5 5 6.5\n"),
        std::string("first\n1 2.5 3 4.5 5 6.5\r\n"), std::string("first\n1 2.5 3\n")}) {
    expect_same(read_card<kMixed>(deck, true), read_card<kMixed>(deck, false));
  }
}

// ---- the element cards ----------------------------------------------------------------------
// Every element card's fields as its card function reads them, one card of several lines read
// through fast_card against the readers' for_newline and field readers line by line.

namespace ef = element_fields;

// Reads a card's fields the readers' way: for_newline before each line, then its fields.
template <std::array... kLines>
void read_lines_by_fields(Run& run, std::vector<uint32_t>* values) {
  (read_by_fields(run, kLines, values), ...);
}

template <std::array... kLines>
Outcome read_element_card(const std::string& deck, bool fast, bool* took_fast) {
  return read_outcome(deck, [&](Run& run, std::vector<uint32_t>* values) {
    constexpr size_t kAll = (kLines.size() + ...);
    // Set: the fast path fills only the kept fields, which g++ -O3 cannot follow.
    FastValue v[kAll]{};
    if (fast && fast_card<kLines...>(run, v)) {
      *took_fast = true;
      size_t k = 0;
      for (const auto& line : {std::vector<F>(kLines.begin(), kLines.end())...})
        for (F f : line) {
          if (f == F::kLong || f == F::kFloat) values->push_back(static_cast<uint32_t>(v[k].i));
          ++k;
        }
      return;
    }
    read_lines_by_fields<kLines...>(run, values);
  });
}

struct ElementShape {
  const char* name;
  std::vector<std::vector<F>> lines;
  std::function<Outcome(const std::string&, bool, bool*)> read;
};

template <std::array... kLines>
ElementShape shape(const char* name) {
  return ElementShape{
      name, {std::vector<F>(kLines.begin(), kLines.end())...}, read_element_card<kLines...>};
}

const std::vector<ElementShape>& element_shapes() {
  static const std::vector<ElementShape> shapes = {
      shape<ef::kTruss>("truss"),
      shape<ef::kBeam>("beam_without_offsets"),
      shape<ef::kBeam, ef::kBeamOffsets>("beam_with_offsets"),
      shape<ef::kMembrane>("membrane"),
      shape<ef::kBrick>("brick"),
      shape<ef::kTetra>("tetrahedron"),
      shape<ef::kPlate>("plate"),
      shape<ef::kComposite>("composite"),
      shape<ef::kBoundary>("boundary"),
      shape<ef::kGap>("gap"),
      shape<ef::kThermalBoundary>("thermal_boundary"),
      shape<ef::kThermalSolidHeader, ef::kThermalTetraFaces, ef::kTenNodes>("thermal_tetrahedron"),
      shape<ef::kThermalSolidHeader, ef::kThermalBrickLoads, ef::kEightNodes>("thermal_brick"),
      shape<ef::kThermalPlanar>("thermal_planar"),
  };
  return shapes;
}

bool is_integer(F f) {
  return f == F::kLong || f == F::kCheckLong;
}

// One field's text in a plain card: integers and reals that differ from field to field.
std::string plain_token(F f, size_t k) {
  return is_integer(f) ? std::to_string(k + 1) : std::to_string(k + 1) + ".25";
}

// A card of the shape: each line's tokens, the token of field `at` (counted over the whole card)
// replaced by `odd` where that is given, joined by sep.
std::string card_text(const ElementShape& s, const std::string& sep, size_t at = SIZE_MAX,
                      const std::string& odd = "") {
  std::string text;
  size_t k = 0;
  for (const auto& line : s.lines) {
    for (size_t j = 0; j < line.size(); ++j, ++k) {
      if (j > 0) text += sep;
      text += k == at ? odd : plain_token(line[j], k);
    }
    text += "\n";
  }
  return text;
}

// A whole deck around the card: a first line before it and enough lines behind it that the card
// is not among the deck's last bytes.
std::string deck_around(const std::string& card) {
  std::string deck = "first line\n" + card;
  for (int k = 0; k < 40; ++k) deck += "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9\n";
  return deck;
}

void expect_as_readers(const ElementShape& s, const std::string& what, const std::string& card,
                       bool fast) {
  SCOPED_TRACE(std::string(s.name) + ", " + what + ": " + card);
  const std::string deck = deck_around(card);
  bool took_fast = false, unused = false;
  const Outcome by_fast = s.read(deck, true, &took_fast);
  const Outcome by_readers = s.read(deck, false, &unused);
  EXPECT_EQ(took_fast, fast);
  expect_same(by_fast, by_readers);
}

// What a field holds in place of its plain token, and whether the fast path still takes the card
// for each kind of field.
struct OddField {
  const char* name;
  std::string token;
  bool fast_kept_integer, fast_checked_integer, fast_kept_real, fast_checked_real;
};

const OddField kOddFields[] = {
    {"signed", "-3", true, true, true, true},
    {"integer_overflowing_32_bits", "99999999999999999999", true, true, false, true},
    {"integer_of_30_digits", "-123456789012345678901234567890", true, true, false, true},
    // A real only checked is declined where it may be beyond single precision: the readers warn.
    {"real_overflowing_a_float", "1e400", false, false, false, false},
    {"real_just_beyond_a_float", "4e38", false, false, false, false},
    {"real_below_1e38", "9.5e37", false, false, false, true},
    {"exponent_of_30_digits", "1e444444444444444444444444444444", false, false, false, false},
    {"mantissa_of_30_digits", "123456789012345678901234567890.5", false, false, false, true},
    {"real_with_exponent", "2.5E-3", false, false, true, true},
    {"point_alone", "5.", false, false, true, true},
    {"letter", "7x", false, false, false, false},
    {"run_together", "1-2", false, false, false, false},
};

class ElementCard : public testing::TestWithParam<ElementShape> {};

TEST_P(ElementCard, PlainCardsTakeTheFastPath) {
  const ElementShape& s = GetParam();
  expect_as_readers(s, "blanks", card_text(s, " "), true);
  expect_as_readers(s, "commas", card_text(s, ","), true);
  expect_as_readers(s, "tabs", card_text(s, "\t"), true);
  expect_as_readers(s, "commas, tabs and blanks", "\t" + card_text(s, " ,\t "), true);
  expect_as_readers(
      s, "more fields than read",
      [&] {
        std::string text;
        for (char c : card_text(s, " "))
          text += c == '\n' ? std::string(" 8 x 1.5-3\n") : std::string(1, c);
        return text;
      }(),
      true);
}

TEST_P(ElementCard, OddFieldsOfEveryKind) {
  const ElementShape& s = GetParam();
  size_t k = 0;
  for (const auto& line : s.lines)
    for (F f : line) {
      for (const OddField& odd : kOddFields) {
        const bool fast = f == F::kLong        ? odd.fast_kept_integer
                          : f == F::kCheckLong ? odd.fast_checked_integer
                          : f == F::kFloat     ? odd.fast_kept_real
                                               : odd.fast_checked_real;
        expect_as_readers(s, std::string(odd.name) + " in field " + std::to_string(k + 1),
                          card_text(s, " ", k, odd.token), fast);
      }
      ++k;
    }
}

// A line that ends before its last field: the readers take the field from the next line, with
// their warning; the card goes their way from its start.
TEST_P(ElementCard, ContinuedLines) {
  const ElementShape& s = GetParam();
  const std::string card = card_text(s, " ");
  for (size_t at = 0; at < card.size(); ++at) {
    if (card[at] != ' ') continue;
    std::string continued = card;
    continued[at] = '\n';
    expect_as_readers(s, "line broken at " + std::to_string(at), continued, false);
  }
}

TEST_P(ElementCard, LinesTooLongOrNotText) {
  const ElementShape& s = GetParam();
  const std::string card = card_text(s, " ");
  const size_t first_end = card.find('\n');
  std::string too_long = card;
  too_long.insert(first_end, std::string(254 - first_end, ' '));
  expect_as_readers(s, "first line of 254", too_long, false);
  std::string longest = card;
  longest.insert(first_end, std::string(253 - first_end, ' '));
  expect_as_readers(s, "first line of 253", longest, true);
  std::string last_long = card;
  last_long.insert(card.size() - 1, std::string(300, ' '));
  expect_as_readers(s, "last line of 300", last_long, false);
  std::string control = card;
  control[card.size() - 1] = '\x01';
  control += "\n";
  expect_as_readers(s, "control byte after the last field", control, false);
  std::string cr_lf;
  for (char c : card) cr_lf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  expect_as_readers(s, "cr lf", cr_lf, true);
}

// A card whose lines end the deck: the last bytes of a deck take the readers' way.
TEST_P(ElementCard, CardsAtTheEndOfTheDeck) {
  const ElementShape& s = GetParam();
  const std::string card = card_text(s, " ");
  for (const std::string& deck : {"first line\n" + card, "first line\n" + card + "1 2 3\n",
                                  "first line\n" + card.substr(0, card.size() - 1)}) {
    SCOPED_TRACE(std::string(s.name) + ": " + deck);
    bool a = false, b = false;
    expect_same(s.read(deck, true, &a), s.read(deck, false, &b));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryElementCard, ElementCard, testing::ValuesIn(element_shapes()),
                         [](const testing::TestParamInfo<ElementShape>& info) {
                           return std::string(info.param.name);
                         });

// The beam's second line comes only where its offset flag, the first line's last field, is 1
// (modulo 2^32, as the integer reader keeps it).
TEST(BeamCard, OffsetsOnlyWhereTheFlagIsOne) {
  constexpr size_t kFlag = ef::kBeam.size() - 1;
  const auto has_offsets = [](const FastValue* v) { return v[kFlag].i == 1; };
  const auto read = [&](const std::string& deck, bool fast, bool* took_fast) {
    return read_outcome(deck, [&](zemb::Run& run, std::vector<uint32_t>* values) {
      FastValue v[ef::kBeam.size() + ef::kBeamOffsets.size()]{};
      if (fast && fast_card_maybe_longer<ef::kBeam, ef::kBeamOffsets>(run, v, has_offsets)) {
        *took_fast = true;
        for (size_t k = 0; k < ef::kBeam.size(); ++k)
          if (ef::kBeam[k] == F::kLong) values->push_back(static_cast<uint32_t>(v[k].i));
        if (v[kFlag].i == 1)
          for (size_t k = 0; k < ef::kBeamOffsets.size(); ++k)
            values->push_back(static_cast<uint32_t>(v[ef::kBeam.size() + k].i));
        return;
      }
      read_by_fields(run, ef::kBeam, values);
      if (values->back() == 1) read_by_fields(run, ef::kBeamOffsets, values);
    });
  };
  const std::string first = "1 2 3 4 5 6 7 8 9 10 11 12 13 ";
  const struct {
    std::string card;
    bool fast;
  } cases[] = {
      {first + "0\n1.5 2.5 3.5 4.5 5.5 6.5\n", true},
      {first + "2\n1.5 2.5 3.5 4.5 5.5 6.5\n", true},
      {first + "1\n1.5 2.5 3.5 4.5 5.5 6.5\n", true},
      {first + "4294967297\n1.5,2.5,3.5\t4.5 5.5 6.5\n", true},
      {first + "1\n1.5 2.5 3.5\n4.5 5.5 6.5\n", false},
      {first + "1\n1.5 2.5 3.5 4.5 5.5 1e400\n", false},
      {first + "0\n1.5 2.5 3.5\n", true},
      {first + "1\n" + std::string(260, ' ') + "1.5 2.5 3.5 4.5 5.5 6.5\n", false},
      {first + "\n1\n1.5 2.5 3.5 4.5 5.5 6.5\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    const std::string deck = deck_around(c.card);
    bool took_fast = false, unused = false;
    const Outcome by_fast = read(deck, true, &took_fast);
    EXPECT_EQ(took_fast, c.fast);
    expect_same(by_fast, read(deck, false, &unused));
  }
}

}  // namespace
}  // namespace zemb::test
