// Decimal conversion agrees with the C library's correctly rounded strtod, bit for bit.
#include "input/realscan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace zemb::test {
namespace {

// Checks scan_real against strtod on random decimal texts, then on fixed texts that pin where the
// scan stops. The generator puts up to 22 digits on either side of an optional point and adds a 7
// when no digit came out, so that the text is a number. The fixed seed starts the generator from
// the same state on every run.
std::string random_number(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> len(0, 22), digit(0, 9), coin(0, 3), ex(-330, 330);
  std::string s;
  if (coin(rng) == 0) s += '-';
  int before = len(rng), after = len(rng);
  for (int k = 0; k < before; ++k) s += static_cast<char>('0' + digit(rng));
  if (coin(rng) != 0) {
    s += '.';
    for (int k = 0; k < after; ++k) s += static_cast<char>('0' + digit(rng));
  }
  if (s.find_first_of("0123456789") == std::string::npos) s += '7';
  if (coin(rng) == 0) {
    s += 'e';
    // Dividing by 15 keeps three quarters of the exponents within -22 to 22; the rest reach 330
    // either way, beyond the range of a double.
    s += std::to_string(ex(rng) / (coin(rng) == 0 ? 1 : 15));
  }
  return s;
}

TEST(ScanReal, MatchesStrtodBitForBit) {
  std::mt19937_64 rng(20261222);
  for (int n = 0; n < 200000; ++n) {
    std::string text = random_number(rng);
    double want = std::strtod(text.c_str(), nullptr);
    const char* stop = nullptr;
    double got = scan_real(text.c_str(), false, &stop);
    // Comparing bytes tells -0.0 from 0.0, which == would not.
    ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << text << ": " << want << " vs " << got;
    ASSERT_EQ(stop, text.c_str() + text.size()) << text;
  }
}

TEST(ScanReal, ExponentLettersAndStops) {
  const char* stop;
  EXPECT_EQ(scan_real("2.5D3x", true, &stop), 2500.0);
  EXPECT_STREQ(stop, "x");
  EXPECT_EQ(scan_real("2.5D3", false, &stop), 2.5);  // D only where the deck allows it
  EXPECT_STREQ(stop, "D3");
  EXPECT_EQ(scan_real("1.5e", false, &stop), 1.5);
  EXPECT_STREQ(stop, "e");
  EXPECT_EQ(scan_real(".", false, &stop), 0.0);
  EXPECT_STREQ(stop, ".");
  // This exponent does not fit in 32 bits.
  EXPECT_EQ(scan_real("1e99999999999", false, &stop), HUGE_VAL);
  EXPECT_EQ(scan_real("1e-99999999999", false, &stop), 0.0);
}

}  // namespace
}  // namespace zemb::test
