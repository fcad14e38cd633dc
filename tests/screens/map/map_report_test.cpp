// The map script's ShowResult: the financial report over the map, its result told to
// the script when it closes, and the money it pays.

#include <gtest/gtest.h>

#include "game/screens/results/report_window.h"
#include "tests/screens/map/world_map_fixture.h"
#include "ui/window_fader.h"

namespace map_test {
namespace {

TEST_F(WorldMapTest, ShowResultOpensTheReportAndPaysWhenThePlayerClosesIt) {
  for (const char* file : {"effects/reporter.xml", "reporter/stats_container.xml"})
    Assets().Write(std::string("assets/") + file, testing_support::ReadFile(testing_support::SourceDir() / "assets" / file));
  WriteMap(R"lua(<SCRIPT>function OnDoModal(a, b) SetStr("closed", a) end</SCRIPT>)lua");
  Build();
  OpenMapWindow();
  progress_->mStates["joe"] = 1;
  progress_->mBuildInfo["joe"].deposit = 75;
  progress_->mMoney = 5.0f;

  RunMapScript(map_, R"(ShowResult("joe"))");
  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  ASSERT_NE(fader, nullptr);
  auto* report = CastByTag<CReportWindow>(fader->FindWindow("popup"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetPopupId(), "joe");
  EXPECT_EQ(report->GetTotal(), 75);
  EXPECT_EQ(map_->Events().GetPending().type, "ShowResult");

  for (int i = 0; i < 20; ++i) GetWindowManager()->Update(0.05f);  // the report comes in
  report->OnMouseDown(TPoint(0, 0));
  for (int i = 0; i < 200 && GetTopFader(); ++i) GetWindowManager()->Update(0.05f);
  EXPECT_EQ(GetTopFader(), nullptr);
  GetWindowManager()->Update(0.05f);  // closed windows go at the next update
  EXPECT_EQ(settings_.GetUserString("closed", ""), "joe");
  EXPECT_EQ(progress_->mMoney, 80.0f);
  EXPECT_EQ(progress_->GetDeposit("joe"), 0);
}

}  // namespace
}  // namespace map_test
