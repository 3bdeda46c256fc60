// The batch scheme that every element type with cards of its own shares; the tables the material
// phase leaves in the pool for some of them are in materials/pool_layout.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "check/check.h"
#include "elements/element_table.h"
#include "input/forstuff.h"
#include "materials/pool_layout.h"
#include "pool/pool.h"
#include "zemb.h"

namespace zemb {

// How many node numbers open an element's record that must each name a node of the deck: the
// type table's count for the types of that record (optional nodes, which may be 0, come later or
// are not counted), fixed at compile time so that the check stays one loop of known length.
template <class L>
consteval int checked_nodes() {
  int checked = -1;
  for (const ElementType& t : element_table::kElementTypes) {
    if (t.record.long_size == 0 || std::string_view(t.record.name) != kLayoutOf<L>.name) continue;
    if (checked >= 0 && checked != t.facts.checked) throw "the types of one record check alike";
    checked = t.facts.checked;
  }
  return checked < 0 ? 0 : checked;
}
template <class L>
inline constexpr int kCheckedNodes = checked_nodes<L>();

template <class L>
inline constexpr bool kNodesChecked = kCheckedNodes<L> > 0;

// Names the node numbers of an element that lie outside 1 to NUMNP, at their fields.
[[gnu::noinline]] void report_node_numbers(Run& run, const int32_t* nodes, int count,
                                           const ElementPlace& place);

// Whether each of the count node numbers is 1 to nnodes. Below 1 wraps to the largest, so that
// n - 1 < nnodes, unsigned, tells.
[[gnu::always_inline]] inline bool node_numbers_in_range(const int32_t* nodes, int count,
                                                         uint32_t nnodes) {
#if defined(__SSE2__)
  // Four numbers a compare, the last four overlapping the ones before where the count is not a
  // multiple of four; the bias makes the signed compare an unsigned one.
  if (count >= 4) {
    const __m128i one = _mm_set1_epi32(1);
    const __m128i bias = _mm_set1_epi32(INT32_MIN);
    const __m128i limit = _mm_xor_si128(_mm_set1_epi32(static_cast<int32_t>(nnodes)), bias);
    auto inside = [&](int at) {
      const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(nodes + at));
      return _mm_cmpgt_epi32(limit, _mm_xor_si128(_mm_sub_epi32(n, one), bias));
    };
    __m128i all = inside(count - 4);
    for (int at = 0; at + 4 < count; at += 4) all = _mm_and_si128(all, inside(at));
    return _mm_movemask_epi8(all) == 0xFFFF;
  }
#endif
  uint32_t highest = 0;
  for (int k = 0; k < count; ++k) highest = std::max(highest, static_cast<uint32_t>(nodes[k]) - 1u);
  return highest < nnodes;
}

// An element naming a node the deck does not have gives a model that looks whole; the test is
// one comparison a node, and only a bad number leaves this function.
template <class L>
inline void check_node_numbers(Run& run, const L& rec, const ElementPlace& place) {
  constexpr int kCount = kCheckedNodes<L>;
  int32_t nodes[kCount];
  std::memcpy(nodes, &rec, sizeof nodes);
  if (!node_numbers_in_range(nodes, kCount, static_cast<uint32_t>(run.mhdr.nnodes))) [[unlikely]]
    report_node_numbers(run, nodes, kCount, place);
}

// Reads nele elements, one card each (a card may run on over further lines), into long records
// gathered in the pool from byte `offset` on, and writes them batch by batch: one write per
// batch in a long run, one narrowed record at a time in a short one. `fill` reads the fields of
// one element after the card's first line has been fetched.
//
// The batch holds as many records as the pool bytes from `offset` take, less one. A negative
// nele never runs out: cards are read until the deck ends, where the reader ends the run.
//
// `fast` may take a whole plain card in one step (see fast_card): it returns false, having read
// nothing, for any card that `fill` has to read.
template <class L, class S, class Fill, class Fast>
void read_in_batches(Run& run, int32_t nele, int64_t offset, void (*conv)(const L*, S*), Fill fill,
                     Fast fast) {
  if (nele == 0) return;
  const int64_t available = offset < 0 ? -1 : static_cast<int64_t>(run.memsize) - offset;
  const int64_t capacity = available < 0 ? -1 : available / static_cast<int64_t>(sizeof(L)) - 1;
  // A pool too full for even one record would never get the group through.
  if (capacity < 1) too_big(run);
  PoolTable<L> prop =
      pool_table<L>(run, static_cast<uint64_t>(offset), static_cast<uint64_t>(capacity));

  run.diag.record = &kElementRecord;
  ElementCheck check(run);
  int64_t left = nele;
  while (left != 0) {
    const int64_t count = (left > 0 && left < capacity) ? left : capacity;
    for (int64_t i = 0; i < count; ++i) {
      cntdwn(run, static_cast<int32_t>(left - i));
      const ElementPlace place{run.fpin.tell(), run.inpln + 1, nele - left + i + 1};
      L rec{};
      if (!fast(rec)) {
        for_newline(run);
        fill(rec);
      }
      if constexpr (kNodesChecked<L>) check_node_numbers(run, rec, place);
      check.take(rec, place);
      prop.set(static_cast<size_t>(i), rec);
    }
    write_records(run, prop.bytes(0, static_cast<size_t>(count)), static_cast<size_t>(count), conv);
    left -= count;
  }
}

template <class L, class S, class Fill>
void read_in_batches(Run& run, int32_t nele, int64_t offset, void (*conv)(const L*, S*),
                     Fill fill) {
  read_in_batches(run, nele, offset, conv, fill, [](L&) { return false; });
}

// Reads the element's N node numbers into its 32-bit fields n1, n2, ..., which follow one
// another in every solid's record (written as bytes: the record is packed).
template <int N, class P>
void read_node_numbers(Run& run, P& p) {
  static_assert(sizeof(p.n1) == 4 && N >= 1);
  auto* first = reinterpret_cast<unsigned char*>(&p) + offsetof(P, n1);
  for (int k = 0; k < N; ++k) {
    const int32_t node = for_getlong(run);
    std::memcpy(first + 4 * k, &node, sizeof node);
  }
}

// Field readers: the free-field readers cut to the width of the record field.
inline int16_t get_short(Run& run) {
  return static_cast<int16_t>(for_getlong(run));
}
inline int8_t get_char(Run& run) {
  return static_cast<int8_t>(for_getlong(run));
}
inline float get_float(Run& run) {
  return static_cast<float>(for_getfloat(run));
}
// A field that the record does not keep; which reader drops it still matters, since the
// integer reader rejects a decimal point.
inline void skip_long(Run& run) {
  (void)for_getlong(run);
}
inline void skip_float(Run& run) {
  (void)for_getfloat(run);
}

}  // namespace zemb
