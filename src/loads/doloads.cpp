// The load phase: the nodal load (or mass) cards, checked and held in the pool, written as
// load-case records and nodal force/moment records grouped by load case; then the records
// that close the model file, and the deck is closed.
#include <cstring>
#include <optional>
#include <string>

#include "check/check.h"
#include "input/diagnostics.h"
#include "input/forstuff.h"
#include "loads/loads.h"
#include "pool/pool.h"

namespace zemb {

namespace {

// Each stored card costs its record and its load-case number.
constexpr int64_t kCardCost = sizeof(LONG_LCFM) + sizeof(int16_t);
// The load-case table must leave room for at least this much of card tables.
constexpr int64_t kMinCardRoom = 2 * kCardCost;

// One load card as read, in either format.
struct LoadCard {
  char key[81] = "";  // first card only: a node number, or the axis of a centrifugal card
  int32_t node = 0;
  int16_t lc = 0;
  float reals[6] = {};  // force x, y, z, then moment x, y, z
};

// The phase's tables, laid out from the pool's start.
struct LoadTables {
  PoolTable<LONG_FLCASE> flcase;  // one per load case
  PoolTable<LONG_LCFM> lcfm;      // the stored cards' records, in input order
  PoolTable<int16_t> lcar;        // the stored cards' load cases
  int64_t lmax = 0;               // how many cards can be stored
  int64_t lind = 0;               // how many are stored
};

enum class Verdict { kStored, kIgnored, kEnd };

// Without the pool's room for cards the capacity below means nothing, so such a master card
// is refused up front.
LoadTables lay_out_tables(Run& run) {
  const int64_t memsize = run.memsize;
  const int64_t nlcase = run.mhdr.nlcase;
  if (int64_t{sizeof(LONG_FLCASE)} * nlcase + kMinCardRoom > memsize) too_big(run);
  // A negative count of load cases rejects every card, so it needs no table.
  const int64_t ncase = nlcase > 0 ? nlcase : 0;
  LoadTables t;
  const int64_t case_bytes = int64_t{sizeof(LONG_FLCASE)} * ncase;
  t.lmax = (memsize - case_bytes) / kCardCost - 1;
  // One entry more than lmax: the card that finds the tables full is read before the check.
  const int64_t entries = t.lmax + 1;
  t.flcase = pool_table<LONG_FLCASE>(run, 0, ncase);
  t.lcfm = pool_table<LONG_LCFM>(run, case_bytes, entries);
  t.lcar = pool_table<int16_t>(run, case_bytes + int64_t{sizeof(LONG_LCFM)} * entries, entries);
  for (size_t i = 0; i < t.flcase.size(); ++i) t.flcase.set(i, LONG_FLCASE{});
  return t;
}

// The key text's integer value, read as the C library's atol reads it.
int32_t key_number(const char* s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = *s++ == '-';
  uint32_t v = 0;
  while (*s >= '0' && *s <= '9') v = v * 10u + static_cast<uint32_t>(*s++ - '0');
  return static_cast<int32_t>(neg ? 0u - v : v);
}

// The character that marks a centrifugal card: column 5 of a fixed card (so that a node
// number may fill the columns before it), the first character of a free one.
char key_char(const Run& run, const LoadCard& c) {
  if (run.in_long) return c.key[0];
  return std::strlen(c.key) >= 5 ? c.key[4] : ' ';
}

constexpr const char* kFirstCardNames = "key lc fvec.x fvec.y fvec.z mvec.x mvec.y mvec.z";
constexpr const char* kLaterCardNames = "node lc fvec.x fvec.y fvec.z mvec.x mvec.y mvec.z";

LoadCard read_first_card(Run& run) {
  LoadCard c;
  float* r = c.reals;
  if (run.in_long) {
    free_card(run, kFirstCardNames, "%s %hd %f %f %f %f %f %f", c.key, &c.lc, &r[0], &r[1], &r[2],
              &r[3], &r[4], &r[5]);
  } else {
    name_fields(run, kFirstCardNames);
    for_fscanf(run, "A5 i5 6f10", c.key, &c.lc, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5]);
  }
  c.node = key_number(c.key);
  return c;
}

LoadCard read_later_card(Run& run) {
  LoadCard c;
  float* r = c.reals;
  if (run.in_long) {
    free_card(run, kLaterCardNames, "%ld %hd %f %f %f %f %f %f", &c.node, &c.lc, &r[0], &r[1],
              &r[2], &r[3], &r[4], &r[5]);
  } else {
    name_fields(run, kLaterCardNames);
    for_fscanf(run, "I5 i5 6f10", &c.node, &c.lc, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5]);
  }
  return c;
}

