// The model file reaches its name whole or not at all.
#include <gtest/gtest.h>

#include <cstdio>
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

size_t files_in(const TempDir& dir) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                           std::filesystem::directory_iterator{}));
}

// The run ends (an unknown element type) while buffers of the model are still on their way to
// the file: the writing stops before the temporary file goes, and the earlier model stays.
TEST(ModelFile, RunEndingWithWritesUnderWayKeepsTheEarlierModel) {
  for (const char* width : {"/s", "/l"}) {
    TempDir dir;
    std::string deck = dir.write("m.dat", deck_of_nodes(20000, "NODES", 1));
    std::string model = dir.write("m.lst", "an earlier model");
    Outcome r = run_zemb({width, deck});
    EXPECT_EQ(r.status, 1) << width;
    EXPECT_NE(r.out.find("(Unknown element, program aborted)"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(model), "an earlier model") << width;
    EXPECT_EQ(files_in(dir), 2u) << width;
  }
}

// The hook fails the write that hands over the buffer holding its byte, whichever buffer that
// is: the console is the same in every run, and a limit of the whole model lets it through.
TEST(ModelFile, FailedWritePastTheFirstBuffersIsTheSameInEveryRun) {
  TempDir dir;
  std::string deck = dir.write("m.dat", deck_of_nodes(20000));
  Outcome whole = run_zemb({"/l", deck});
  ASSERT_EQ(whole.status, 0) << whole.out;
  const std::string model = read_file(dir.file("m.lst"));
  const int64_t size = static_cast<int64_t>(model.size());
  ASSERT_GT(size, 6 << 16);
  for (int64_t limit : {int64_t{1} << 16, (int64_t{1} << 16) + 1, int64_t{300000}, size - 1}) {
    dir.write("m.lst", "an earlier model");
    std::string first;
    for (int run = 0; run < 3; ++run) {
      RunOptions o;
      o.tweak = [limit](Host& h) { h.model_write_limit = limit; };
      Outcome r = run_zemb({"/l", deck}, o);
      EXPECT_EQ(r.status, 1) << limit;
      EXPECT_NE(r.out.find("\a\a   Cannot write output file\n\n!!!!"), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("** Output file name"), std::string::npos) << r.out;
      if (run == 0) first = r.out;
      EXPECT_EQ(r.out, first) << limit << ", run " << run;
      EXPECT_EQ(read_file(dir.file("m.lst")), "an earlier model") << limit;
      EXPECT_EQ(files_in(dir), 2u) << limit;
    }
  }
  RunOptions o;
  o.tweak = [size](Host& h) { h.model_write_limit = size; };
  Outcome r = run_zemb({"/l", deck}, o);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(read_file(dir.file("m.lst")) == model);
}

TEST(ModelFile, FailedWriteOfAWholeBatchIsReportedLikeAnyOther) {
  TempDir dir;
  std::string deck = dir.write("b.dat", deck_of_nodes(3000));
  Outcome whole = run_zemb({deck});
  ASSERT_EQ(whole.status, 0) << whole.out;
  const std::string written = read_file((dir.path() / "b.lst").string());
  ASSERT_GT(written.size(), 54000u);
  std::string model = dir.write("b.lst", "an earlier model");
  // In the header, in the nodes' batch, and in the records after it.
  for (int64_t limit : {int64_t{100}, int64_t{20000}, static_cast<int64_t>(written.size()) - 1}) {
    RunOptions o;
    o.tweak = [limit](Host& h) { h.model_write_limit = limit; };
    Outcome r = run_zemb({deck}, o);
    EXPECT_EQ(r.status, 1) << limit;
    EXPECT_NE(r.out.find("\a\a   Cannot write output file\n\n!!!!"), std::string::npos) << r.out;
    EXPECT_EQ(read_file(model), "an earlier model") << limit;
  }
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

namespace zemb::test {
namespace {

const char kNamedDeck[] = "NAMES\n    0    0    1    0  0 0\n0 0 0 0 0 0 0 0 0 0 0 0 0 0\n\n\n";

// A model whose own name is as long as the file system allows still gets written: the
// temporary file beside it has a short name of its own.
class LongModelName : public testing::TestWithParam<size_t> {};

TEST_P(LongModelName, IsWritten) {
  const size_t length = GetParam();
  TempDir dir;
  const std::string stem(length - 4, 'm');
  std::string deck = dir.write(stem + ".dat", kNamedDeck);
  Outcome r = run_zemb({deck});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(file_exists(dir.file(stem + ".lst")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator{}),
            2);
}

INSTANTIATE_TEST_SUITE_P(UpToTheLimit, LongModelName, testing::Values(240, 249, 252, 255));

}  // namespace
}  // namespace zemb::test

namespace zemb::test {
namespace {

#ifndef _WIN32
// Symbolic links: POSIX only.
const char kLinkedDeck[] = "LINKS\n    0    0    1    0  0 0\n0 0 0 0 0 0 0 0 0 0 0 0 0 0\n\n\n";

// The model's name is a symbolic link (or a chain of them) whose last target does not exist
// yet: the target is created, as opening the name for writing would, and the links stay.
struct DanglingLink {
  const char* what;
  std::vector<std::pair<std::string, std::string>> links;  // name, what it holds
  std::string made;  // the file that gets the model, relative to the test's directory
};

void PrintTo(const DanglingLink& c, std::ostream* os) {
  *os << c.what;
}

class DanglingLinks : public testing::TestWithParam<DanglingLink> {};

TEST_P(DanglingLinks, TargetIsCreatedAndLinksKept) {
  const DanglingLink& c = GetParam();
  TempDir dir;
  std::filesystem::create_directories(dir.file("out"));
  std::string deck = dir.write("m.dat", kLinkedDeck);
  for (const auto& [name, text] : c.links) {
    std::string held = text.front() == '@' ? dir.file(text.substr(1)) : text;  // @: absolute
    std::filesystem::create_symlink(held, dir.file(name));
  }
  Outcome r = run_zemb({deck});
  EXPECT_EQ(r.status, 0) << c.what << "\n" << r.out;
  for (const auto& [name, text] : c.links)
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(name))) << c.what << ": " << name;
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.file(c.made))))
      << c.what;
  EXPECT_EQ(read_file(dir.file(c.made)).substr(0, 4), std::string("\x40\x00\x14\x00", 4)) << c.what;
  // Nothing else was made: no temporary file beside the target.
  size_t files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
    files += e.is_regular_file() && !e.is_symlink();
  EXPECT_EQ(files, 2u) << c.what;  // the deck and the model
}

