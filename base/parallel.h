#pragma once
// Runs independent pieces of work on several threads.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// Calls work(i) for every i in [0, count), spread over up to `threads`
// threads (the calling thread included). Each i runs exactly once; the
// order in which they run is not fixed, so work(i) must touch only what
// belongs to i.
template <typename Work>
void ParallelFor(std::size_t count, int threads, Work work) {
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), count);
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) work(i);
  };
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < n; ++t) pool.emplace_back(worker);
  if (count > 0) worker();
  for (std::thread& t : pool) t.join();
}
