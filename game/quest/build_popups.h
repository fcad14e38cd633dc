#pragma once
// The two windows of the build mode that the results screens provide: the mini
// statistics popup and the financial report. The results screens install theirs;
// until then the mini statistics show nothing and the report only lets its event go.

#include <functional>
#include <memory>
#include <string>

class CBuild;

class IMiniStats {
 public:
  virtual ~IMiniStats() = default;
  virtual bool IsShown() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void BringToFront() {}
  virtual void SetValues(const std::string& location, int dailyMoney, int dailyMax, int orderPrice) = 0;
};

using TMiniStatsFactory = std::function<std::unique_ptr<IMiniStats>(CBuild* build)>;
// Opens the report of the named statistics ("<build>_stats_daily") over the build; the
// build's pending event is the report's until it closes.
using TReportOpener = std::function<void(CBuild* build, const std::string& statistics)>;

// Null restores the least forms.
void SetMiniStatsFactory(TMiniStatsFactory factory);
void SetReportOpener(TReportOpener opener);
std::unique_ptr<IMiniStats> MakeMiniStats(CBuild* build);
void OpenReport(CBuild* build, const std::string& statistics);
