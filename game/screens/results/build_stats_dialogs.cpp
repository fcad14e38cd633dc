/*
 * Hands the build two callbacks: one makes its statistics panel, the other opens the financial
 * report and ties its settling to the build's pending event. The panel is reached through an
 * adapter that checks a safe pointer before it forwards a call. The report holds the build by a
 * safe pointer too, because it can settle after the build is gone.
 */
#include "game/screens/results/build_stats_dialogs.h"

#include "game/quest/build.h"
#include "game/screens/results/mini_stats.h"
#include "game/screens/results/report_window.h"
#include "ui/window_fader.h"

namespace {

// The build holds its panel through this; the panel itself is a window of the build's
// tree, deleted here when the build lets go of it first.
class CBuildMiniStats : public IMiniStats {
 public:
  explicit CBuildMiniStats(CBuild* build) : panel_(new CMiniStats) {
    panel_->SetCaptions("stats");
    window_ = panel_;
    build->AddChild(panel_);
  }
  ~CBuildMiniStats() override {
    // Empty once the window tree has deleted the panel, which must not be deleted a second time.
    TWindow* window = window_.Get();
    if (!window) return;
    // Unlinked before the delete, so that the parent keeps no pointer to a dead child.
    if (TWindow* parent = window->GetParent()) parent->RemoveChild(window);
    delete window;
  }

  bool IsShown() const override { return Live() && panel_->IsShown(); }
  void Show() override {
    if (Live()) panel_->Show();
  }
  void Hide() override {
    if (Live()) panel_->Hide();
  }
  void BringToFront() override {
    if (Live()) panel_->BringToFront();
  }
  void SetValues(const std::string& location, int dailyMoney, int dailyMax, int orderPrice) override {
    if (Live()) panel_->SetValues(location, dailyMoney, dailyMax, orderPrice);
  }

 private:
  bool Live() const { return window_.IsSet(); }

  // Valid only while window_ is set, hence the Live() check before each use.
  CMiniStats* panel_;
  TSafePointer<TWindow*> window_;
};

}  // namespace

CReportWindow* OpenBuildReport(const std::string& statistics) {
  auto* fader = new TWindowFader("effects/window.xml", "effects/fade.xml");
  auto* report = new CReportWindow(statistics);
  report->Show(fader, "popup");
  const TRect rect = report->GetRect();
  // Show has moved the report up by 50, so 40 back down leaves it 10 above its placed position.
  report->SetRect(TRect(rect.left, rect.top + 40, rect.right, rect.bottom + 40));
  report->UpdateRect();
  fader->Show();
  return report;
}

std::unique_ptr<IMiniStats> MakeBuildMiniStats(CBuild* build) {
  if (!build) return nullptr;
  return std::make_unique<CBuildMiniStats>(build);
}

void InstallBuildStatsDialogs() {
  SetMiniStatsFactory(MakeBuildMiniStats);
  SetReportOpener([](CBuild* build, const std::string& statistics) {
    CReportWindow* report = OpenBuildReport(statistics);
    report->SetOnSettled([owner = TSafePointer<TWindow*>(build)] {
      auto* self = CastByTag<CBuild>(owner.Get());
      // Another event may be pending by now; only the one that opened the report is cleared.
      if (self && self->Events().GetPending().type == "ShowResult") self->Events().ClearPending();
    });
  });
}
