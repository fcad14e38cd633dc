// The world map screen: its file by game mode, the stage filter, the build steps, the
// journeys it allows, its saved events, the statistics card and the developer key.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/settings/developer_profile.h"
#include "engine/xml/refused_content.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "game/screens/map/map_element.h"
#include "tests/screens/map/world_map_fixture.h"
#include "ui/window_fader.h"

namespace map_test {
namespace {

constexpr int32_t kKeyF9 = 120;

TEST_F(WorldMapTest, ReadsTheMapFileOfThePlayersGameMode) {
  WriteMap(R"(<ANIM id="plain" tex="deco"/>)", R"(<ANIM id="timed" tex="deco"/>)");
  struct Case {
    const char* mode;
    const char* anim;
  };
  for (const Case& c : {Case{"timed", "timed"}, Case{"relax", "plain"}, Case{"", "plain"}}) {
    settings_.SetString(settings_.GetCurrentUser() + "_game_mode", c.mode, "default");
    Build();
    ASSERT_EQ(map_->Elements().size(), 1u) << c.mode;
    EXPECT_EQ(CastByTag<CMapAnim>(map_->Elements()[0])->GetId(), c.anim) << c.mode;
  }
}

TEST_F(WorldMapTest, HidesElementsAboveTheStageAndBuildsOneStepPerRestaurant) {
  WriteMap(Marker("LOCATION", "joe", "joe", "active=\"true\" stage=\"0\"") +
           Marker("LOCATION", "western", "joe", "active=\"true\" stage=\"2\"") +
           Marker("QUEST", "uncle", "uncle", "active=\"true\" stage=\"1.7\""));
  int steps = 0;
  Build("brooklin", 1, &steps);
  EXPECT_EQ(steps, 2);  // the content, then joe
  EXPECT_NE(Find("joe"), nullptr);
  EXPECT_NE(Find("uncle"), nullptr);  // 1.7 is stage 1
  EXPECT_EQ(Find("western"), nullptr);

  settings_.SetUserInt("brooklin_stage", 0);
  Build("brooklin", 5, &steps);
  EXPECT_EQ(map_->GetStage(), 0);  // the saved stage wins over the default
  EXPECT_EQ(Find("uncle"), nullptr);
}

TEST_F(WorldMapTest, AMapWithoutRestaurantsBuildsInTwoSteps) {
  WriteMap(R"(<ANIM id="a" tex="deco"/>)");
  auto* map = new CGameMap;
  map_ = map;
  map->SetMap("brooklin", 0);
  EXPECT_EQ(map->LoadMapFile(), 1);
  EXPECT_TRUE(map->LoadStage());
  EXPECT_FALSE(map->LoadStage());
}

// Mends: a map file of thousands of animations loaded whole and drew at a fraction of a
// frame a second (51,120 at 0.37). Past the bound the file is refused whole, and the
// player is told.
TEST_F(WorldMapTest, AMapOfMoreAnimationsThanTheBoundIsRefusedAndTold) {
  ResetRefusedContent();
  auto animations = [](size_t count) {
    std::string body;
    for (size_t i = 0; i < count; ++i) body += "<ANIM id=\"a" + std::to_string(i) + "\" tex=\"deco\"/>";
    return body;
  };
  WriteMap(animations(kMaxMapAnimations) + Marker("LOCATION", "joe", "joe"));
  Build();
  EXPECT_EQ(map_->Elements().size(), kMaxMapAnimations + 1);
  EXPECT_EQ(TakeUntoldRefusedContent(), "");

  WriteMap(animations(kMaxMapAnimations + 1) + Marker("LOCATION", "joe", "joe"));
  int steps = 0;
  Build("brooklin", 0, &steps);
  EXPECT_TRUE(map_->Elements().empty());
  EXPECT_EQ(steps, 1);  // the content alone
  EXPECT_EQ(TakeUntoldRefusedContent(), map_->GetMapFilePath());
}

TEST_F(WorldMapTest, AllowsJourneysByCityAndCompletedRestaurants) {
  WriteMap(Marker("LOCATION", "joe", "joe"));
  Build();
  struct Case {
    const char* target;
    bool visitedMaldives;
    bool allowed;
  };
  // "western" is not on this map: it is not completed, so paris stays closed even
  // though joe (a restaurant without days) counts as completed.
  for (const Case& c : {Case{"brooklin", true, false}, Case{"maldives", false, false}, Case{"maldives", true, true},
                        Case{"paris", true, false}, Case{"moon", true, false}}) {
    settings_.SetUserString("maldives_map_visted", c.visitedMaldives ? "true" : "");
    EXPECT_EQ(map_->CanTravelTo(c.target), c.allowed) << c.target;
  }
}

TEST_F(WorldMapTest, OpenersSurviveASaveAndFireOnceAfterTheRebuild) {
  WriteMap("<SCRIPT>function OnDoModal(r) SetStr(\"closed\", r) end</SCRIPT>" + Marker("LOCATION", "joe", "joe"));
  Build();
  RunMapScript(map_, R"(ModalTextMessage("hello", "open") News("head", "text", "", "close"))");
  ASSERT_EQ(map_->Events().Openers().size(), 1u);
  map_->SaveState();
  Build();
  ASSERT_EQ(map_->Events().Openers().size(), 1u);
  ASSERT_EQ(map_->Events().Closers().size(), 1u);
  EXPECT_EQ(map_->Events().Closers()[0].parameters.size(), 3u);  // the empty picture is kept
  OpenMapWindow();
  map_->Activate();
  EXPECT_TRUE(map_->Events().Openers().empty());
  EXPECT_EQ(map_->Events().GetPending().type, "ModalText");
  ASSERT_NE(GetTopFader(), nullptr);

  // Saved while the message is open, it comes back as the last opener.
  map_->SaveState();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(settings_.GetUserBinary("brooklin_events", bytes));
  TXmlNode saved;
  ASSERT_TRUE(TXmlNode::SetFileContent(saved, bytes.size(), bytes.data()));
  TXmlNode* manager = FirstChild(saved);
  ASSERT_NE(manager, nullptr);
  MapEventQueue reloaded(nullptr);
  reloaded.Load(*manager);
  ASSERT_EQ(reloaded.Openers().size(), 1u);
  EXPECT_EQ(reloaded.Openers()[0].type, "ModalText");
  EXPECT_EQ(reloaded.Openers()[0].Param(0), "hello");
  EXPECT_EQ(reloaded.Closers().size(), 1u);
}

TEST_F(WorldMapTest, F9AddsMoneyOnlyForTheDeveloperProfileOfTheSetting) {
  WriteMap("");
  Build();
  progress_->mMoney = 100.0f;
  map_->OnKey(kKeyF9);
  EXPECT_EQ(progress_->mMoney, 100.0f);  // no profile is named by default
  settings_.SetString(kDeveloperProfileKey, "someone_else", "default");
  map_->OnKey(kKeyF9);
  EXPECT_EQ(progress_->mMoney, 100.0f);
  settings_.SetString(kDeveloperProfileKey, settings_.GetCurrentUser(), "default");
  EXPECT_TRUE(map_->OnKey(kKeyF9));
  EXPECT_EQ(progress_->mMoney, 1100.0f);
}

TEST_F(WorldMapTest, TheStatisticsCardStandsCentredAboveThePoint) {
  WriteMap("");
  Build();
  map_->ShowLocationStats("joe", "brooklin", 400, 300);
  TWindow* card = map_->FindChild("stats");
  ASSERT_NE(card, nullptr);
  const TRect& rect = card->GetRect();
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  EXPECT_EQ(rect.left, 400 - width / 2);
  EXPECT_EQ(rect.top, 300 - height);
  map_->ShowLocationStats("joe", "brooklin", 10, 10);  // the same place: the card stays
  EXPECT_EQ(map_->FindChild("stats")->GetRect().left, rect.left);
  map_->OnMouseMove(TPoint(5, 5));  // moving the mouse closes it
  EXPECT_EQ(map_->FindChild("stats"), nullptr);
}

TEST_F(WorldMapTest, ActivatingWithARestaurantOwnedOnlyFiresTheOpeners) {
  WriteMap("<SCRIPT>function OnFirstVisit(s) SetStr(\"first\", \"yes\") end</SCRIPT>" +
           Marker("LOCATION", "joe", "joe", "active=\"false\""));
  Build();
  map_->Activate();  // nothing owned: first visit
  EXPECT_EQ(settings_.GetUserString("first", ""), "yes");
  EXPECT_EQ(settings_.GetUserString("brooklin_map_visted", ""), "true");
  settings_.SetUserString("first", "");
  map_->SetValue("joe", "state", "active");
  RunMapScript(map_, R"(SetStr("opened", "no") ModalTextMessage("x", "open"))");
  map_->Activate();
  EXPECT_EQ(settings_.GetUserString("first", ""), "");
  EXPECT_TRUE(map_->Events().Openers().empty());
}

// Mends: a save that failed was seen only in the log, and the player went on to lose
// everything since the last good save. The map tells it in a message, once for each kind
// of failure, and closing the message answers no script.
TEST_F(WorldMapTest, AFailedSaveIsToldOnceInAMessage) {
  WriteMap("<SCRIPT>function OnDoModal(r) SetStr(\"closed\", r) end</SCRIPT>");
  ASSERT_TRUE(settings_.AddUser("ann"));
  settings_.SetCurrentUser("ann");
  settings_.LoadSection("ann");
  std::filesystem::create_directories(settings_.SectionFileName("ann"));  // every save of ann fails
  Build();
  OpenMapWindow();
  testing_support::LogCapture log;
  for (int save = 0; save < 3; ++save) {
    SCOPED_TRACE(save);
    map_->SaveState();
    GetWindowManager()->Update(0.05f);
    auto* fader = CastByTag<TWindowFader>(GetTopFader());
    if (save > 0) {
      EXPECT_EQ(fader, nullptr);
      continue;
    }
    ASSERT_NE(fader, nullptr);
    auto* message = CastByTag<CModalTextMessage>(fader->FindWindow("popup"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->GetPopupId().empty());
    for (int i = 0; i < 20; ++i) GetWindowManager()->Update(0.05f);  // the message comes in
    message->OnButton("ok");
    for (int i = 0; i < 200 && GetTopFader(); ++i) GetWindowManager()->Update(0.05f);
    ASSERT_EQ(GetTopFader(), nullptr);
  }
  EXPECT_TRUE(log.Contains("save_failed_not_a_file"));
  EXPECT_EQ(settings_.GetUserString("closed", "none"), "none");
}

}  // namespace
}  // namespace map_test
