#pragma once
// What the build mode of a restaurant opens from these dialogs: the financial report for
// its pending "ShowResult" event after a cooking day, and the statistics panel it keeps
// as a child window. The build installs them into its registration points.

#include <string>

class CMiniStats;
class CReportWindow;

// The report "<build>_stats_daily" in a new fader ("effects/window.xml" over
// "effects/fade.xml") under the name "popup", 40 lower than the map's, shown.
CReportWindow* OpenBuildReport(const std::string& buildName);
// The panel of the location, captioned "stats" and filled from the progress record,
// hidden; the build adds it as a child and brings it to the front.
CMiniStats* MakeBuildMiniStats(const std::string& location);
