// Micro-benchmarks of the card readers on the cards that dominate real decks: nodal cards and
// brick element cards (free-field readers), the fixed-column master and material cards
// (format-directed reader) and a free-format master card. Each benchmark reads one card per
// iteration from a deck file of many copies of that card, through a Run set up as the
// translator sets it up, so the line reader is part of what is measured.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "input/forstuff.h"
#include "zemb.h"

namespace {

using namespace zemb;

// The cards, as the benchmark decks write them.
const char kNodalCard[] = "482113 0 0 0 1 1 1 0.1625 0.3750 0.6000 0 20.0";
const char kBrickCard[] =
    "472654 472713 472714 472814 472813 482713 482714 482814 482813 0 1 0 0 0 0 0 0 0 20.0";
const char kIntegerCard[] = "472654 472713 472714 472814 472813 482713 482714 482814 482813 0 1";
const char kRealCard[] = "0.1625 0.3750 0.6000 20.0 -100.0 1.5E-3 3.0E+07 6.5E-06";
const char kFixedMaster[] =
    "30000    1    1    0  0 0    0    0    0    0  000    0    0    0    0     386.4";
const char kMaterialCard[] = "    1   3.0E+07       0.3  0.000283   6.5E-06  1.15E+07";
const char kFreeMaster[] = "1000000,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,386.4";

constexpr int kCopies = 4096;

int count_tokens(const char* card) {
  int n = 0;
  for (const char* p = card; *p;) {
    while (*p == ' ' || *p == ',') ++p;
    if (!*p) break;
    ++n;
    while (*p && *p != ' ' && *p != ',') ++p;
  }
  return n;
}

// A deck of kCopies copies of one card, opened in a Run whose console output is dropped.
class CardDeck {
 public:
  explicit CardDeck(const char* card) : run_(host_) {
    std::string dir = (std::filesystem::temp_directory_path() / "zemb-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    dir_ = dir;
    const std::string path = dir + "/cards.dat";
    {
      std::ofstream out(path, std::ios::binary);
      for (int k = 0; k < kCopies; ++k) out << card << '\n';
    }
    host_.write_out = [](std::string_view) {};
    host_.write_err = [](std::string_view) {};
    host_.now = [] { return int64_t{0}; };
    if (!run_.fpin.open(path)) std::abort();
    card_bytes_ = static_cast<int64_t>(std::string_view(card).size()) + 1;
  }
  ~CardDeck() {
    run_.fpin.close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The Run, positioned so that one more card can be read.
  Run& next() {
    if (left_ == 0) {
      run_.fpin.rewind();
      run_.inpln = 0;
      left_ = kCopies;
    }
    --left_;
    return run_;
  }
  int64_t card_bytes() const { return card_bytes_; }

 private:
  Host host_;
  Run run_;
  std::filesystem::path dir_;
  int left_ = 0;
  int64_t card_bytes_ = 0;
};

// Runs read_card once per iteration and reports cards, values and bytes per second.
template <class ReadCard>
void read_cards(benchmark::State& state, const char* card, int values_per_card,
                ReadCard read_card) {
  CardDeck deck(card);
  try {
    for (auto _ : state) read_card(deck.next());
  } catch (const RunEnd&) {
    state.SkipWithError("the reader ended the run");
    return;
  }
  state.SetItemsProcessed(state.iterations() * values_per_card);
  state.SetBytesProcessed(state.iterations() * deck.card_bytes());
  state.counters["cards/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- free-field readers ---------------------------------------------------------------------

void BM_for_getlong_integer_card(benchmark::State& state) {
  const int n = count_tokens(kIntegerCard);
  read_cards(state, kIntegerCard, n, [n](Run& run) {
    for_newline(run);
    for (int k = 0; k < n; ++k) benchmark::DoNotOptimize(for_getlong(run));
  });
}
BENCHMARK(BM_for_getlong_integer_card);

void BM_for_getfloat_real_card(benchmark::State& state) {
  const int n = count_tokens(kRealCard);
  read_cards(state, kRealCard, n, [n](Run& run) {
    for_newline(run);
    for (int k = 0; k < n; ++k) benchmark::DoNotOptimize(for_getfloat(run));
  });
}
BENCHMARK(BM_for_getfloat_real_card);

// N, six codes, X Y Z, an unused integer, T: the readers in the order the nodal phase calls them.
void BM_nodal_card(benchmark::State& state) {
  read_cards(state, kNodalCard, 12, [](Run& run) {
    for_newline(run);
    for (int k = 0; k < 7; ++k) benchmark::DoNotOptimize(for_getlong(run));
    for (int k = 0; k < 3; ++k) benchmark::DoNotOptimize(for_getfloat(run));
    benchmark::DoNotOptimize(for_getlong(run));
    benchmark::DoNotOptimize(for_getfloat(run));
  });
}
BENCHMARK(BM_nodal_card);

// The brick card's 19 fields in the element reader's order.
void BM_brick_card(benchmark::State& state) {
  read_cards(state, kBrickCard, 19, [](Run& run) {
    for_newline(run);
    benchmark::DoNotOptimize(for_getfloat(run));
    for (int k = 0; k < 10; ++k) benchmark::DoNotOptimize(for_getlong(run));
    benchmark::DoNotOptimize(for_getfloat(run));
    for (int k = 0; k < 4; ++k) benchmark::DoNotOptimize(for_getlong(run));
    for (int k = 0; k < 3; ++k) benchmark::DoNotOptimize(for_getfloat(run));
  });
}
BENCHMARK(BM_brick_card);

// ---- format-directed reader -----------------------------------------------------------------

void BM_for_fscanf_master_card(benchmark::State& state) {
  read_cards(state, kFixedMaster, 18, [](Run& run) {
    int32_t v[17];
    double grav;
    for_fscanf(run, "4I5 I3 I2 4I5 X2 3I1 4I5 F10", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
               &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &grav);
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(grav);
  });
}
BENCHMARK(BM_for_fscanf_master_card);

void BM_for_fscanf_material_card(benchmark::State& state) {
  read_cards(state, kMaterialCard, 6, [](Run& run) {
    int32_t mat;
    float values[5];
    for_fscanf(run, "I5 *5f10", &mat, values);
    benchmark::DoNotOptimize(mat);
    benchmark::DoNotOptimize(values);
  });
}
BENCHMARK(BM_for_fscanf_material_card);

// A free-format master card: read as text, commas made blanks, scanned.
void BM_free_master_card(benchmark::State& state) {
  read_cards(state, kFreeMaster, 18, [](Run& run) {
    char text[81];
    read_free_card(run, text);
    int32_t v[17] = {};
    double grav = 0;
    benchmark::DoNotOptimize(
        free_scan(text, "%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %lf",
                  &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10],
                  &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &grav));
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(grav);
  });
}
BENCHMARK(BM_free_master_card);

}  // namespace

BENCHMARK_MAIN();
