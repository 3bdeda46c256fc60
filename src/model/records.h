// Byte layouts of the model file's records, made from their one description in records.def.
//
// Every record is a packed struct written as its bytes (the file is little-endian, and so is
// every machine this builds on). Records with node numbers, counts or codes come in a long
// (32-bit) and a short (16-bit) variant with the same fields in the same order; records are
// built in their long layout and narrowed by their *_long2short function just before a short
// file gets them. The structs are made twice from the description, once with the long types
// (namespace long_layout) and once with the short ones (short_layout); LONG_x, SHORT_x and the
// records of one width are the names the code uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are written as host bytes");

namespace zemb {

#pragma pack(push, 1)

// A coordinate triple: coordinates, load vectors, reference points.
struct fpoint3st {
  float x, y, z;
};
static_assert(sizeof(fpoint3st) == 12);

namespace long_layout {
#define TWIN(name, fn, long_bytes, short_bytes) struct name {
#define ONE(name, bytes) struct name {
#define FIELD(name, long_type, short_type, meaning) long_type name;
#define ARRAY(name, count, long_type, short_type, meaning) long_type name[count];
#define END() \
  }           \
  ;
#include "model/records.def"
}  // namespace long_layout

namespace short_layout {
#define TWIN(name, fn, long_bytes, short_bytes) struct name {
#define ONE(name, bytes) struct name {
#define FIELD(name, long_type, short_type, meaning) short_type name;
#define ARRAY(name, count, long_type, short_type, meaning) short_type name[count];
#define END() \
  }           \
  ;
#include "model/records.def"
}  // namespace short_layout

#pragma pack(pop)

// Where one field of a record stands in either width. A record's fields follow each other
// without a gap and fill it, in both widths: the layout is the description's, byte for byte.
struct FieldAt {
  size_t long_offset, long_size;
  size_t short_offset, short_size;
  size_t count;  // elements of an array field, else 1
};

namespace layout_checks {

template <class Long, class Short>
constexpr bool is_narrowed() {
  return std::is_same_v<Long, int32_t> &&
         (std::is_same_v<Short, int16_t> || std::is_same_v<Short, uint16_t>);
}

// A field of a record that is the same in both widths keeps its type; a twin's field keeps its
// type or narrows a 32-bit integer to 16 bits. Anything else stops the build here.
template <class Long, class Short>
consteval FieldAt field(bool one_width, size_t long_offset, size_t short_offset, size_t count = 1) {
  if (!std::is_same_v<Long, Short> && (one_width || !is_narrowed<Long, Short>()))
    throw "a short type must be the long one or a 16-bit form of a 32-bit integer";
  return {long_offset, sizeof(Long) * count, short_offset, sizeof(Short) * count, count};
}

template <size_t N>
constexpr bool packed_in_order(const FieldAt (&fields)[N], size_t long_size, size_t short_size) {
  size_t long_end = 0, short_end = 0;
  for (const FieldAt& f : fields) {
    if (f.long_offset != long_end || f.short_offset != short_end) return false;
    long_end += f.long_size;
    short_end += f.short_size;
  }
  return long_end == long_size && short_end == short_size;
}

}  // namespace layout_checks

// A record as its description gives it: its name, its fields, its sizes in either width.
// Empty (no name, no fields, sizes 0) for no record.
struct RecordLayout {
  const char* name = nullptr;
  const FieldAt* fields = nullptr;
  size_t nfields = 0;
  size_t long_size = 0, short_size = 0;
};

// The description of a record type (LONG_x, SHORT_x or a record of one width); empty for a type
// that is no record.
template <class R>
inline constexpr RecordLayout kLayoutOf{};

// The names the code uses, the format's sizes, and each record's field table (layout_x::kFields),
// which checks every offset and drives the narrowing.
#define TWIN(name, fn, long_bytes, short_bytes)                       \
  using LONG_##name = long_layout::name;                              \
  using SHORT_##name = short_layout::name;                            \
  static_assert(sizeof(LONG_##name) == long_bytes, "LONG_" #name);    \
  static_assert(sizeof(SHORT_##name) == short_bytes, "SHORT_" #name); \
  namespace layout_##name {                                           \
    using L = long_layout::name;                                      \
    using S = short_layout::name;                                     \
    inline constexpr bool kOneWidth = false;                          \
    inline constexpr const char* kName = #name;                       \
    inline constexpr FieldAt kFields[] = {
#define ONE(name, bytes)                        \
  using name = long_layout::name;               \
  static_assert(sizeof(name) == bytes, #name);  \
  namespace layout_##name {                     \
    using L = long_layout::name;                \
    using S = short_layout::name;               \
    inline constexpr bool kOneWidth = true;     \
    inline constexpr const char* kName = #name; \
    inline constexpr FieldAt kFields[] = {
#define FIELD(name, long_type, short_type, meaning) \
  layout_checks::field<long_type, short_type>(kOneWidth, offsetof(L, name), offsetof(S, name)),
#define ARRAY(name, count, long_type, short_type, meaning)                                     \
  layout_checks::field<long_type, short_type>(kOneWidth, offsetof(L, name), offsetof(S, name), \
                                              count),
#define END()                                                                                      \
  }                                                                                                \
  ;                                                                                                \
  static_assert(layout_checks::packed_in_order(kFields, sizeof(L), sizeof(S)),                     \
                "fields in order, without gaps, filling the record");                              \
  inline constexpr RecordLayout kRecord{kName, kFields, std::size(kFields), sizeof(L), sizeof(S)}; \
  }
#include "model/records.def"

#define TWIN(name, fn, long_bytes, short_bytes)                                  \
  template <>                                                                    \
  inline constexpr RecordLayout kLayoutOf<LONG_##name> = layout_##name::kRecord; \
  template <>                                                                    \
  inline constexpr RecordLayout kLayoutOf<SHORT_##name> = layout_##name::kRecord;
#define ONE(name, bytes) \
  template <>            \
  inline constexpr RecordLayout kLayoutOf<name> = layout_##name::kRecord;
#include "model/records.def"

// The bricks' material axis record has the tetrahedra's layout, so one conversion serves both.
using LONG_TY39_MAXIS = LONG_TY38_MAXIS;
using SHORT_TY39_MAXIS = SHORT_TY38_MAXIS;

// The bytes of one laminate in its array: its head and its plies.
constexpr uint32_t laminate_size(uint32_t plies) {
  return static_cast<uint32_t>(sizeof(TY15_LAMH) + plies * sizeof(TY15_LAMREC));
}

// The size of a record pair's variant in the run's width.
template <class L, class S>
constexpr int32_t record_size(bool out_long) {
  return static_cast<int32_t>(out_long ? sizeof(L) : sizeof(S));
}

// Narrowing of each long record to its short twin: 32-bit integers keep their low 16 bits,
// everything else is copied bit for bit (model/long2short.cpp). maxis_long2short serves the
// TY39 records too. LONG_FARRAY_HDR has one as well, although its writer makes both widths
// directly.
#define TWIN(name, fn, long_bytes, short_bytes) \
  void fn##_long2short(const LONG_##name* longst, SHORT_##name* shortst);
#include "model/records.def"

}  // namespace zemb
