#pragma once
// The benchmarks' command line: Google Benchmark's flags with the
// benchmarks' defaults before them (5 repetitions, randomly interleaved,
// `minTime` seconds at least each), so that the caller's flags override
// them, and one option of the benchmark's own taken out.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

// Initializes Google Benchmark with the defaults and the arguments; returns
// the value of `option` (such as "--movie="; the last one given), or
// `value` when there is none.
inline std::string InitializeBenchmarks(int argc, char** argv, const char* minTime,
                                        const char* option, std::string value) {
  // Kept for the whole run: the library may hold on to its arguments.
  static std::vector<std::string> defaults;
  defaults = {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
              std::string("--benchmark_min_time=") + minTime};
  static std::vector<char*> args;
  args = {argv[0]};
  for (std::string& d : defaults) args.push_back(d.data());
  const size_t length = std::strlen(option);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], option, length) == 0) {
      value = argv[i] + length;
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  return value;
}
