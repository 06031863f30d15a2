#include "tests/app/child_process.h"

#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args, int outFd,
                     const std::function<void()>& whileRunning) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::FILE* err = std::tmpfile();
  ChildResult result;
  if (err == nullptr) return result;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(outFd, STDOUT_FILENO);
    dup2(fileno(err), STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid > 0) {
    if (whileRunning) whileRunning();
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
      result.exited = WIFEXITED(status);
      result.code = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
      result.peakKiB = usage.ru_maxrss;
    }
  }
  std::rewind(err);
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, err)) > 0;) result.err.append(chunk, n);
  std::fclose(err);
  return result;
}
