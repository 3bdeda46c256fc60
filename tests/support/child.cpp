/*
 * Forks a child with its output on two pipes, collects both streams until they end, then reaps it
 * and hands back the text with the raw wait status. Both constructors go through start(), which
 * leaves the pid and the read ends in the object for finish() to use up. finish() resets them, so
 * it is called once per child, and the destructor then has nothing left to do. FifoFeed supplies
 * timed input from a thread of its own.
 */
#include "support/child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace zemb::test {

bool ChildOutcome::exited() const {
  return WIFEXITED(wait_status);
}

int ChildOutcome::status() const {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

int ChildOutcome::signal() const {
  return WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
}

Child::Child(const std::string& dir, const std::vector<std::string>& args,
             const std::function<void()>& prepare) {
  std::vector<std::string> argv{ZEMB_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> list;
  // Taken after argv is complete, since growing the vector could move the strings and leave these
  // pointers dangling.
  for (std::string& a : argv) list.push_back(a.data());
  list.push_back(nullptr);
  start([&] {
    if (::chdir(dir.c_str()) != 0) return 126;
    if (prepare) prepare();
    ::execv(list[0], list.data());
    // Reached when execv fails, as success never returns; status 126 means the directory change
    // failed.
    return 127;
  });
}

Child::Child(const std::function<int()>& body) {
  start(body);
}

void Child::start(const std::function<int()>& body) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) std::abort();
  pid_ = ::fork();
  if (pid_ < 0) std::abort();
  if (pid_ == 0) {
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {null, out[0], out[1], err[0], err[1]}) ::close(fd);
    ::_exit(body());
  }
  ::close(out[1]);
  ::close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

Child::~Child() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    finish();
  }
}

void Child::kill(int signal) const {
  ::kill(pid_, signal);
}

ChildOutcome Child::finish(std::chrono::milliseconds limit) {
  ChildOutcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Both pipes are polled together, so a child that fills one while the other is quiet cannot
  // block.
  pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  std::string* into[2] = {&outcome.out, &outcome.err};
  int open = 2;
  while (open > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 && !outcome.timed_out) {
      outcome.timed_out = true;
      ::kill(pid_, SIGKILL);
    }
    // After the kill the wait has no limit: the loop runs on until both pipes close, keeping
    // output already written.
    int wait_ms = outcome.timed_out ? -1 : static_cast<int>(left.count());
    if (::poll(fds, 2, wait_ms) < 0) break;
    for (int k = 0; k < 2; ++k) {
      // A closed pipe has fd -1, which poll skips. A hang-up also sets revents, and the read then
      // returns 0.
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      char buf[4096];
      ssize_t got = ::read(fds[k].fd, buf, sizeof buf);
      if (got > 0) {
        into[k]->append(buf, static_cast<size_t>(got));
      } else {
        ::close(fds[k].fd);
        fds[k].fd = -1;
        --open;
      }
    }
  }
  out_ = err_ = -1;
  ::waitpid(pid_, &outcome.wait_status, 0);
  pid_ = -1;
  return outcome;
}

ChildOutcome run_child(const std::string& dir, const std::vector<std::string>& args,
                       const std::function<void()>& prepare) {
  return Child(dir, args, prepare).finish();
}

FifoFeed::FifoFeed(const std::string& name, std::vector<std::string> parts,
                   std::chrono::milliseconds pause) {
  ::mkfifo(name.c_str(), 0600);
  // With the signal ignored, write returns -1 instead, which ends the thread below. The setting is
  // process-wide and outlasts this object.
  std::signal(SIGPIPE, SIG_IGN);  // a reader that stops early is not this process's end
  thread_ = std::thread([name, parts = std::move(parts), pause] {
    // Opening for writing without a reader fails at once instead of waiting for ever.
    int fd = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK)) < 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    for (size_t k = 0; k < parts.size(); ++k) {
      if (k > 0) std::this_thread::sleep_for(pause);
      const std::string& part = parts[k];
      // A write may be partial: if 4096 of 10000 bytes go out, the next starts at 4096 with 5904
      // left.
      for (size_t at = 0; at < part.size();) {
        ssize_t got = ::write(fd, part.data() + at, part.size() - at);
        if (got <= 0) {
          ::close(fd);
          return;
        }
        at += static_cast<size_t>(got);
      }
    }
    ::close(fd);
  });
}

FifoFeed::~FifoFeed() {
  thread_.join();
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zemb::test