INSTANTIATE_TEST_SUITE_P(
    Table, DanglingLinks,
    testing::Values(DanglingLink{"relative", {{"m.lst", "out/made.lst"}}, "out/made.lst"},
                    DanglingLink{"absolute", {{"m.lst", "@out/made.lst"}}, "out/made.lst"},
                    DanglingLink{
                        "chain", {{"m.lst", "next"}, {"next", "out/made.lst"}}, "out/made.lst"},
                    DanglingLink{"relative to the link's own directory",
                                 {{"m.lst", "out/hop"}, {"out/hop", "../made.lst"}},
                                 "made.lst"}));

TEST(ModelFile, DanglingLinkIntoAMissingDirectoryCannotBeOpened) {
  TempDir dir;
  std::string deck = dir.write("m.dat", kLinkedDeck);
  std::filesystem::create_symlink("nowhere/made.lst", dir.file("m.lst"));
  Outcome r = run_zemb({deck});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\a\a   Cannot open output file\n"), std::string::npos) << r.out;
  EXPECT_EQ(std::filesystem::read_symlink(dir.file("m.lst")), "nowhere/made.lst");
  EXPECT_FALSE(file_exists(dir.file("nowhere")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator{}),
            2);
}

#endif  // _WIN32

}  // namespace
}  // namespace zemb::test
