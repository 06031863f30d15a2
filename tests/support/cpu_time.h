#pragma once
// The processor time the calling thread has used, in seconds. Tests that
// hold work to a bound measure this rather than the wall clock, so that a
// machine busy with other tests (two cores running eight at once) does not
// fail them: the bound is on the work done, not on the share of the
// machine the test got.
#include <time.h>

inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
