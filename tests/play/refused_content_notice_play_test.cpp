// A content file the game refuses, told to the player in the started engine: the demo
// room's quest file swollen past the element bound of a content file (as a hand-edited
// or damaged file is), opened as the map opens it. The room is refused whole, and the
// map's message dialog says so over it, once a run: the same room opened again tells
// nothing more.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/math/logical_screen.h"
#include "engine/xml/xml_text_checks.h"
#include "game/quest/quest.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "tests/support/game/asset_mirror.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/test_support.h"
#include "ui/window_manager.h"

namespace {

namespace fs = std::filesystem;
using live_dialogs::LiveDialog;

class RefusedContent : public GameStart {
 protected:
  void SetUp() override {
    // The shipped assets, with the uncle's folder a real one holding a swollen quest file.
    const fs::path assets = tree_.path() / "assets";
    testing_support::MirrorShippedAssets(assets, {}, {"quests"});
    const fs::path shipped = testing_support::SourceDir() / "assets" / "quests" / "quest_uncle";
    const fs::path folder = assets / "quests" / "quest_uncle";
    fs::remove(folder);
    fs::create_directory(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
      if (entry.path().filename() != "uncle.xml") testing_support::LinkEntry(entry, folder / entry.path().filename());
    std::string text = testing_support::ReadFile(shipped / "uncle.xml");
    const size_t end = text.rfind("</");
    ASSERT_NE(end, std::string::npos);
    std::string extra;
    for (size_t i = 0; i < kMaxXmlElements; ++i) extra += "<LAYER/>";
    text.insert(end, extra);
    tree_.Write("assets/quests/quest_uncle/uncle.xml", text);
    previous_ = fs::current_path();
    fs::current_path(tree_.path());
    Start(1920, 1080);
    for (TWindow* window : std::vector<TWindow*>(TopLevelWindows())) CloseWindow(window);
  }
  void TearDown() override {
    GameStart::TearDown();
    fs::current_path(previous_);
  }
  // The room opened as the map opens it.
  static CQuest* OpenUncle() {
    auto* quest = new CQuest;
    quest->SetRect(kScreenRect);
    quest->LoadQuest("uncle");
    OpenWindow(quest);
    quest->EnterLocation();
    return quest;
  }

  testing_support::TempDir tree_;
  fs::path previous_;
};

TEST_F(RefusedContent, ARefusedQuestFileIsToldOverTheRoomOnceARun) {
  CQuest* quest = OpenUncle();
  RunFramesUntil([] { return LiveDialog<CModalTextMessage>() && LiveDialog<CModalTextMessage>()->IsStarted(); });
  CModalTextMessage* notice = LiveDialog<CModalTextMessage>();
  ASSERT_NE(notice, nullptr) << "the room was refused and nothing was told";
  EXPECT_EQ(notice->GetAnimationFile(), "effects/modal_text_map.xml");
  auto* text = CastByTag<CText>(notice->GetAnimator().GetModel("text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), Localize("content_refused"));
  EXPECT_NE(Localize("content_refused"), "content_refused");
  EXPECT_EQ(quest->GetCurrentView(), nullptr);  // refused whole: no view of it was built

  // Closed by a click, it stays closed, and the room opened again tells nothing more.
  RunGameTime(1000);
  screen_input::Click(512, 384);
  RunFramesUntil([] { return GetTopFader() == nullptr; });
  CloseWindow(quest);
  OpenUncle();
  RunGameTime(2000);
  EXPECT_EQ(GetTopFader(), nullptr) << DescribeTop();
}

}  // namespace
