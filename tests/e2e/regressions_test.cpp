// Every deck that once broke the translator: it must end with status 0 or 1, a message and
// no model file left half written.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/harness.h"

namespace zemb::test {
namespace {

TEST(Regressions, EveryKeptDeckEndsCleanly) {
  std::filesystem::path dir = std::filesystem::path(ZEMB_SOURCE_DIR) / "tests" / "regressions";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".dat") continue;
    for (const char* width : {"/s", "/l"}) {
      TempDir tmp;
      std::string deck = tmp.write("deck.dat", read_file(entry.path().string()));
      Outcome r = run_zemb({width, deck});
      EXPECT_TRUE(r.status == 0 || r.status == 1) << entry.path() << " " << width;
      if (r.status == 1) {
        EXPECT_NE(r.out.find("Stop - Program terminated."), std::string::npos) << entry.path();
        EXPECT_FALSE(file_exists(tmp.file("deck.lst"))) << entry.path();
      }
    }
  }
}

}  // namespace
}  // namespace zemb::test
