// What the console shows around any run: the banner the program name chooses, the options that
// answer alone, and the colours.
#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/test_name.h"

namespace zemb::test {
namespace {

struct BannerCase {
  const char* argv0;
  const char* banner;  // nullptr: no banner at all
};

void PrintTo(const BannerCase& c, std::ostream* os) {
  *os << c.argv0;
}

class Banner : public testing::TestWithParam<BannerCase> {};

TEST_P(Banner, ChosenByTheProgramName) {
  const BannerCase& c = GetParam();
  RunOptions o;
  o.argv0 = c.argv0;
  o.console_lines = {""};
  Outcome r = run_zemb({}, o);
  if (c.banner) {
    EXPECT_EQ(r.out.find("\n\nZEMB/ZETHM developers   "), 0u) << c.argv0;
    EXPECT_NE(r.out.find(c.banner), std::string::npos) << c.argv0;
  } else {
    EXPECT_EQ(r.out.find("** Memory Dynamically Allocated = 64000 bytes\n"), 0u) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ProgramNames, Banner,
    testing::Values(BannerCase{"zemb", "ZEMB (Make"}, BannerCase{"./zemb", "ZEMB (Make"},
                    BannerCase{"ZEMB.EXE", "ZEMB (Make"},
                    BannerCase{"/usr/bin/zethm", "ZETHM (Make"},
                    BannerCase{"ZETHM.EXE", "ZETHM (Make"}, BannerCase{"translator", nullptr},
                    BannerCase{"C:\\TEVRA\\ZEMB\\RUN.EXE", "ZEMB (Make"}),
    [](const testing::TestParamInfo<BannerCase>& info) { return test_name(info.param.argv0); });

TEST(Options, HelpAndVersionAlone) {
  Outcome help = run_zemb({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("TEVD"), std::string::npos);
  Outcome version = run_zemb({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("zemb ", 0), 0u);
}

TEST(Console, ColoursOnlyWhenAsked) {
  RunOptions plain;
  plain.console_lines = {""};
  EXPECT_EQ(run_zemb({}, plain).out.find('\x1b'), std::string::npos);

  RunOptions coloured = plain;
  coloured.tweak = [](Host& h) { h.use_color = true; };
  std::string out = run_zemb({}, coloured).out;
  // Yellow on green for the banner, yellow on blue from the memory line, reset at the end.
  EXPECT_EQ(out.find("\x1b[93;42m\n\n"), 0u) << out;
  EXPECT_NE(out.find("\x1b[93;44m** Memory Dynamically Allocated"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[0m\nStop - Program terminated.\n"), std::string::npos) << out;
}

// The console's buffer takes texts of any size: each reaches the host whole and in order, and a
// write is as large as the buffer allows.
TEST(Console, TextsOfEverySizeReachTheHostInOrder) {
  for (const bool tty : {false, true}) {
    Host host;
    host.out_is_tty = tty;
    std::string shown;
    size_t writes = 0;
    host.write_out = [&](std::string_view text) {
      shown += text;
      ++writes;
    };
    std::string expected;
    {
      Console con(host);
      const std::string large(200'000, 'L');
      const std::string long_line(3000, 'P');
      char progress[2 * Console::kShortText] = "   1234567890 \r";
      for (int k = 0; k < 10'000; ++k) {
        con.put_short(progress, 15);
        expected.append(progress, 15);
        if (k % 1000 == 0) {
          con.put(large);
          expected += large;
          con.printf("%s|%d\n", long_line.c_str(), k);
          expected += long_line + "|" + std::to_string(k) + "\n";
        }
      }
      con.put("end\n");
      expected += "end\n";
    }  // the console is flushed as it goes
    EXPECT_EQ(shown, expected) << "tty " << tty;
    if (!tty) {
      EXPECT_LE(writes, expected.size() / (size_t{1} << 16) + 1);
    }
  }
}

}  // namespace
}  // namespace zemb::test
