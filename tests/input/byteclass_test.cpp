// The readers' byte table agrees with what each reader takes a byte to be: the line reader's
// text, the free-field separators, the free-format scan's blanks and the fast path's classes.
#include "input/byteclass.h"

#include <gtest/gtest.h>

#include <cctype>

#include "input/fasttoken.h"

namespace zemb::test {
namespace {

TEST(ByteClass, EveryByteAsEachReaderTakesIt) {
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<char>(code);
    SCOPED_TRACE(code);
    const bool control = code < 32 && code != '\t' && code != '\n' && code != '\r';
    EXPECT_EQ(is_deck_control(c), control);
    const bool token_end = c == ',' || static_cast<signed char>(c) <= 32;
    EXPECT_EQ(ends_free_token(c), token_end);
    EXPECT_EQ(is_scan_blank(c), code < 128 && std::isspace(code) != 0);
    EXPECT_EQ(is_digit(c), code >= '0' && code <= '9');
    const bool sign = c == '+' || c == '-';
    EXPECT_EQ(bytes::has(c, bytes::kIntegerStart), is_digit(c) || sign);
    EXPECT_EQ(bytes::has(c, bytes::kRealStart), is_digit(c) || sign || c == '.');
    // The fast path skips what the readers skip and ends a token where they do; it never sees
    // a control byte, and the line feed is its own class.
    const bytes::Class cls = fast::class_of(c);
    if (c == '\n') {
      EXPECT_EQ(cls, bytes::kLineFeed);
    } else if (code != 0) {
      EXPECT_EQ(cls == bytes::kSeparator, token_end);
    }
    EXPECT_EQ(cls == bytes::kDigit, is_digit(c));
    EXPECT_EQ(cls == bytes::kSign, sign);
    EXPECT_EQ(cls == bytes::kExponent, c == 'E' || c == 'e' || c == 'D' || c == 'd');
  }
}

}  // namespace
}  // namespace zemb::test
