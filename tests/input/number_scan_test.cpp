// The readers' number scanner and its conversions, held to the C library's strtod and strtof
// and to the fast path's tokens: the same text gives the same bits on every way in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "input/fasttoken.h"
#include "input/realscan.h"

namespace zemb::test {
namespace {

struct ScanCase {
  const char* text;
  NumberForm form;
  int length;  // characters of the number
  int digits, significant, scale;
  bool negative, exponent_open;
};

TEST(ScanNumber, TakesTheLongestNumberOfItsForm) {
  const ScanCase cases[] = {
      {"123", NumberForm::kInteger, 3, 3, 3, 0, false, false},
      {"-0042x", NumberForm::kInteger, 5, 4, 2, 0, true, false},
      {"+", NumberForm::kInteger, 0, 0, 0, 0, false, false},
      {"1.5", NumberForm::kInteger, 1, 1, 1, 0, false, false},
      {"1.5", NumberForm::kReal, 3, 2, 2, -1, false, false},
      {"-.25e3", NumberForm::kReal, 6, 2, 2, 1, true, true},
      {"1.5e-3", NumberForm::kReal, 6, 2, 2, -4, false, false},
      {"1.5e", NumberForm::kReal, 3, 2, 2, -1, false, false},  // the letter is not the number's
      {"1.5e+x", NumberForm::kReal, 3, 2, 2, -1, false, false},
      {"2.5D3", NumberForm::kReal, 3, 2, 2, -1, false, false},
      {"2.5D3", NumberForm::kRealOrD, 5, 2, 2, 2, false, true},
      {"1.", NumberForm::kReal, 2, 1, 1, 0, false, false},
      {".", NumberForm::kReal, 0, 0, 0, 0, false, false},
      {"-.e5", NumberForm::kReal, 0, 0, 0, 0, true, false},
      {"0.000", NumberForm::kReal, 5, 4, 0, -3, false, false},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedNumber n = scan_number(c.text, c.form);
    EXPECT_EQ(n.end - c.text, c.length);
    EXPECT_EQ(n.digits, c.digits);
    EXPECT_EQ(n.significant, c.significant);
    if (c.length > 0) {
      EXPECT_EQ(n.scale, c.scale);
    }
    EXPECT_EQ(n.negative, c.negative);
    EXPECT_EQ(n.exponent_open, c.exponent_open);
  }
  // An exponent of any length is held far past every exponent a double takes, never wrapped.
  const ParsedNumber huge = scan_number("1e99999999999999999999", NumberForm::kReal);
  EXPECT_EQ(huge.end - huge.begin, 22);
  EXPECT_GE(huge.scale, 1000000);
  EXPECT_LE(scan_number("-1e-99999999999999999999", NumberForm::kReal).scale, -1000000);
}

TEST(ScanNumber, IntegersKeepTheirBitsAndKnowTheirRange) {
  struct Case {
    const char* text;
    uint32_t bits;
    bool beyond16, beyond32;
  } const cases[] = {
      {"32767", 32767, false, false},
      {"32768", 32768, true, false},
      {"-32768", 0xFFFF8000u, false, false},
      {"-32769", 0xFFFF7FFFu, true, false},
      {"2147483647", 2147483647u, true, false},
      {"-2147483648", 0x80000000u, true, false},
      {"2147483648", 0x80000000u, true, true},
      {"4294967297", 1, true, true},                     // modulo 2^32
      {"000000000000000000000000007", 7, false, false},  // leading zeros carry nothing
      {"123456789012345678901234567890", 1312754386u, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedNumber n = scan_number(c.text, NumberForm::kInteger);
    EXPECT_EQ(n.bits32(), c.bits);
    EXPECT_EQ(n.beyond_bits(16), c.beyond16);
    EXPECT_EQ(n.beyond_bits(32), c.beyond32);
  }
}

std::string random_real(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> len(0, 24), digit(0, 9), coin(0, 3), ex(-60, 60);
  std::string s;
  if (coin(rng) == 0) s += coin(rng) == 0 ? '+' : '-';
  const int before = len(rng) / (coin(rng) == 0 ? 1 : 4), after = len(rng) / (coin(rng) + 1);
  for (int k = 0; k < before; ++k) s += static_cast<char>('0' + digit(rng));
  if (coin(rng) != 0) {
    s += '.';
    for (int k = 0; k < after; ++k) s += static_cast<char>('0' + digit(rng));
  }
  if (s.find_first_of("0123456789") == std::string::npos) s += '3';
  if (coin(rng) == 0) {
    s += coin(rng) == 0 ? 'E' : 'e';
    const int e = ex(rng) * (coin(rng) == 0 ? 6 : 1);
    if (e >= 0 && coin(rng) == 0) s += '+';
    s += std::to_string(e);
  }
  return s;
}

template <class T>
bool same_bits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(NumberConversions, AgreeWithStrtodAndStrtof) {
  std::mt19937_64 rng(20270102);
  for (int k = 0; k < 200000; ++k) {
    const std::string text = random_real(rng);
    const ParsedNumber n = scan_number(text.c_str(), NumberForm::kReal);
    char* c_end;
    const double want = std::strtod(text.c_str(), &c_end);
    ASSERT_EQ(n.end, c_end) << text;
    ASSERT_TRUE(same_bits(to_double(n), want)) << text;
    ASSERT_TRUE(same_bits(to_single_direct(n), std::strtof(text.c_str(), nullptr))) << text;
    ASSERT_TRUE(same_bits(to_single_through_double(n), static_cast<float>(want))) << text;
  }
}

TEST(NumberConversions, TheTwoRoundingsToSingleDifferNearAMidpoint) {
  // Just above the midpoint of 1 and the single after it: a double rounds it to the midpoint,
  // which then rounds to even; rounded once, it goes up.
  const ParsedNumber n = scan_number("1.0000000596046447755", NumberForm::kReal);
  EXPECT_EQ(to_single_through_double(n), 1.0f);
  EXPECT_EQ(to_single_direct(n), std::nextafter(1.0f, 2.0f));
}

// The text in a buffer as the fast path reads it: a line feed behind it and slack for words.
std::string as_line(const std::string& token) {
  return token + "\n" + std::string(64, ' ');
}

TEST(NumberConversions, TheFastPathGivesTheReadersBits) {
  std::mt19937_64 rng(20270103);
  int taken = 0;
  for (int k = 0; k < 200000; ++k) {
    const std::string text = random_real(rng);
    const std::string line = as_line(text);
    float fast_value;
    const char* end = fast::real_token<true>(line.c_str(), true, &fast_value);
    if (end == nullptr) continue;  // left to the readers
    ++taken;
    const ParsedNumber n = scan_number(line.c_str(), NumberForm::kRealOrD);
    ASSERT_EQ(end, n.end) << text;
    ASSERT_TRUE(same_bits(fast_value, to_single_through_double(n))) << text;
  }
  EXPECT_GT(taken, 50000);  // the cases the fast path is there for
  for (const char* text : {"0", "7", "-12", "+3", "4294967297", "0000000000012", "-2147483648"}) {
    SCOPED_TRACE(text);
    const std::string line = as_line(text);
    int32_t fast_value;
    ASSERT_NE(fast::integer_token<true>(line.c_str(), &fast_value), nullptr);
    EXPECT_EQ(static_cast<uint32_t>(fast_value),
              scan_number(line.c_str(), NumberForm::kInteger).bits32());
  }
}

}  // namespace
}  // namespace zemb::test
