// One description per free-field card: each field's kind, its name and where its value goes.
// The fast path's field list, the readers' field-by-field reading, and the names that the
// diagnostics and --echo give the card's values all come from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "input/diagnostics.h"
#include "input/fastcard.h"
#include "input/forstuff.h"

namespace zemb {

// One field of a card read into a Card: how it is read (kLong and kFloat where a value is kept,
// kCheckLong and kCheckFloat where the field is read and dropped), its name in messages and
// listings, and the store that puts a kept value in its place.
template <class Card>
struct CardField {
  FastField kind;
  const char* name;
  void (*store)(Card&, FastValue) = nullptr;
};

// A card of N fields on one line (the readers take its values across lines as they come).
template <class Card, size_t N>
struct CardDescription {
  const char* name;  // "nodal card", for messages
  std::array<CardField<Card>, N> fields;
};

namespace card {

// Which of a card's values a reading keeps: all that the description keeps, or only its
// integers (the reals then only checked).
enum class Keep : uint8_t { kAll, kIntegers };

// The fast path's field list of the description, for a reading that keeps what `keep` says.
template <class Card, size_t N>
constexpr std::array<FastField, N> fast_fields(const CardDescription<Card, N>& d,
                                               Keep keep = Keep::kAll) {
  std::array<FastField, N> kinds{};
  for (size_t k = 0; k < N; ++k) {
    const FastField f = d.fields[k].kind;
    kinds[k] = keep == Keep::kIntegers && f == FastField::kFloat ? FastField::kCheckFloat : f;
  }
  return kinds;
}

// The names of the description's fields followed by `more` (values read after the card, where
// there are), nullptr-terminated, as a RecordKind lists them.
template <size_t kMore, class Card, size_t N>
constexpr std::array<const char*, N + kMore + 1> names(const CardDescription<Card, N>& d,
                                                       std::array<const char*, kMore> more) {
  std::array<const char*, N + kMore + 1> out{};
  for (size_t k = 0; k < N; ++k) out[k] = d.fields[k].name;
  for (size_t k = 0; k < kMore; ++k) out[N + k] = more[k];
  out[N + kMore] = nullptr;
  return out;
}

// Puts the values v of a card read by the fast path with kFields in their places: those that
// kFields keeps and the description has a place for.
template <const auto& kCard, const auto& kFields, class Card>
[[gnu::always_inline]] inline void store_all(Card& card, const FastValue* v) {
  [&]<size_t... k>(std::index_sequence<k...>) {
    ((kCard.fields[k].store && (kFields[k] == FastField::kLong || kFields[k] == FastField::kFloat)
          ? kCard.fields[k].store(card, v[k])
          : void()),
     ...);
  }
  (std::make_index_sequence<kCard.fields.size()>{});
}

// The fast path's fields of a description as an object of their own, for a template argument.
template <const auto& kCard>
inline constexpr auto kFastFieldsOf = fast_fields(kCard);

// Reads the card's fields with the free-field readers, its line fetched, keeping what the
// description keeps; returns the values read, for a card whose fields decide what follows.
template <const auto& kCard, class Card>
std::array<FastValue, kCard.fields.size()> read_fields(CardInput& in, Card& card) {
  std::array<FastValue, kCard.fields.size()> values;
  for (size_t k = 0; k < kCard.fields.size(); ++k) {
    const auto& f = kCard.fields[k];
    FastValue& v = values[k];
    if (f.kind == FastField::kLong || f.kind == FastField::kCheckLong)
      v.i = for_getlong(in);
    else
      v.f = static_cast<float>(for_getfloat(in));
    if (f.store && (f.kind == FastField::kLong || f.kind == FastField::kFloat)) f.store(card, v);
  }
  return values;
}

// The same from a new line.
template <const auto& kCard, class Card>
void read_by_fields(CardInput& in, Card& card) {
  for_newline(in);
  read_fields<kCard>(in, card);
}

// Reads the card by the fast path when it is plain (see fast_card): false, having read nothing,
// otherwise.
template <const auto& kCard, class Card>
[[gnu::always_inline]] inline bool read_fast(CardInput& in, Card& card) {
  static constexpr auto kFields = fast_fields(kCard);
  FastValue v[kFields.size()];
  if (!fast_card<kFields>(in, v)) return false;
  store_all<kCard, kFields>(card, v);
  return true;
}

// A card of several lines, each its own description: the first line's fields, then each further
// line's from a new line, as one card.
template <const auto& kFirst, const auto&... kMore, class Card>
void read_lines(CardInput& in, Card& card) {
  read_fields<kFirst>(in, card);
  (read_by_fields<kMore>(in, card), ...);
}

// Puts the values of consecutive lines, as the fast path reads them, in their places.
template <const auto& kLine, const auto&... kMore, class Card>
[[gnu::always_inline]] inline void store_lines(Card& card, const FastValue* v) {
  store_all<kLine, kFastFieldsOf<kLine>>(card, v);
  if constexpr (sizeof...(kMore) > 0) store_lines<kMore...>(card, v + kLine.fields.size());
}

// The same card by the fast path when it is plain (see fast_card): false, having read nothing,
// otherwise.
template <const auto& kFirst, const auto&... kMore, class Card>
[[gnu::always_inline]] inline bool read_fast_lines(CardInput& in, Card& card) {
  FastValue v[(kFirst.fields.size() + ... + kMore.fields.size())];
  if (!fast_card<kFastFieldsOf<kFirst>, kFastFieldsOf<kMore>...>(in, v)) return false;
  store_lines<kFirst, kMore...>(card, v);
  return true;
}

// A card of a first line and a second one that follows only where more_wanted(the first line's
// values) says so; the second line's places are left as they were when it does not.
template <const auto& kFirst, const auto& kSecond, class Card, class MoreWanted>
void read_maybe_longer(CardInput& in, Card& card, MoreWanted more_wanted) {
  const auto first = read_fields<kFirst>(in, card);
  if (more_wanted(static_cast<const FastValue*>(first.data()))) read_by_fields<kSecond>(in, card);
}

// The same card by the fast path when it is plain (see fast_card_maybe_longer): false, having
// read nothing, otherwise.
template <const auto& kFirst, const auto& kSecond, class Card, class MoreWanted>
[[gnu::always_inline]] inline bool read_fast_maybe_longer(CardInput& in, Card& card,
                                                          MoreWanted more_wanted) {
  FastValue v[kFirst.fields.size() + kSecond.fields.size()];
  if (!fast_card_maybe_longer<kFastFieldsOf<kFirst>, kFastFieldsOf<kSecond>>(in, v, more_wanted))
    return false;
  store_all<kFirst, kFastFieldsOf<kFirst>>(card, v);
  if (more_wanted(static_cast<const FastValue*>(v)))
    store_all<kSecond, kFastFieldsOf<kSecond>>(card, v + kFirst.fields.size());
  return true;
}

}  // namespace card

// One field of a fixed-column card read into a Record: its name in messages and listings, its
// descriptor letter and width as for_fscanf takes them ('I' a 32-bit integer, 'f' a float) and
// the store that puts its value in its place.
union FixedValue {
  int32_t i;
  float f;
};
template <class Record>
struct FixedField {
  const char* name;
  char letter;
  int width;
  void (*store)(Record&, FixedValue);
};

namespace card {

// The descriptor of the fields, fields of one letter and width in a row as one token with a
// repeat count ("3I5 2f10 I5"), NUL-terminated.
template <class Record, size_t N>
constexpr std::array<char, 8 * N + 1> descriptor(const std::array<FixedField<Record>, N>& fields) {
  std::array<char, 8 * N + 1> out{};
  size_t at = 0;
  auto put_number = [&](int n) {
    char digits[12];
    int count = 0;
    do digits[count++] = static_cast<char>('0' + n % 10), n /= 10;
    while (n > 0);
    while (count > 0) out[at++] = digits[--count];
  };
  for (size_t k = 0; k < N;) {
    size_t run = 1;
    while (k + run < N && fields[k + run].letter == fields[k].letter &&
           fields[k + run].width == fields[k].width)
      ++run;
    if (at > 0) out[at++] = ' ';
    if (run > 1) put_number(static_cast<int>(run));
    out[at++] = fields[k].letter;
    put_number(fields[k].width);
    k += run;
  }
  out[at] = '\0';
  return out;
}

// The fields' names, blank separated, NUL-terminated, as name_fields takes them.
template <class Record, size_t N, size_t kSize = 256>
constexpr std::array<char, kSize> field_names(const std::array<FixedField<Record>, N>& fields) {
  std::array<char, kSize> out{};
  size_t at = 0;
  for (size_t k = 0; k < N; ++k) {
    if (k > 0) out[at++] = ' ';
    for (const char* c = fields[k].name; *c; ++c) out[at++] = *c;
  }
  out[at] = '\0';
  return out;
}

// Reads a fixed-column card by its description, its fields named for messages, and puts each
// value in its place in rec.
template <const auto& kFields, class Record>
void read_fixed(CardInput& in, Record& rec) {
  static constexpr auto kDescriptor = descriptor(kFields);
  static constexpr auto kNames = field_names(kFields);
  static_assert(
      [] {
        for (const auto& f : kFields)
          if (f.letter != 'I' && f.letter != 'f') return false;
        return true;
      }(),
      "a described fixed card holds 32-bit integers and floats");
  FixedValue v[kFields.size()];
  name_fields(in, kNames.data());
  [&]<size_t... k>(std::index_sequence<k...>) {
    for_fscanf_unchecked(
        in, kDescriptor.data(),
        (kFields[k].letter == 'I' ? static_cast<void*>(&v[k].i) : static_cast<void*>(&v[k].f))...);
  }
  (std::make_index_sequence<kFields.size()>{});
  for (size_t k = 0; k < kFields.size(); ++k) kFields[k].store(rec, v[k]);
}

}  // namespace card

}  // namespace zemb
