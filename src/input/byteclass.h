// What every byte of a deck is to the readers, in one table: the line reader's test for text,
// the free-field readers' separators and number starts, the free-format scan's blanks and the
// fast path's token classes all come from here.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace zemb {

namespace bytes {

// The fast path's classes, one a byte, ordered so that one comparison tells whether a byte may
// stand right after a token (a separator or the line feed). A separator is a byte that the
// free-field readers both skip before a number and accept as the end of a token: a comma or a
// code of 32 or less as a signed character, NUL and the line feed excepted (a line with a NUL or
// another control byte never takes the fast path). The line feed also ends a token, but is not
// skipped: the card would go on on the next line, which the readers' way takes.
enum Class : uint8_t { kSeparator, kLineFeed, kDigit, kSign, kPoint, kExponent, kOther };

// Traits, a bit each, for the readers' own tests.
enum Trait : uint8_t {
  // Below 32 and not tab, line feed or carriage return: no text deck holds it. NUL included.
  kControl = 1 << 0,
  // Ends a free-field token: a comma or a code of 32 or less as a signed character (the deck's
  // bytes are signed characters, so 128-255 count too), NUL and line feed included.
  kTokenEnd = 1 << 1,
  // A blank to the free-format scan, as to the standard scan in the C locale.
  kScanBlank = 1 << 2,
  // Starts a number to the free-field integer reader (a digit or a sign) ...
  kIntegerStart = 1 << 3,
  // ... and to the free-field real reader (a point too).
  kRealStart = 1 << 4,
  // The NUL that ends every line held as a C string.
  kStringEnd = 1 << 5,
};

struct Table {
  uint8_t cls[256] = {};
  uint8_t traits[256] = {};
  constexpr Table() {
    for (int c = 0; c < 256; ++c) {
      const auto as_signed = static_cast<signed char>(static_cast<unsigned char>(c));
      cls[c] = kOther;
      if ((c >= 1 && c <= 32) || c >= 128 || c == ',') cls[c] = kSeparator;
      uint8_t t = 0;
      if (c < 32 && c != '\t' && c != '\n' && c != '\r') t |= kControl;
      if (c == ',' || as_signed <= 32) t |= kTokenEnd;
      if (c == ' ' || (c >= '\t' && c <= '\r')) t |= kScanBlank;
      if ((c >= '0' && c <= '9') || c == '+' || c == '-') t |= kIntegerStart | kRealStart;
      if (c == '.') t |= kRealStart;
      if (c == 0) t |= kStringEnd;
      traits[c] = t;
    }
    for (int c = '0'; c <= '9'; ++c) cls[c] = kDigit;
    cls[static_cast<unsigned char>('\n')] = kLineFeed;
    cls[static_cast<unsigned char>('+')] = cls[static_cast<unsigned char>('-')] = kSign;
    cls[static_cast<unsigned char>('.')] = kPoint;
    for (unsigned char c : {'E', 'e', 'D', 'd'}) cls[c] = kExponent;
  }
};
inline constexpr Table kTable;

[[gnu::always_inline]] inline bool has(char c, uint8_t traits) {
  return (kTable.traits[static_cast<unsigned char>(c)] & traits) != 0;
}

}  // namespace bytes

// A byte that a text deck does not hold (a NUL, or a control byte other than tab, LF and CR).
[[gnu::always_inline]] inline bool is_deck_control(char c) {
  return bytes::has(c, bytes::kControl);
}

[[gnu::always_inline]] inline bool is_digit(char c) {
  return static_cast<unsigned char>(c - '0') <= 9;
}

// A byte that ends a free-field token.
[[gnu::always_inline]] inline bool ends_free_token(char c) {
  return bytes::has(c, bytes::kTokenEnd);
}

// A blank to the free-format scan.
[[gnu::always_inline]] inline bool is_scan_blank(char c) {
  return bytes::has(c, bytes::kScanBlank);
}

}  // namespace zemb
