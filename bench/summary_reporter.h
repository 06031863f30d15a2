#pragma once
// A console reporter that also keeps the best time per iteration of every
// benchmark, for the summary tables (summary_table.h) the benchmarks print
// at the end. The repetitions it reports go to stderr, in colour when that
// is a terminal, so that stdout holds only the tables.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : SummaryReporter(isatty(STDERR_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {
    SetOutputStream(&std::cerr);
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
      const double seconds =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      auto [it, inserted] = seconds_.emplace(run.run_name.function_name, seconds);
      if (!inserted && seconds < it->second) it->second = seconds;
    }
  }
  // The best seconds per iteration of a benchmark; 0 when it did not run.
  double Seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> seconds_;
};
