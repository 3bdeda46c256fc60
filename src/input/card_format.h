// Descriptor strings of the format-directed reader, checked against the reader's arguments when
// the program is compiled, as the compiler checks a printf format.
//
// A descriptor is a list of tokens separated by blanks: an optional '*' (one pointer takes the
// whole token's values, one after the other), a repeat count, a letter and a field width. The
// letters that store take one pointer per repetition: I a 32-bit integer, i a 16-bit one, F a
// double, f a float, A a string (width + 1 bytes), a one character. The others (X, x, ...) skip
// their columns and take no pointer. A null pointer drops a field's value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace zemb {

namespace card_format {

enum class Arg : uint8_t { kNull, kInt32, kInt16, kDouble, kFloat, kChar, kOther };

template <class T>
consteval Arg arg_of() {
  if constexpr (std::is_same_v<T, std::nullptr_t>) return Arg::kNull;
  if constexpr (std::is_same_v<T, int32_t*>) return Arg::kInt32;
  if constexpr (std::is_same_v<T, int16_t*>) return Arg::kInt16;
  if constexpr (std::is_same_v<T, double*>) return Arg::kDouble;
  if constexpr (std::is_same_v<T, float*>) return Arg::kFloat;
  if constexpr (std::is_same_v<T, char*>) return Arg::kChar;
  return Arg::kOther;
}

// The pointer a storing letter takes, or kNull for a letter that stores nothing.
consteval Arg wanted(char letter) {
  switch (letter) {
    case 'I':
      return Arg::kInt32;
    case 'i':
      return Arg::kInt16;
    case 'F':
      return Arg::kDouble;
    case 'f':
      return Arg::kFloat;
    case 'A':
    case 'a':
      return Arg::kChar;
    default:
      return Arg::kNull;
  }
}

consteval bool digit(char c) {
  return c >= '0' && c <= '9';
}

// Whether the descriptor takes exactly the arguments given, in order and of the right types.
// Array tokens of letters that store nothing take a pointer of any type, as the reader does.
consteval bool matches(const char* f, const Arg* args, size_t nargs) {
  size_t next = 0;
  auto take = [&](Arg want, bool any) {
    if (next == nargs) return false;
    const Arg got = args[next++];
    return got == Arg::kNull || got == want || (any && got != Arg::kOther);
  };
  for (;;) {
    while (*f == ' ') ++f;
    if (*f == '\0') break;
    const bool array_form = *f == '*';
    if (array_form) ++f;
    int repeat = 0;
    while (digit(*f)) repeat = repeat * 10 + (*f++ - '0');
    if (repeat == 0) repeat = 1;
    const char letter = *f;
    const Arg want = wanted(letter);
    if (array_form) {
      if (!take(want, want == Arg::kNull)) return false;
    } else if (want != Arg::kNull) {
      for (int k = 0; k < repeat; ++k)
        if (!take(want, false)) return false;
    }
    while (*f != ' ' && *f != '\0') ++f;
  }
  return next == nargs;
}

// Not constexpr: reaching it while the descriptor is checked stops the compilation here.
void descriptor_does_not_match_the_arguments();

}  // namespace card_format

// A descriptor string checked against the argument types Args when it is compiled.
template <class... Args>
struct CardFormat {
  const char* text;

  template <size_t N>
  consteval CardFormat(const char (&descriptor)[N]) : text(descriptor) {  // NOLINT: implicit
    constexpr card_format::Arg kArgs[sizeof...(Args) + 1] = {card_format::arg_of<Args>()...};
    if (!card_format::matches(descriptor, kArgs, sizeof...(Args)))
      card_format::descriptor_does_not_match_the_arguments();
  }
};

}  // namespace zemb
