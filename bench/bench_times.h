#pragma once
// A console reporter that also keeps each benchmark's real time per iteration, under
// the benchmark's name without its arguments' suffixes ("BM_X/10" keeps "BM_X/10",
// "BM_X/min_time:2.000/real_time" keeps "BM_X"), so main can print ratios.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TTimeKeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
      std::string name = run.benchmark_name();
      const size_t option = name.find("/min_time");
      if (option != std::string::npos) name.resize(option);
      const size_t realTime = name.find("/real_time");
      if (realTime != std::string::npos) name.resize(realTime);
      seconds[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }
  }
  // Seconds per iteration of the named run; 0 when it did not run.
  double Seconds(const std::string& name) const {
    const auto it = seconds.find(name);
    return it == seconds.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> seconds;
};