// A free-format first card whose key is a node number that the key text does not hold whole
// (2.5, 2x, N2, or beyond 32 bits): told at the key, with the node it gives.
void check_free_key(Run& run, const LoadCard& c) {
  const char* s = c.key;
  const char* digits = s + (*s == '+' || *s == '-');
  const char* end = digits;
  uint64_t magnitude = 0;
  for (; *end >= '0' && *end <= '9'; ++end)
    if (magnitude < (uint64_t{1} << 40))
      magnitude = magnitude * 10 + static_cast<uint64_t>(*end - '0');
  const bool beyond =
      *s == '-' ? magnitude > (uint64_t{1} << 31) : magnitude >= (uint64_t{1} << 31);
  const bool whole = *end == '\0' && (end > digits || *s == '\0');
  if (whole && !beyond) return;
  int32_t column = 0;
  while (run.reader.card[column] == ' ' || run.reader.card[column] == '\t' ||
         run.reader.card[column] == ',')
    ++column;
  std::string message = std::string("key: ") + quoted(c.key);
  if (beyond) {
    message += " is beyond 32 bits: read as node " + std::to_string(c.node);
    diagnose(run, Severity::kWarning, column, message);
    if (whole) return;
    message = std::string("key: ") + quoted(c.key);
  }
  message += " read as node " + std::to_string(c.node);
  if (end > digits) message += "; " + quoted(end) + " ignored";
  message += " (the first load card's key is a node number, or X, Y or Z for a centrifugal card)";
  if (c.node == 0) message += "; node 0 ends the load cards";
  diagnose(run, Severity::kWarning, column + static_cast<int32_t>(end > digits ? end - s : 0),
           message);
}

bool lc_in_range(const Run& run, int16_t lc) {
  return lc >= 0 && lc <= run.mhdr.nlcase;
}

Verdict ignore_card(Run& run, const char* what) {
  run.con.printf("!! Error in %s number at line #%ld, data ignored.\n", what,
                 static_cast<long>(run.inpln));
  // In fixed columns the node number stands in columns 1-5 and the load case in 6-10.
  const int32_t column = run.in_long ? -1 : std::strcmp(what, "node") == 0 ? 0 : 5;
  diagnose(run, Severity::kWarning, column,
           std::string("Error in ") + what + " number, data ignored");
  return Verdict::kIgnored;
}

Verdict ignore_lc(Run& run) {
  return ignore_card(run, "L.C.");
}

Verdict take_load_card(Run& run, LoadTables& t, LoadCard c) {
  // A modal analysis's loads are masses, which belong to its second load case.
  if (run.mhdr.ndyn == 1 && c.lc == 0) c.lc = 2;
  if (c.node < 0 || c.node > run.mhdr.nnodes) return ignore_card(run, "node");
  if (!lc_in_range(run, c.lc)) return ignore_lc(run);
  if (c.node == 0) return Verdict::kEnd;
  // Stored under load case 0 a card would be counted in nfmlc but written under no load case.
  if (c.lc == 0) return ignore_lc(run);
  if (t.lind >= t.lmax) too_big(run);

  LONG_LCFM rec{};
  rec.node = c.node;
  rec.fvec = fpoint3st{c.reals[0], c.reals[1], c.reals[2]};
  rec.mvec = fpoint3st{c.reals[3], c.reals[4], c.reals[5]};
  load_card_read(run, c.node);
  t.lcfm.set(static_cast<size_t>(t.lind), rec);
  t.lcar.set(static_cast<size_t>(t.lind), c.lc);
  LONG_FLCASE lcase = t.flcase.get(static_cast<size_t>(c.lc - 1));
  ++lcase.number;
  t.flcase.set(static_cast<size_t>(c.lc - 1), lcase);
  ++t.lind;
  return Verdict::kStored;
}

