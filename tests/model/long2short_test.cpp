// Narrowing of long records to short ones, for every conversion function.
//
// Each conversion is described below by its record layout, written out field by field from the
// file format: narrowed fields (32-bit in the long record, 16-bit in the short one) and copied
// fields (the same width in both). The test fills long records with chosen patterns, converts
// them into a short record followed by a guard area, and checks every short field and the guard.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/records.h"
#include "support/test_name.h"

namespace zemb::test {
namespace {

using Bytes = std::vector<uint8_t>;

// --- Layout descriptions ------------------------------------------------------------------------

enum class Kind { narrowed, copied };

// `items` narrowed 32-bit integers, or `bytes` copied bytes.
struct Field {
  const char* name;
  Kind kind;
  int count;  // narrowed: items; copied: bytes
  // The record layouts follow from these two sizes alone. An array of 18 narrowed items takes 72
  // bytes in the long record and 36 in the short one, while a copied field of 8 bytes takes 8 in
  // both.
  int long_bytes() const { return kind == Kind::narrowed ? 4 * count : count; }
  int short_bytes() const { return kind == Kind::narrowed ? 2 * count : count; }
};

Field n(const char* name, int items = 1) {
  return {name, Kind::narrowed, items};
}
// The count is turned into bytes here because copied fields are measured in bytes: five items give
// a count of 10.
Field h(const char* name, int items = 1) {
  return {name, Kind::copied, 2 * items};
}  // i16
Field c(const char* name) {
  return {name, Kind::copied, 1};
}  // i8
// Reals are handled as plain bytes, four to an item, so the checks compare bit patterns and never
// floating-point values. Two NaNs would not compare equal as floats.
Field r(const char* name, int items = 1) {
  return {name, Kind::copied, 4 * items};
}  // f32
// A 32-bit integer that the short record keeps at full width, so it must not be described with
// n(), which would halve it and shift every later field's expected offset.
Field i(const char* name) {
  return {name, Kind::copied, 4};
}  // i32 in both
Field p(const char* name) {
  return {name, Kind::copied, 12};
}  // fpoint3st

// An overrun is noticed if it changes one of the 16 bytes directly behind the short record.
constexpr int kGuardBytes = 16;
// Nonzero, so that stray zeros written past the record show up as well as stray data.
constexpr uint8_t kGuardByte = 0xA5;

using Convert = void (*)(const uint8_t* longrec, uint8_t* short_and_guard);

#pragma pack(push, 1)
// Packing puts the guard at offset sizeof(S) exactly. With padding between the two members, the
// first bytes past the record would not be guard bytes, and the struct would no longer match the
// layout of the caller's buffer.
template <class S>
struct Guarded {
  S rec;
  uint8_t guard[kGuardBytes];
};
#pragma pack(pop)

// Runs a conversion on raw bytes; the short record is converted in place of a buffer that
// continues with the guard area, so a write past the record's end lands in the guard.
template <class L, class S, void (*F)(const L*, S*)>
void run_on_bytes(const uint8_t* longrec, uint8_t* short_and_guard) {
  // The bytes are copied into a real L because a byte buffer promises neither the type nor the
  // alignment that F may rely on. The copy reads sizeof(L) bytes, so the caller's buffer must hold
  // at least that many; LayoutTablesMatchTheDeclaredSizes checks that the table's sizes agree with
  // the declared ones.
  L l;
  std::memcpy(&l, longrec, sizeof l);
  Guarded<S> g;
  // The caller's fill pattern is loaded before the call and everything is copied back after it,
  // guard included. The caller therefore sees both what F wrote and what it left alone.
  std::memcpy(&g, short_and_guard, sizeof g);
  F(&l, &g.rec);
  std::memcpy(short_and_guard, &g, sizeof g);
}

// Each size is held twice, once as a number written in the table and once as sizeof of the
// declared type, so that a test can compare the two.
struct Conversion {
  const char* name;
  int long_size;  // as the file format gives it
  int short_size;
  size_t long_type_size;  // as declared
  size_t short_type_size;
  // A plain function pointer on bytes hides the record types, which lets conversions between
  // unrelated structs share one table and one test body.
  Convert convert;
  std::vector<Field> fields;
};

// F is a template argument of type void (*)(const L*, S*), so L and S also select the right
// function where one name serves several record types, as maxis_long2short does for TY38 and TY39.
template <class L, class S, void (*F)(const L*, S*)>
Conversion conversion(const char* name, int long_size, int short_size, std::vector<Field> fields) {
  return {name, long_size, short_size, sizeof(L), sizeof(S), run_on_bytes<L, S, F>, fields};
}

const std::vector<Conversion>& conversions() {
  // The order of the fields is significant: offsets are not written down but come from adding up
  // the fields before. In "mhdr", len, version, ghlen and txtlen put nsnodes at 2 + 2 + 4 + 4 = 12
  // in the long record and at 2 + 2 + 2 + 2 = 8 in the short one.
  static const std::vector<Conversion> table = {
      conversion<LONG_MAIN_HDR, SHORT_MAIN_HDR, mhdr_long2short>(
          "mhdr", 84, 64,
          {h("len"),     h("version"), n("ghlen"), n("txtlen"), n("nsnodes"), n("nnodes"),
           n("ngroups"), n("nlcase"),  n("nfmlc"), h("flaux"),  h("dview"),   h("nfreq"),
           h("flags"),   h("ndyn"),    h("nad"),   n("keqb"),   n("nrsc"),    r("grav"),
           p("xref"),    h("bcmask"),  h("idmax"), i("lchoff"), i("runid"),   n("ll")}),
      conversion<LONG_FGROUP_HDR, SHORT_FGROUP_HDR, ghdr_long2short>(
          "ghdr", 32, 16,
          {n("type"), n("nele"), n("fixlen"), n("narray"), n("proplen"), n("numnode"),
           n("arrayoff"), n("propoff")}),
      conversion<LONG_ELFACTOR, SHORT_ELFACTOR, elf_long2short>(
          "elf", 154, 118,
          {r("Xgrav", 4), r("Ygrav", 4), r("Zgrav", 4), r("Therm", 4), r("Press", 4), h("flags"),
           n("npar", 18)}),
      conversion<LONG_TELFACTOR, SHORT_TELFACTOR, telf_long2short>(
          "telf", 122, 86, {r("Conv", 4), r("Rad", 4), r("Heat", 4), h("flags"), n("npar", 18)}),
      conversion<LONG_SPECIAL_NODE, SHORT_SPECIAL_NODE, specialnode_long2short>(
          "specialnode", 28, 14, {n("node"), n("dx"), n("dy"), n("dz"), n("rx"), n("ry"), n("rz")}),
      conversion<LONG_TY38_MAXIS, SHORT_TY38_MAXIS, maxis_long2short>("maxis (TY38)", 12, 6,
                                                                      {n("nc"), n("ni"), n("nj")}),
      conversion<LONG_TY39_MAXIS, SHORT_TY39_MAXIS, maxis_long2short>("maxis (TY39)", 12, 6,
                                                                      {n("nc"), n("ni"), n("nj")}),
      conversion<LONG_FARRAY_HDR, SHORT_FARRAY_HDR, arrayhdr_long2short>(
          "arrayhdr", 8, 4, {n("nitems"), n("nbytes")}),
      conversion<LONG_TY1_PROP, SHORT_TY1_PROP, ty1prop_long2short>(
          "ty1prop", 14, 10, {n("i"), n("j"), h("Matid"), r("Tref")}),
      conversion<LONG_TY2_PROP, SHORT_TY2_PROP, ty2prop_long2short>(
          "ty2prop", 50, 44,
          {n("i"), n("j"), n("k"), h("Matid"), h("Areaid"), h("ilc", 4), c("irel"), c("jrel"),
           p("idptt"), p("jdptt")}),
      conversion<LONG_TY3_PROP, SHORT_TY3_PROP, ty3prop_long2short>(
          "ty3prop", 34, 26,
          {n("i"), n("j"), n("k"), n("l"), h("Matid"), r("Thick"), r("Wang"), r("Tref"),
           r("Presij")}),
      conversion<LONG_TY5_PROP, SHORT_TY5_PROP, ty5prop_long2short>(
          "ty5prop", 48, 32,
          {n("n1"), n("n2"), n("n3"), n("n4"), n("n5"), n("n6"), n("n7"), n("n8"), h("Matid"),
           h("Sload", 4), h("Iorder"), r("Tref")}),
      conversion<LONG_TY6_PROP, SHORT_TY6_PROP, ty6prop_long2short>(
          "ty6prop", 38, 28,
          {n("i"), n("j"), n("k"), n("l"), n("o"), h("Matid"), r("Thick"), r("Press"), r("TM"),
           r("TG")}),
      conversion<LONG_TY7_PROP, SHORT_TY7_PROP, ty7prop_long2short>(
          "ty7prop", 34, 24,
          {n("np"), n("i"), n("j"), n("k"), n("l"), c("Tcode"), c("Rcode"), r("SD"), r("SR"),
           r("Trace")}),
      conversion<LONG_TY9_PROP, SHORT_TY9_PROP, ty9prop_long2short>(
          "ty9prop", 56, 36,
          {n("n1"), n("n2"), n("n3"), n("n4"), n("n5"), n("n6"), n("n7"), n("n8"), n("n9"),
           n("n10"), h("Matid"), h("Sload", 4), h("Iorder"), r("Tref")}),
      conversion<LONG_TY13_PROP, SHORT_TY13_PROP, ty13prop_long2short>(
          "ty13prop", 14, 8, {n("pri"), n("sec"), n("nb"), h("nn")}),
      conversion<LONG_TY14_PROP, SHORT_TY14_PROP, ty14prop_long2short>(
          "ty14prop", 16, 12, {n("i"), n("j"), h("Matid"), r("Stiff"), h("Icode")}),
      conversion<LONG_TY15_PROP, SHORT_TY15_PROP, ty15prop_long2short>(
          "ty15prop", 40, 28,
          {n("i"), n("j"), n("k"), n("l"), n("Ncode"), n("Lamno"), r("Angle"), r("Press"),
           r("Dtcur"), r("Tref")}),
      conversion<LONG_TY35_PROP, SHORT_TY35_PROP, ty35prop_long2short>(
          "ty35prop", 12, 10, {n("np"), r("Temp"), r("Trace")}),
      conversion<LONG_TY38_PROP, SHORT_TY38_PROP, ty38prop_long2short>(
          "ty38prop", 58, 38,
          {n("n1"), n("n2"), n("n3"), n("n4"), n("n5"), n("n6"), n("n7"), n("n8"), n("n9"),
           n("n10"), h("Matid"), h("Maxis"), h("RSint"), h("Tint"), h("BCface", 5)}),
      conversion<LONG_TY39_PROP, SHORT_TY39_PROP, ty39prop_long2short>(
          "ty39prop", 62, 46,
          {n("n1"), n("n2"), n("n3"), n("n4"), n("n5"), n("n6"), n("n7"), n("n8"), h("Matid"),
           h("Maxis"), h("RSint"), h("Tint"), h("BCface"), r("Tconv"), r("Cconv"), r("Trad"),
           r("Crad"), r("HTgen")}),
      conversion<LONG_TY40_PROP, SHORT_TY40_PROP, ty40prop_long2short>(
          "ty40prop", 44, 36,
          {n("i"), n("j"), n("k"), n("l"), h("Matid"), h("BCface"), r("Tconv"), r("Cconv"),
           r("Trad"), r("Crad"), r("HTgen"), r("Thick")}),
      conversion<LONG_FLCASE, SHORT_FLCASE, flcase_long2short>(
          "flcase", 28, 22, {n("offset"), n("number"), r("elm", 4), n("flags")}),
      conversion<LONG_LCFM, SHORT_LCFM, lcfm_long2short>("lcfm", 28, 26,
                                                         {n("node"), p("fvec"), p("mvec")}),
      conversion<LONG_AUX_CENTRIF, SHORT_AUX_CENTRIF, centrif_long2short>(
          "centrif", 32, 24, {n("len"), n("id"), n("lcase"), n("axis"), r("rpm"), p("ptt")}),
      conversion<LONG_AUX_MODE, SHORT_AUX_MODE, mode_long2short>(
          "mode", 44, 28,
          {n("len"), n("id"), n("IFPR"), n("IFSS"), n("NITER"), n("NFO"), n("NSF"), n("NORTH"),
           r("RTOL"), r("COFQ"), r("SHIFT")}),
  };
  // The table is static, so references to its entries stay valid until the program ends.
  return table;
}

const Conversion& conversion_named(const std::string& name) {
  for (const Conversion& conv : conversions())
    if (conv.name == name) return conv;
  // A mistyped name fails the calling test but does not stop it, so some valid entry has to be
  // returned. The first one serves, and what the test reports after this failure says nothing
  // about the conversion it meant.
  ADD_FAILURE() << "no conversion named " << name;
  return conversions().front();
}

// --- Running a conversion ---------------------------------------------------------------------

// The short record's bytes; fails the test if the conversion wrote past its end.
Bytes convert(const Conversion& conv, const Bytes& longrec) {
  // The record part starts out with the guard pattern too. A field that the conversion forgets to
  // write then holds A5 bytes instead of a zero that might pass for a correct result.
  Bytes out(conv.short_size + kGuardBytes, kGuardByte);
  conv.convert(longrec.data(), out.data());
  // The index k counts from the start of the short record, so for a 64-byte record the first guard
  // byte is reported as byte 64.
  for (int k = conv.short_size; k < conv.short_size + kGuardBytes; ++k)
    if (out[k] != kGuardByte) {
      ADD_FAILURE() << conv.name << ": byte " << k << " past the " << conv.short_size
                    << "-byte short record was written";
      // One overrun usually touches several bytes, and the first is enough to report.
      break;
    }
  // The guard is cut off, so callers get exactly short_size bytes and can use the record's own
  // offsets.
  out.resize(conv.short_size);
  return out;
}

// There is no range check: at plus the value's size must stay within rec, which is never enlarged
// here.
void put(Bytes& rec, int at, const Bytes& value) {
  std::memcpy(rec.data() + at, value.data(), value.size());
}

Bytes bytes_of(const Bytes& rec, int at, int count) {
  return Bytes(rec.begin() + at, rec.begin() + at + count);
}

std::string hex(const Bytes& b) {
  std::string s;
  // Two hex digits, a space and the terminating null fill the four bytes exactly.
  char buf[4];
  for (uint8_t x : b) {
    std::snprintf(buf, sizeof buf, "%02X ", x);
    s += buf;
  }
  return s;
}

// Shifting gives the low byte first whatever the byte order of the machine. 70000 is 0x00011170
// and becomes 70 11 01 00; its first two bytes, 70 11, are the 4464 that narrowing leaves.
Bytes le32(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
Bytes i32(int32_t v) {
  return le32(static_cast<uint32_t>(v));
}
Bytes u16(uint16_t v) {
  return {uint8_t(v), uint8_t(v >> 8)};
}
// The bits are taken over without any numeric conversion: 20.5f is 0x41A40000 and becomes 00 00 A4
// 41.
Bytes f32(float v) {
  return le32(std::bit_cast<uint32_t>(v));
}

// --- Every field of every conversion ------------------------------------------------------------

TEST(Long2Short, LayoutTablesMatchTheDeclaredSizes) {
  for (const Conversion& conv : conversions()) {
    int long_sum = 0, short_sum = 0;
    for (const Field& f : conv.fields) {
      long_sum += f.long_bytes();
      short_sum += f.short_bytes();
    }
    // The sums test the field list against the written sizes. In "elf", 20 reals, the flags and 18
    // narrowed items give 80 + 2 + 72 = 154 long bytes and 80 + 2 + 36 = 118 short ones.
    EXPECT_EQ(long_sum, conv.long_size) << conv.name;
    EXPECT_EQ(short_sum, conv.short_size) << conv.name;
    // This also fails if a struct has padding. The long "ty1prop" record is 14 bytes, but with
    // ordinary alignment its real would move from offset 10 to 12 and the struct would grow to 16.
    EXPECT_EQ(conv.long_type_size, size_t(conv.long_size)) << conv.name;
    EXPECT_EQ(conv.short_type_size, size_t(conv.short_size)) << conv.name;
  }
}

// One way of filling a long record: every narrowed item gets `narrowed_in` and must come out as
// `narrowed_out`; every copied field gets `copied_word` repeated and must come out unchanged.
// With `distinct` every long byte gets its own value instead, to catch fields copied from or to
// the wrong place.
struct Fill {
  const char* name;
  const char* what;
  int32_t narrowed_in;
  // Written by hand rather than computed with a cast, so the expectation does not depend on the
  // operation being tested: 100000 - 65536 = 34464.
  uint16_t narrowed_out;
  uint32_t copied_word;
  bool distinct;
};

// The copied words are patterns that a detour through floating-point handling could change: a
// signalling NaN may come out quiet, and a denormal may be flushed to zero. Only a copy of the
// bits passes them all.
const Fill kFills[] = {
    {"low_half", "65537 keeps its low half, a small real", 65537, 1,
     std::bit_cast<uint32_t>(0.00001f), false},
    {"minus_one", "-1 becomes 0xFFFF, a signalling NaN", -1, 0xFFFF, 0x7F800001u, false},
    {"large", "100000 becomes 34464, a negative NaN with payload", 100000, 34464, 0xFFC12345u,
     false},
    {"lowest", "-32768 becomes 0x8000, a denormal", -32768, 0x8000, 0x00000001u, false},
    {"distinct", "every byte distinct", 0, 0, 0, true},
};

Bytes fill_long(const Conversion& conv, const Fill& fill) {
  Bytes rec(conv.long_size);
  if (fill.distinct) {
    // As 37 is odd, the values repeat only after 256 bytes, and the longest record in the table
    // has 154. The first four bytes are 0B 30 55 7A.
    for (int k = 0; k < conv.long_size; ++k) rec[k] = uint8_t(k * 37 + 11);
    return rec;
  }
  int at = 0;
  for (const Field& f : conv.fields) {
    if (f.kind == Kind::narrowed) {
      for (int item = 0; item < f.count; ++item) put(rec, at + 4 * item, i32(fill.narrowed_in));
    } else {
      Bytes word = le32(fill.copied_word);
      // The pattern restarts with each field, and short fields get only its low bytes. From
      // 0xFFC12345 a two-byte field takes 45 23 and a one-byte field takes 45.
      for (int k = 0; k < f.count; ++k) rec[at + k] = word[k % 4];
    }
    at += f.long_bytes();
  }
  return rec;
}

// What one field must hold in the short record.
Bytes expected_field(const Field& f, const Fill& fill, const Bytes& longrec, int long_at) {
  // The expected bytes come from the long record itself, so this holds for every fill, the
  // distinct one included.
  if (f.kind == Kind::copied) return bytes_of(longrec, long_at, f.count);
  Bytes out;
  for (int item = 0; item < f.count; ++item) {
    // The low half of a little-endian integer is its first two bytes, so an item stored as 0B 30
    // 55 7A must come out as 0B 30.
    Bytes half = fill.distinct ? bytes_of(longrec, long_at + 4 * item, 2) : u16(fill.narrowed_out);
    out.insert(out.end(), half.begin(), half.end());
  }
  return out;
}

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// Conversion. Without it a failing case would be shown as a dump of the object's bytes.
void PrintTo(const Conversion& c, std::ostream* os) {
  *os << c.name;
}
void PrintTo(const Fill& f, std::ostream* os) {
  *os << f.what;
}

class Long2ShortFields : public testing::TestWithParam<std::tuple<Conversion, Fill>> {};

TEST_P(Long2ShortFields, EveryFieldNarrowedOrCopiedBitForBit) {
  const auto& [conv, fill] = GetParam();
  Bytes longrec = fill_long(conv, fill);
  Bytes shortrec = convert(conv, longrec);
  // The two offsets drift apart by two bytes with each narrowed item: in "specialnode", the
  // seventh field lies at 24 in the long record and at 12 in the short one.
  int long_at = 0, short_at = 0;
  for (const Field& f : conv.fields) {
    Bytes want = expected_field(f, fill, longrec, long_at);
    Bytes got = bytes_of(shortrec, short_at, f.short_bytes());
    // Comparing the hex text makes a failure show both byte sequences. EXPECT rather than ASSERT
    // lets the loop go on, so one run lists every wrong field.
    EXPECT_EQ(hex(got), hex(want))
        << "field " << f.name << " at short offset " << short_at << " (long " << long_at << ")";
    long_at += f.long_bytes();
    short_at += f.short_bytes();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryConversion, Long2ShortFields,
                         testing::Combine(testing::ValuesIn(conversions()),
                                          testing::ValuesIn(kFills)),
                         [](const testing::TestParamInfo<std::tuple<Conversion, Fill>>& info) {
                           // GoogleTest wants unique suffixes made of letters, digits and
                           // underscores, and a table name such as "maxis (TY38)" has a space and
                           // brackets. The two maxis entries need different names for the same
                           // reason.
                           return test_name(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// --- Worked cases
// ---------------------------------------------------------------------------------

struct At {
  int offset;
  Bytes value;
};

struct Worked {
  // Used unchanged as the test's suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* what;
  // Must equal a name in the conversions() table exactly.
  const char* conversion;
  std::vector<At> long_fields;   // the rest of the long record is zero
  std::vector<At> short_fields;  // what the short record must hold there
};

// The offsets are spelled out here independently of the field table, so a wrong order there cannot
// hide itself. The fifth BCface item, for example, lies at 48 + 2 * 4 = 56 in the long record and
// at 28 + 2 * 4 = 36 in the short one, whose last two bytes it fills.
const Worked kWorked[] = {
    {"special_node_codes",
     "special node 70000 narrows to 4464, a code of -1 to 65535",
     "specialnode",
     {{0, i32(70000)}, {4, i32(-1)}, {24, i32(-1)}},
     {{0, u16(4464)}, {2, u16(65535)}, {12, {0xFF, 0xFF}}}},
    {"truss_real",
     "truss 5 6, material 2, Tref 20.5 keeps the real's four bytes",
     "ty1prop",
     {{0, i32(5)}, {4, i32(6)}, {8, u16(2)}, {10, f32(20.5f)}},
     {{0, u16(5)}, {2, u16(6)}, {4, u16(2)}, {6, {0x00, 0x00, 0xA4, 0x41}}}},
    {"mode_rtol",
     "RTOL 0.00001 moves from offset 32 to 16 unchanged",
     "mode",
     {{32, f32(0.00001f)}, {36, le32(0x7FA00001u)}},
     {{16, {0xAC, 0xC5, 0x27, 0x37}}, {20, {0x01, 0x00, 0xA0, 0x7F}}}},
    {"tetrahedron_bcface",
     "the fifth BCface item of a tetrahedron ends the 38-byte short record",
     "ty38prop",
     {{48, u16(11)}, {56, u16(0xBEEF)}},
     {{28, u16(11)}, {36, {0xEF, 0xBE}}}},
    {"elf_npar",
     "ELFACTOR npar[17] of 100000 gives 34464",
     "elf",
     {{80, u16(0x1234)}, {82 + 4 * 17, i32(100000)}},
     {{80, u16(0x1234)}, {82 + 2 * 17, {0xA0, 0x86}}}},
    {"telf_npar",
     "TELFACTOR npar[0] of 65537 gives 1 beside its copied flags",
     "telf",
     {{48, u16(0x8001)}, {50, i32(65537)}},
     {{48, u16(0x8001)}, {50, u16(1)}}},
    {"centrif_len",
     "the centrifugal record's len stays the long size 32 for its writer to set",
     "centrif",
     {{0, i32(32)}, {4, i32(1)}, {12, i32(2)}},
     {{0, u16(32)}, {2, u16(1)}, {6, u16(2)}}},
    {"mode_len",
     "the modal record's len stays the long size 44 for its writer to set",
     "mode",
     {{0, i32(44)}, {4, i32(2)}},
     {{0, u16(44)}, {2, u16(2)}}},
    {"main_header",
     "main header: nsnodes 70000 to 4464, lchoff and runid keep all 32 bits",
     "mhdr",
     {{12, i32(70000)}, {72, i32(0x12345678)}, {76, i32(-2)}},
     {{8, u16(4464)}, {54, {0x78, 0x56, 0x34, 0x12}}, {58, {0xFE, 0xFF, 0xFF, 0xFF}}}},
    {"beam_releases",
     "a beam's release characters and offsets are copied",
     "ty2prop",
     {{24, {0x80, 0x7F}}, {38, f32(-0.0f)}},
     {{18, {0x80, 0x7F}}, {32, {0x00, 0x00, 0x00, 0x80}}}},
};

void PrintTo(const Worked& w, std::ostream* os) {
  *os << w.what;
}

class Long2ShortWorked : public testing::TestWithParam<Worked> {};

TEST_P(Long2ShortWorked, ShortFieldsHoldTheWorkedValues) {
  const Worked& w = GetParam();
  const Conversion& conv = conversion_named(w.conversion);
  Bytes longrec(conv.long_size, 0);
  for (const At& f : w.long_fields) put(longrec, f.offset, f.value);
  Bytes shortrec = convert(conv, longrec);
  // Only the listed fields are compared; the rest of the short record is left to the
  // Long2ShortFields tests. The guard has already been checked inside convert().
  for (const At& f : w.short_fields)
    EXPECT_EQ(hex(bytes_of(shortrec, f.offset, int(f.value.size()))), hex(f.value))
        << "short offset " << f.offset;
}

INSTANTIATE_TEST_SUITE_P(Cases, Long2ShortWorked, testing::ValuesIn(kWorked),
                         [](const testing::TestParamInfo<Worked>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zemb::test
