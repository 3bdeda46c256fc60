// Narrowing long records to their short twins, field by field from the record's field table:
// a field of the same size in both widths is copied bit for bit, a 32-bit integer keeps its
// low 16 bits (its first two bytes: the file and the host are little-endian). Copying bytes
// rather than assigning keeps every real as it is: no load into a floating-point register can
// quieten a NaN payload.
#include <cstring>
#include <iterator>
#include <utility>

#include "model/records.h"

namespace zemb {

namespace {

template <const auto& Fields, size_t K>
void narrow_field(const unsigned char* from, unsigned char* to) {
  constexpr FieldAt F = Fields[K];
  if constexpr (F.long_size == F.short_size) {
    std::memcpy(to + F.short_offset, from + F.long_offset, F.long_size);
  } else {
    static_assert(F.long_size == 4 * F.count && F.short_size == 2 * F.count);
    for (size_t k = 0; k < F.count; ++k)
      std::memcpy(to + F.short_offset + 2 * k, from + F.long_offset + 4 * k, 2);
  }
}

template <const auto& Fields, size_t... K>
void narrow_fields(const unsigned char* from, unsigned char* to, std::index_sequence<K...>) {
  (narrow_field<Fields, K>(from, to), ...);
}

template <const auto& Fields, class L, class S>
void narrow(const L* l, S* s) {
  narrow_fields<Fields>(reinterpret_cast<const unsigned char*>(l),
                        reinterpret_cast<unsigned char*>(s),
                        std::make_index_sequence<std::size(Fields)>{});
}

}  // namespace

#define TWIN(name, fn, long_bytes, short_bytes)                 \
  void fn##_long2short(const LONG_##name* l, SHORT_##name* s) { \
    narrow<layout_##name::kFields>(l, s);                       \
  }
#include "model/records.def"

}  // namespace zemb