// Reads the load cards up to the end card; a centrifugal first card gives its record.
std::optional<LONG_AUX_CENTRIF> read_load_cards(Run& run, LoadTables& t) {
  std::optional<LONG_AUX_CENTRIF> centrif;
  LoadCard first = read_first_card(run);
  Verdict v = Verdict::kIgnored;
  if (int32_t axis = centrifugal_axis(key_char(run, first))) {
    // Its load case is taken as read: the modal default is for masses only.
    if (lc_in_range(run, first.lc))
      centrif = centrifugal_record(axis, first.lc, first.reals);
    else
      ignore_lc(run);
  } else {
    if (run.in_long) check_free_key(run, first);
    v = take_load_card(run, t, first);
  }
  while (v != Verdict::kEnd) v = take_load_card(run, t, read_later_card(run));
  return centrif;
}

// A static analysis has a factor card per load case; the others have one, for the first.
void read_factor_cards(Run& run, LoadTables& t) {
  const int64_t cards = run.mhdr.ndyn == 0 ? run.mhdr.nlcase : 1;
  for (int64_t i = 0; i < cards; ++i) {
    float elm[4];
    for_fscanf(run, "*4f10", elm);
    // Without load cases the card is read and kept nowhere.
    if (static_cast<size_t>(i) >= t.flcase.size()) continue;
    LONG_FLCASE lcase = t.flcase.get(static_cast<size_t>(i));
    std::memcpy(lcase.elm, elm, sizeof elm);
    t.flcase.set(static_cast<size_t>(i), lcase);
  }
}

// Each load case's records follow those of the load cases before it.
void set_offsets(LoadTables& t) {
  for (size_t i = 1; i < t.flcase.size(); ++i) {
    LONG_FLCASE prev = t.flcase.get(i - 1), lcase = t.flcase.get(i);
    lcase.offset = prev.offset + prev.number;
    lcase.flags = 0;
    t.flcase.set(i, lcase);
  }
}

void write_load_cases(Run& run, const LoadTables& t) {
  const size_t n = t.flcase.size();
  write_records(run, t.flcase.bytes(0, n), n, flcase_long2short);
}

// The cards came in any order; the file wants them by load case, in input order within one.
void write_forces(Run& run, const LoadTables& t) {
  for (size_t lc = 1; lc <= t.flcase.size(); ++lc)
    for (size_t k = 0; k < static_cast<size_t>(t.lind); ++k)
      if (static_cast<size_t>(t.lcar.get(k)) == lc)
        write_record(run, t.lcfm.get(k), lcfm_long2short);
}

}  // namespace

void doloads(Run& run) {
  run.con.put("** Reading nodal loads/masses ...\n");
  LoadTables t = lay_out_tables(run);
  std::optional<LONG_AUX_CENTRIF> centrif = read_load_cards(run, t);
  read_factor_cards(run, t);
  set_offsets(t);
  write_load_cases(run, t);
  write_forces(run, t);

  if (centrif) write_centrifugal(run, *centrif);
  if (run.mhdr.ndyn == 1) write_modal(run);
  run.mhdr.nfmlc = static_cast<int32_t>(t.lind);
  read_reference_point(run);
  write_closing(run);
  model_read(run);
  run.fpin.close();
}

}  // namespace zemb
