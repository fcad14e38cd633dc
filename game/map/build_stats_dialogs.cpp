/*
 * Opens the daily report inside a fader and fills a statistics panel from the progress record.
 */
#include "game/map/build_stats_dialogs.h"

#include "engine/settings/game_progress.h"
#include "game/map/mini_stats.h"
#include "game/map/report_window.h"
#include "ui/window_fader.h"

CReportWindow* OpenBuildReport(const std::string& buildName) {
  auto* fader = new TWindowFader("effects/window.xml", "effects/fade.xml");
  auto* report = new CReportWindow(buildName + "_stats_daily");
  report->Show(fader, "popup");
  const TRect rect = report->GetRect();
  // Top and bottom move by the same 40, so the height stays: 100 to 500 becomes 140 to 540.
  report->SetRect(TRect(rect.left, rect.top + 40, rect.right, rect.bottom + 40));
  report->UpdateRect();
  fader->Show();
  return report;
}

CMiniStats* MakeBuildMiniStats(const std::string& location) {
  auto* panel = new CMiniStats;
  panel->SetCaptions("stats");
  TGameProgress* progress = GetGameProgress();
  // Without a progress record the panel still gets values, all zero.
  panel->SetValues(location, progress ? progress->GetDailyMoney(location) : 0,
                   progress ? progress->GetDailyMax(location) : 0, progress ? progress->GetOrderPrice(location) : 0);
  return panel;
}
