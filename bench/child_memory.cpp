// Peak resident memory of a command run as a child process, for the whole scripted child: scripts/bench
// runs the unit test that plays every game from a fresh start under it.
//   bench_child_memory WHAT COMMAND [ARGUMENTS...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr double kTargetMb = 150;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s WHAT COMMAND [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  const char* what = argv[1];
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 1;
  }
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    std::_Exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) {
    std::perror("waitpid");
    return 1;
  }
  // A run that failed proves nothing about the memory of one that plays through: said so, in place of the
  // figure, and the benchmarks go on.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::printf("FIGURE peak resident memory over %s: not measured, the run failed (%s %d) (target < %.0f MB)\n", what,
                WIFEXITED(status) ? "exit status" : "signal", WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status),
                kTargetMb);
    return 0;
  }
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  double mb = double(u.ru_maxrss) / 1024;
  std::printf("FIGURE peak resident memory over %s: %.1f MB (target < %.0f MB: %s)\n", what, mb, kTargetMb,
              mb < kTargetMb ? "met" : "NOT MET");
  return 0;
}
