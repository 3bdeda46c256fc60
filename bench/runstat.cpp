// Runs one program and reports its wall time, exit status and peak resident memory.
//
//   zemb_runstat REPORT PROGRAM [ARGS...]
//
// Writes "seconds=S status=N maxrss_kb=K" to the file REPORT; the program's own output goes
// where this one's goes. A child's peak resident size as the kernel reports it starts from what
// its parent had resident when it forked, so the measuring process must be small: a Python
// script forking the program would add its own tens of megabytes to the figure.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

double now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zemb_runstat REPORT PROGRAM [ARGS...]\n");
    return 2;
  }
  const double start = now();
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("zemb_runstat: fork");
    return 1;
  }
  if (pid == 0) {
    execv(argv[2], argv + 2);
    std::perror(argv[2]);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) {
    std::perror("zemb_runstat: wait4");
    return 1;
  }
  const double seconds = now() - start;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  FILE* report = std::fopen(argv[1], "w");
  if (!report) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(report, "seconds=%.6f status=%d maxrss_kb=%ld\n", seconds, code, usage.ru_maxrss);
  return std::fclose(report) == 0 ? 0 : 1;
}
