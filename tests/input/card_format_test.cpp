// The descriptor check that the compiler runs on every call of the format-directed reader:
// checked here by the compiler too, on descriptors the decks' readers use and on the mistakes it
// must refuse. Compiling this file is the test.
#include "input/card_format.h"

#include <cstddef>
#include <cstdint>

namespace zemb::test {
namespace {

using card_format::arg_of;
using card_format::matches;

template <class... Args>
consteval bool fits(const char* descriptor) {
  constexpr card_format::Arg kArgs[] = {arg_of<Args>()..., card_format::Arg::kOther};
  return matches(descriptor, kArgs, sizeof...(Args));
}

using I32 = int32_t*;
using I16 = int16_t*;
using F32 = float*;
using F64 = double*;
using Str = char*;
using Null = std::nullptr_t;

// One pointer per stored field, none for skipped columns, a null pointer for any field.
static_assert(fits<Null, I32, F32, F32, F32, F32, F32>("2I5 5f10"));
static_assert(fits<Null, F32, F32, F32, Str>("I5 *6f10 *2f5 *2f10 A2"));
static_assert(fits<F32, F32>("X5 f5 *2f10"));
static_assert(fits<I16>("*14i5"));
static_assert(fits<Str>("A80"));
static_assert(fits<Str, F64>("X4 a1 F10"));
static_assert(fits<>("X10"));
static_assert(fits<>(""));
// An array token of skipped columns still takes its pointer, of whatever type.
static_assert(fits<I32>("*3X5"));

// The mistakes: a wrong type, a pointer too many or too few, a width taken for a count.
static_assert(!fits<F32, F32>("I5 f10"));
static_assert(!fits<I32>("i5"));
static_assert(!fits<F32>("F10"));
static_assert(!fits<I32, F32, F32>("I5 f10"));
static_assert(!fits<I32>("I5 f10"));
static_assert(!fits<F32, F32, F32, F32, F32>("4f10"));
static_assert(!fits<int64_t*>("I10"));
static_assert(!fits<const char*>("A80"));

}  // namespace
}  // namespace zemb::test
