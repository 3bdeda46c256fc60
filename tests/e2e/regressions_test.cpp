// Every deck that once broke the translator: it must end with status 0 or 1, a message and
// no model file left half written; a model it writes reads back whole in zembdump, with every
// count of its header borne out.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/harness.h"
#ifdef ZEMBDUMP_BINARY
#include "zembdump.h"
#endif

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
#ifdef ZEMBDUMP_BINARY
      for (const char* ext : {".lst", ".ltt", ".let"}) {
        const std::string model = tmp.file(std::string("deck") + ext);
        if (r.status != 0 || !file_exists(model)) continue;
        std::ostringstream listing, err;
        EXPECT_EQ(zembdump::dump_main({model}, listing, err), 0)
            << entry.path() << " " << width << ": " << err.str();
      }
#endif
    }
  }
}

}  // namespace
}  // namespace zemb::test
