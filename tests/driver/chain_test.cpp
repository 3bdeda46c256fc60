// Chaining to the next program of the suite: the built program, run as a child process with
// fake tarvox.exe and tarvo.exe first on its PATH.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/harness.h"

namespace zemb::test {
namespace {

const char kDeck[] = "CHAIN\n    0    0    1    0  0 0\n0 0 0 0 0 0 0 0 0 0 0 0 0 0\n\n\n";

// A fake program that writes its arguments, one a line, and ends with status 7.
void fake_program(const TempDir& dir, const std::string& name) {
  std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " +
                       dir.file(name + ".args") + "\nexit 7\n";
  std::string path = dir.write("bin/" + name, script);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Runs the built program in dir with bin/ first on PATH; returns its exit status.
int run_child(const TempDir& dir, const std::string& args, const char* tevd) {
  std::string env = std::string("PATH=") + dir.file("bin") + ":/usr/bin:/bin ";
  env += tevd ? std::string("TEVD='") + tevd + "' " : std::string();
  std::string cmd = "cd " + dir.path().string() + " && env -u TEVD " + env + ZEMB_BINARY + " " +
                    args + " > out.txt 2>&1 < /dev/null";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Chain, StartsTarvoxWithBaseNameAndEnvironment) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("bin"));
  dir.write("model.dat", kDeck);
  fake_program(dir, "tarvox.exe");
  fake_program(dir, "tarvo.exe");
  // TEVD is handed on whole, however long.
  const std::string tevd = "C:\\TEVRA\\" + std::string(150, 'x');
  EXPECT_EQ(run_child(dir, "/c model.dat", tevd.c_str()), 7);
  EXPECT_EQ(read_file(dir.file("tarvox.exe.args")), "model\n/C\n/D" + tevd + "\n");
  EXPECT_FALSE(file_exists(dir.file("tarvo.exe.args")));
  // The model file was complete before the next program started.
  EXPECT_TRUE(file_exists(dir.file("model.lst")));
  std::string out = read_file(dir.file("out.txt"));
  EXPECT_NE(out.find("** Output file name   = model.lst\n** Total elapsed time ="),
            std::string::npos)
      << out;
}

TEST(Chain, WithoutTevdTheFourthArgumentIsEmpty) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("bin"));
  dir.write("m.x.dat", kDeck);
  fake_program(dir, "tarvox.exe");
  EXPECT_EQ(run_child(dir, "-C m.x.dat", nullptr), 7);
  EXPECT_EQ(read_file(dir.file("tarvox.exe.args")), "m\n/C\n\n");
}

TEST(Chain, FallsBackToTarvoThenEndsNormally) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("bin"));
  dir.write("model.dat", kDeck);
  fake_program(dir, "tarvo.exe");
  EXPECT_EQ(run_child(dir, "/c model.dat", nullptr), 7);
  EXPECT_EQ(read_file(dir.file("tarvo.exe.args")), "model\n/C\n");

  // Neither program can be started: the elapsed time is printed twice and the run ends with 0.
  std::filesystem::remove(dir.file("bin/tarvo.exe"));
  EXPECT_EQ(run_child(dir, "/c model.dat", nullptr), 0);
  std::string out = read_file(dir.file("out.txt"));
  size_t first = out.find("** Total elapsed time");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find("** Total elapsed time", first + 1), std::string::npos) << out;
}

}  // namespace
}  // namespace zemb::test

namespace zemb::test {
namespace {

// A console piped into a program that has stopped reading: the translation still completes.
TEST(Console, ClosedPipeDoesNotEndTheRun) {
  TempDir dir;
  std::string deck = "PIPE\n200000,0,1\n";
  for (int n = 1; n <= 200000; ++n) deck += std::to_string(n) + " 0 0 0 0 0 0 1 2 3 0 0 0 0\n";
  deck += "0\n\n\n";
  dir.write("big.dat", deck);
  std::string cmd = "cd " + dir.path().string() + " && (" + ZEMB_BINARY +
                    " big.dat; echo $? > status.txt) | true";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(read_file(dir.file("status.txt")), "0\n");
  EXPECT_TRUE(file_exists(dir.file("big.lst")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator{}),
            3);  // the deck, the model and the status: no temporary file
}

}  // namespace
}  // namespace zemb::test
