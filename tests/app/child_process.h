#pragma once
// Runs the built swfview in a child process, as a shell would: standard
// output to a given descriptor, standard error caught, and the child's
// exit status and peak memory reported.
#include <functional>
#include <string>
#include <vector>

struct ChildResult {
  bool exited = false;  // false: killed by a signal
  int code = -1;        // exit code, or the signal's number
  std::string err;      // what it wrote to standard error
  long peakKiB = 0;     // its peak resident memory
};

// The peak counts the pages the child shares with this process until it
// runs the program, so it measures the program only while this process is
// much smaller than the program's peak.
//
// `outFd` becomes the child's standard output (the caller keeps its copy);
// `whileRunning`, if any, runs in this process once the child has started.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args, int outFd,
                     const std::function<void()>& whileRunning = nullptr);
