// The registration points of the build's mini statistics and report, and their least
// forms.
#include "game/quest/build_popups.h"

#include "game/quest/build.h"
#include "platform/runtime/log.h"

namespace {

TMiniStatsFactory& StatsFactory() {
  static TMiniStatsFactory factory;
  return factory;
}

TReportOpener& Opener() {
  static TReportOpener opener;
  return opener;
}

// Shows nothing; only remembers whether it was asked to show.
class CLeastMiniStats : public IMiniStats {
 public:
  bool IsShown() const override { return shown_; }
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }
  void SetValues(const std::string&, int, int, int) override {}

 private:
  bool shown_ = false;
};

}  // namespace

void SetMiniStatsFactory(TMiniStatsFactory factory) { StatsFactory() = std::move(factory); }

void SetReportOpener(TReportOpener opener) { Opener() = std::move(opener); }

std::unique_ptr<IMiniStats> MakeMiniStats(CBuild* build) {
  if (StatsFactory())
    if (auto stats = StatsFactory()(build)) return stats;
  return std::make_unique<CLeastMiniStats>();
}

void OpenReport(CBuild* build, const std::string& statistics) {
  if (Opener()) {
    Opener()(build, statistics);
    return;
  }
  // No report window: the event is let go, so the build does not wait for it.
  LogInfo("Build '%s': report '%s' (no report window)", build->GetName().c_str(), statistics.c_str());
  build->Events().ClearPending();
}
