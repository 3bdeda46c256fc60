// The format-directed card reader and the FORTRAN real conversion.
#include "input/forstuff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "support/harness.h"

namespace zemb::test {
namespace {

struct RealCase {
  const char* text;
  double value;
};

class Ascii2Double : public ::testing::TestWithParam<RealCase> {};

TEST_P(Ascii2Double, ConvertsFortranForms) {
  EXPECT_DOUBLE_EQ(ascii2double(GetParam().text), GetParam().value)
      << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Ascii2Double,
    ::testing::Values(RealCase{"", 0.0}, RealCase{"   1.5", 1.5}, RealCase{"1.5-3", 0.0015},
                      RealCase{"-1.5+2", -150.0}, RealCase{"1.5E 3", 1500.0},
                      RealCase{"2.5D3", 2500.0}, RealCase{"2.5D+03", 2500.0},
                      RealCase{"2.5d-1", 0.25}, RealCase{"1.5 3", 1.5}, RealCase{"12345", 12345.0},
                      RealCase{"x1.5", 0.0}, RealCase{"          ", 0.0}, RealCase{"\t-.5", -0.5},
                      RealCase{"+7.", 7.0}, RealCase{"1.5E", 1.5}, RealCase{"inf", 0.0},
                      RealCase{"nan", 0.0}, RealCase{"0x10", 0.0}, RealCase{"1e400", HUGE_VAL}));

TEST(Ascii2Double, RoundsCorrectly) {
  // The nearest double, as the standard conversion gives it.
  EXPECT_EQ(ascii2double("0.1"), 0.1);
  EXPECT_EQ(ascii2double("123456789012345678901234567890"), 123456789012345678901234567890.0);
  EXPECT_EQ(ascii2double("2.2250738585072014E-308"), 2.2250738585072014E-308);
}

// One card read with one descriptor string; the values land in the fixture's slots.
struct Slots {
  int32_t I[20] = {};
  int16_t i[4] = {};
  double F[2] = {};
  float f[8] = {};
  char A[81] = "?";
  char a = '?';
};

TEST(ForFscanf, ShortCardGivesEmptyFields) {
  RunFixture fx("   12   -3 1.5\n");
  Slots s;
  s.f[1] = 9.0f;
  fx.call([&](zemb::Run& run) {
    for_fscanf(run, "I5 i5 6f10", &s.I[0], &s.i[0], &s.f[0], &s.f[1], &s.f[2], &s.f[3], &s.f[4],
               &s.f[5]);
  });
  EXPECT_EQ(s.I[0], 12);
  EXPECT_EQ(s.i[0], -3);
  EXPECT_FLOAT_EQ(s.f[0], 1.5f);
  for (int k = 1; k < 6; ++k) EXPECT_EQ(s.f[k], 0.0f);
  EXPECT_EQ(fx.run().inpln, 1);
}

struct StringCase {
  const char* card;
  const char* expect;
};

TEST(ForFscanf, StringFieldsLoseTrailingBlanksButNeverTheFirstCharacter) {
  const StringCase cases[] = {
      {"  X\n", "  X"}, {"X\n", "X"}, {"\n", ""}, {"     \n", " "}, {"AB   CD\n", "AB"}};
  for (const StringCase& c : cases) {
    RunFixture fx(c.card);
    char text[6] = "?????";
    fx.call([&](zemb::Run& run) { for_fscanf(run, "A5", text); });
    EXPECT_STREQ(text, c.expect) << "card \"" << c.card << '"';
  }
}

// A NUL byte ends a fixed-column card: the columns after it read as blank, so their fields get
// what an exhausted card gives, and a string field ends at it.
TEST(ForFscanf, NulEndsTheCard) {
  RunFixture fx(std::string("TITLE  \0 AFTER\n   12\0  34      2.5\n", 35));
  char title[73] = "?";
  int32_t a = -1, b = -1;
  float f = -1.0f;
  fx.call([&](zemb::Run& run) {
    for_fscanf(run, "A72", title);
    for_fscanf(run, "2I5 f10", &a, &b, &f);
  });
  EXPECT_STREQ(title, "TITLE");
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(fx.run().inpln, 2);
}

TEST(ForFscanf, CharacterFields) {
  RunFixture empty("\n");
  char c = '?';
  empty.call([&](zemb::Run& run) { for_fscanf(run, "a1", &c); });
  EXPECT_EQ(c, '\0');
  RunFixture skip("1234Y\n");
  skip.call([&](zemb::Run& run) { for_fscanf(run, "X4 a1", &c); });
  EXPECT_EQ(c, 'Y');
}

TEST(ForFscanf, IntegerFields) {
  struct Case {
    const char* card;
    const char* format;
    int32_t expect0, expect1;
  };
  const Case cases[] = {
      {"99999\n", "i5", -31073, 0},   // low 16 bits
      {"    1 2\n", "I5", 1, 0},      // a blank ends the number
      {"12\n", "2I", 1, 2},           // no width: one column each
      {"   4    5\n", "I5X2", 4, 0},  // X2 belongs to the first token
      {"\t+7\n", "I5", 7, 0},         // tabs skipped, sign taken
      {"   -\n", "I5", 0, 0},         // no digits
      {"4294967297\n", "I10", 1, 0},  // modulo 2^32
      {"  1.5\n", "I5", 1, 0},        // stops at the point
  };
  for (const Case& c : cases) {
    RunFixture fx(c.card);
    int32_t v[2] = {0, 0};
    int16_t h = 0;
    fx.call([&](zemb::Run& run) {
      if (std::strcmp(c.format, "i5") == 0) {
        for_fscanf_unchecked(run, c.format, &h);
        v[0] = h;
      } else if (std::strcmp(c.format, "2I") == 0) {
        for_fscanf_unchecked(run, c.format, &v[0], &v[1]);
      } else {
        for_fscanf_unchecked(run, c.format, &v[0]);
      }
    });
    EXPECT_EQ(v[0], c.expect0) << c.format << " on \"" << c.card << '"';
    EXPECT_EQ(v[1], c.expect1) << c.format << " on \"" << c.card << '"';
  }
}

TEST(ForFscanf, RealFields) {
  RunFixture fx("  1.0D+02    1.5-03\n");
  double d = 0;
  float f = 0;
  fx.call([&](zemb::Run& run) { for_fscanf(run, "F10 f10", &d, &f); });
  EXPECT_EQ(d, 100.0);
  EXPECT_EQ(f, 0.0015f);
}

TEST(ForFscanf, ArrayForms) {
  RunFixture fx(
      "    1    2    3    4    5    6    7    8    9   10   11   12   13   14   15   16   17"
      "   18\n"
      "   42xxxAB       1.0       2.0       3.0       4.0\n"
      "skip5        1.5        2.5        3.5        4.5        5.5\n"
      "    1    2    3       1.5       2.5    4    5       3.5    6\n");
  Slots s;
  float g[5] = {};
  int32_t n[9] = {};
  float r[3] = {};
  fx.call([&](zemb::Run& run) {
    for_fscanf(run, "*18I5", s.I);
    int32_t k = 0;
    for_fscanf(run, "I5 X3 A2 *4f10", &k, s.A, s.f);
    EXPECT_EQ(k, 42);
    for_fscanf(run, "x5 *5f11", g);
    for_fscanf(run, "3I5 2f10 2I5 f10 I5", &n[0], &n[1], &n[2], &r[0], &r[1], &n[3], &n[4], &r[2],
               &n[5]);
  });
  for (int k = 0; k < 18; ++k) EXPECT_EQ(s.I[k], k + 1);
  EXPECT_STREQ(s.A, "AB");
  EXPECT_EQ(s.f[0], 1.0f);
  EXPECT_EQ(s.f[3], 4.0f);
  EXPECT_EQ(g[0], 1.5f);
  EXPECT_EQ(g[4], 5.5f);
  EXPECT_EQ(n[2], 3);
  EXPECT_EQ(r[1], 2.5f);
  EXPECT_EQ(n[4], 5);
  EXPECT_EQ(r[2], 3.5f);
  EXPECT_EQ(n[5], 6);
}

TEST(ForFscanf, NullPointerDiscardsTheValue) {
  RunFixture fx("    1    2    3    4\n");
  int32_t b = 0, d = 0;
  // Plain form: one pointer per item; array form: one for the whole token.
  fx.call([&](zemb::Run& run) { for_fscanf(run, "2I5 *I5 I5", nullptr, &b, nullptr, &d); });
  EXPECT_EQ(b, 2);
  EXPECT_EQ(d, 4);
}

TEST(ForFscanf, LongLinesAreReadInPieces) {
  std::string line300(300, '7');
  std::string line254(254, '8');
  RunFixture fx(line300 + "\n" + line254 + "\nnext\n");
  char text[81];
  fx.call([&](zemb::Run& run) {
    for_fscanf(run, "A1", text);  // 254 characters of the 300
    EXPECT_EQ(run.reader.card_len, 254);
    for_fscanf(run, "A80", text);  // the remaining 46
    EXPECT_EQ(run.reader.card_len, 46);
    for_fscanf(run, "A1", text);
    EXPECT_EQ(run.reader.card_len, 254);
    for_fscanf(run, "A80", text);  // the line feed alone: an empty card
    EXPECT_STREQ(text, "");
    for_fscanf(run, "A80", text);
    EXPECT_STREQ(text, "next");
  });
  EXPECT_EQ(fx.run().inpln, 5);
}

TEST(ForFscanf, DosTextRules) {
  // CR before LF dropped, a lone CR kept, Ctrl-Z ends the deck.
  RunFixture fx(
      "one\r\ntw\ro\r\nthree\x1a"
      "four\n");
  char text[81];
  int status = fx.call([&](zemb::Run& run) {
    for_fscanf(run, "A80", text);
    EXPECT_STREQ(text, "one");
    for_fscanf(run, "A80", text);
    EXPECT_STREQ(text, "tw\ro");
    EXPECT_EQ(run.fpin.tell(), 11);  // true byte offset, CRs counted
    for_fscanf(run, "A80", text);    // the last line, without a line feed, is still a card
    EXPECT_STREQ(text, "three");
    for_fscanf(run, "A80", text);  // nothing left: the deck ended at the Ctrl-Z
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fx.run().inpln, 3);
  EXPECT_NE(fx.out().find(" ### Input error at line #3: Premature End Of File\n"
                          "     Use \"free format\" input if possible\n"),
            std::string::npos)
      << fx.out();
}

TEST(FreeScan, StopsAtTheFirstFieldThatIsNotANumber) {
  int32_t a = 0, b = 0, c = 0;
  double d = 0;
  EXPECT_EQ(free_scan("100 2 1", "%ld %ld %ld %lf", &a, &b, &c, &d), 3);
  EXPECT_EQ(a, 100);
  EXPECT_EQ(c, 1);
  a = b = c = 0;
  EXPECT_EQ(free_scan("  5 1.5 7", "%ld %ld %ld", &a, &b, &c), 2);  // 1 then ".5" fails
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(free_scan("5 x 7", "%ld %ld %ld", &a, &b, &c), 1);
  char key[81];
  int16_t lc = 0;
  float f = 0;
  EXPECT_EQ(free_scan("CENT 2 1.5e2", "%s %hd %f", key, &lc, &f), 3);
  EXPECT_STREQ(key, "CENT");
  EXPECT_EQ(lc, 2);
  EXPECT_EQ(f, 150.0f);
  EXPECT_EQ(free_scan("inf", "%f", &f), 0);
}

// As the standard formatted scan has it: an exponent letter without digits is taken into the
// number, and so is a sign behind it; the number keeps the value of its digits and the next
// conversion starts after them. D is no exponent letter here.
TEST(FreeScan, ExponentLetterWithoutDigitsEndsTheNumberAfterIt) {
  struct Case {
    const char* text;
    int stored;
    float a, b;
  };
  for (const Case& c :
       {Case{"-5.7E 3", 2, -5.7f, 3}, Case{"1.5e+ 5", 2, 1.5f, 5}, Case{"1.5e.5 7", 2, 1.5f, 0.5f},
        Case{"1.5e-+5 7", 2, 1.5f, 5}, Case{"1.5ex 3", 1, 1.5f, 0}, Case{"1.5e+x 3", 1, 1.5f, 0},
        Case{"10.D. 4", 1, 10, 0}, Case{"1e5e3 4", 1, 1e5f, 0}, Case{"5.e 2", 2, 5, 2}}) {
    float a = 0, b = 0;
    EXPECT_EQ(free_scan(c.text, "%f %f", &a, &b), c.stored) << c.text;
    EXPECT_EQ(a, c.a) << c.text;
    EXPECT_EQ(b, c.b) << c.text;
  }
  double d = 0;
  int32_t n = 0;
  EXPECT_EQ(free_scan("1.5E 9", "%lf %ld", &d, &n), 2);
  EXPECT_EQ(d, 1.5);
  EXPECT_EQ(n, 9);
}

}  // namespace
}  // namespace zemb::test
