#include "base/threads.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

namespace {
std::atomic<int> g_loadThreads{-1};  // -1 until the environment has been read
}

void SetLoadThreads(int threads) { g_loadThreads.store(std::max(threads, 0)); }

int LoadThreads() {
  int n = g_loadThreads.load();
  if (n < 0) {
    const char* env = std::getenv("SWFVIEW_THREADS");
    n = env != nullptr ? std::max(std::atoi(env), 0) : 0;
    g_loadThreads.store(n);
  }
  if (n == 0) n = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return n;
}
