// The built program as a child process, for what only a process shows: its standard
// descriptors, signals and resource limits.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zemb::test {

struct ChildOutcome {
  int wait_status = 0;  // as waitpid gives it
  std::string out;      // standard output
  std::string err;      // standard error
  bool timed_out = false;
  bool exited() const;
  int status() const;  // the exit status; -1 when ended by a signal
  int signal() const;  // the ending signal; 0 when it exited
};

// Starts the built program with args in dir, standard input from /dev/null, standard output and
// error captured. prepare runs in the child just before the program starts (closing
// descriptors, setting limits); it must not throw.
class Child {
 public:
  Child(const std::string& dir, const std::vector<std::string>& args,
        const std::function<void()>& prepare = {});
  // Runs body in a copy of this process instead (same streams); its result is the exit status.
  explicit Child(const std::function<int()>& body);
  ~Child();  // kills the child when it is still running
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  void kill(int signal) const;
  // Reads the output to its end and waits for the child; kills it when it takes longer than
  // the time given.
  ChildOutcome finish(std::chrono::milliseconds limit = std::chrono::seconds(60));

 private:
  void start(const std::function<int()>& body);
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
};

// Runs the program to its end.
ChildOutcome run_child(const std::string& dir, const std::vector<std::string>& args,
                       const std::function<void()>& prepare = {});

// Makes a FIFO of that name and, on a thread, writes the parts into it once a reader has
// opened it, with a pause between parts; then closes it. A reader that goes away early ends
// the writing.
class FifoFeed {
 public:
  FifoFeed(const std::string& name, std::vector<std::string> parts,
           std::chrono::milliseconds pause = std::chrono::milliseconds(50));
  ~FifoFeed();  // waits for the writing to end
  FifoFeed(const FifoFeed&) = delete;
  FifoFeed& operator=(const FifoFeed&) = delete;

 private:
  std::thread thread_;
};

// The names in dir, sorted.
std::vector<std::string> names_in(const std::string& dir);

}  // namespace zemb::test
