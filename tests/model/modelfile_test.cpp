// The model file reaches its name whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/harness.h"

namespace zemb::test {
namespace {

const char kDeck[] = "KEEP\n    0    0    1    0  0 0\n0 0 0 0 0 0 0 0 0 0 0 0 0 0\n\n\n";

TEST(ModelFile, FailedWriteIsReportedAndKeepsTheEarlierModel) {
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

TEST(ModelFile, RunThatFailsLeavesNoModel) {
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

namespace zemb::test {
namespace {

const char kGoodDeck[] = "KEEP\n    0    0    1    0  0 0\n0 0 0 0 0 0 0 0 0 0 0 0 0 0\n\n\n";

TEST(ModelFile, NameThatCannotBeWrittenIsRefusedAtOnce) {
  TempDir dir;
  std::string deck = dir.write("m.dat", kGoodDeck);
  std::filesystem::create_directories(dir.file("m.lst"));
  Outcome r = run_zemb({deck});
  EXPECT_EQ(r.status, 1);
  const std::string title_and_master = "KEEP\n    0    0    1    0  0 0\n";
  EXPECT_NE(r.out.find("** Opening output file [" + dir.file("m.lst") +
                       "] ...\n\a\a   Cannot open output file\n"
                       "\n!!!!!!!!!!!!!!!!!!!!!!!!!!!!\nProgram aborted due to error\n"
                       "!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n\a\a"
                       "at position " +
                       std::to_string(title_and_master.size()) + " in input file\n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("m.lst")));
}

#ifndef _WIN32
// Symbolic links and permission bits of the POSIX kind: Windows has neither by default.
TEST(ModelFile, LinkIsWrittenThroughAndPermissionsKept) {
  TempDir dir;
  std::string deck = dir.write("m.dat", kGoodDeck);
  std::string target = dir.write("elsewhere.bin", "old");
  std::filesystem::permissions(target, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
  std::filesystem::create_symlink("elsewhere.bin", dir.file("m.lst"));
  Outcome r = run_zemb({deck});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("m.lst")));
  EXPECT_EQ(read_file(target).substr(0, 4), std::string("\x40\x00\x14\x00", 4));  // len, version
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}
#endif  // _WIN32

}  // namespace
}  // namespace zemb::test
