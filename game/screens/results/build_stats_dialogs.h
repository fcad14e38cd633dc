#pragma once
// What the build mode of a restaurant opens from these dialogs: the financial report for
// its pending "ShowResult" event after a cooking day, and the statistics panel it keeps
// as a child window. Installed into the build's registration points at start-up.

#include <memory>
#include <string>

#include "game/quest/build_popups.h"

class CBuild;
class CReportWindow;

// The report of the statistics ("<build>_stats_daily") in a new fader
// ("effects/window.xml" over "effects/fade.xml") under the name "popup", 40 lower than
// the map's, shown.
CReportWindow* OpenBuildReport(const std::string& statistics);
// The build's statistics panel: a CMiniStats captioned "stats", hidden, added to the
// build as a child window (the build fills it and brings it to the front).
std::unique_ptr<IMiniStats> MakeBuildMiniStats(CBuild* build);

// Puts both into the build's registration points.
void InstallBuildStatsDialogs();
