// The loading thread policy: the environment's number until one is set, at
// least one thread, and 0 meaning one per core.

#include "base/threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// Run as well with SWFVIEW_THREADS set (see CMakeLists.txt).
TEST(LoadThreads, StartWithTheEnvironmentsNumberOrOnePerCore) {
  const char* env = std::getenv("SWFVIEW_THREADS");
  const int named = env != nullptr ? std::max(std::atoi(env), 0) : 0;
  EXPECT_EQ(LoadThreads(), named > 0 ? named : Cores());
}

TEST(LoadThreads, ZeroAndNegativeNumbersMeanOnePerCore) {
  SetLoadThreads(3);
  EXPECT_EQ(LoadThreads(), 3);
  SetLoadThreads(0);
  EXPECT_EQ(LoadThreads(), Cores());
  SetLoadThreads(-4);
  EXPECT_EQ(LoadThreads(), Cores());
  SetLoadThreads(1);
  EXPECT_EQ(LoadThreads(), 1);
  SetLoadThreads(0);
}

}  // namespace
