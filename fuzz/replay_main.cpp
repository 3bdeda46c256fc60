// Runs the fuzz target's checks on given inputs, without libFuzzer: each file named on the
// command line is one input, first byte included (the record width and the pool). A check that
// fails aborts with its message on standard error, as under the fuzzer, so any compiler's
// sanitizer build can replay a corpus or a mutator's decks (tools/hostile does).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "deck_replay: %s: cannot be read\n", argv[i]);
      return 2;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  return 0;
}
