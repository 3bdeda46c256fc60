// The model file reaches its name whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/harness.h"

namespace zemb::test {
namespace {

const char kDeck[] = "KEEP\n    0    0    1    0  0 0\n0 0 0 0 0 0 0 0 0 0 0 0 0 0\n\n\n";

TEST(ModelFile, DISABLED_FailedWriteIsReportedAndKeepsTheEarlierModel) {
  TempDir dir;
  std::string deck = dir.write("m.dat", kDeck);
  std::string model = dir.write("m.lst", "an earlier model");
  for (int64_t limit : {0, 10, 70}) {
    RunOptions o;
    o.tweak = [limit](Host& h) { h.model_write_limit = limit; };
    Outcome r = run_zemb({deck}, o);
    EXPECT_EQ(r.status, 1) << limit;
    EXPECT_NE(r.out.find("\a\a   Cannot write output file\n\n!!!!"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("** Output file name"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(model), "an earlier model");
  }
  // Nothing but the deck and the earlier model: no temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator{}),
            2);
}

TEST(ModelFile, DISABLED_RunThatFailsLeavesNoModel) {
  TempDir dir;
  // The deck ends inside the nodal cards.
  std::string deck =
      dir.write("t.dat", "T\n    2    0    1    0  0 0\n1 0 0 0 0 0 0 0.0 0.0 0.0\n");
  std::string model = dir.write("t.lst", "old");
  Outcome r = run_zemb({deck});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(model), "old");
}

}  // namespace
}  // namespace zemb::test
