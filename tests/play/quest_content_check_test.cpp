// Every quest and build location under assets/quests, loaded in the started engine and
// checked as a player meets it: each exit arrow and each thing that takes a click (in a
// build room also what its idle hints visit) lies inside its view and, in a scene, above
// the quest panel's strip; each arrow is on and leads to a view from which the player
// can walk back; and each item a script puts in the hand has a way home: its task card
// (where a right click sends it), or the spot its value "home" names, which takes it on
// a click. Each view's background fills its view exactly, and a scene fills the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "game/quest/build.h"
#include "game/quest/quest.h"
#include "game/world/arrow.h"
#include "game/world/build_view.h"
#include "game/world/container.h"
#include "game/world/view.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

struct TLocationFile {
  std::string name;  // the location's name, as the quest window takes it
  bool build = false;
  std::string text;  // the file as written
};

std::vector<TLocationFile> LocationFiles() {
  std::vector<TLocationFile> files;
  const std::filesystem::path root = testing_support::SourceDir() / "assets" / "quests";
  for (const auto& folder : std::filesystem::directory_iterator(root)) {
    const std::string folderName = folder.path().filename().string();
    const bool build = folderName.rfind("build_", 0) == 0;
    if (!build && folderName.rfind("quest_", 0) != 0) continue;
    const std::string name = folderName.substr(folderName.find('_') + 1);
    const std::filesystem::path file = folder.path() / (name + ".xml");
    if (std::filesystem::exists(file)) files.push_back({name, build, testing_support::ReadFile(file)});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return files;
}

bool Inside(const TRect& inner, const TRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Describe(const TRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

// Where a view's clicks may land: a scene stops at the quest panel's strip and at the
// screen's edge; a close-up keeps to its own frame.
TRect ClickableRect(const CView& view) {
  const TRect& own = view.GetRect();
  const int width = own.right - own.left, height = own.bottom - own.top;
  if (view.GetViewType() != "base") return TRect(0, 0, width, height);
  return TRect(0, 0, std::min(width, kScreenWidth), std::min(height, kQuestPanelTop));
}

// What a view's picture must fill: its own frame, which for a scene is the whole screen
// (a scene keeping a smaller frame, as an aquarium does, leaves black bands beside it).
TRect ShownRect(const CView& view) {
  const TRect& own = view.GetRect();
  return TRect(0, 0, own.right - own.left, own.bottom - own.top);
}

bool HasHook(const CEntity& entity, const std::string& hook) {
  return entity.GetScriptText().find("function " + hook) != std::string::npos;
}

// What answers a click in the view: entities with a Pick hook that can be picked, items
// a task card waits for, and entities that take a held item; a container's children
// with them. The aquarium's clicks steer its magnet instead.
void CollectClickable(const std::vector<CBaseEntity*>& list, const std::string& file,
                      std::vector<CEntity*>* clickable) {
  for (CBaseEntity* base : list) {
    auto* entity = CastByTag<CEntity>(base);
    if (!entity || CastByTag<CArrow>(entity)) continue;
    if (auto* container = CastByTag<CContainer>(entity)) CollectClickable(container->Children(), file, clickable);
    if (!entity->GetModel()) continue;
    const bool onACard = file.find("<ITEM entity=\"" + entity->GetId() + "\"") != std::string::npos;
    if ((entity->IsPickable() && (HasHook(*entity, "Pick") || onACard)) || HasHook(*entity, "Apply"))
      clickable->push_back(entity);
  }
}

void CollectAll(const std::vector<CBaseEntity*>& list, std::vector<CEntity*>* all) {
  for (CBaseEntity* base : list) {
    auto* entity = CastByTag<CEntity>(base);
    if (!entity) continue;
    all->push_back(entity);
    if (auto* container = CastByTag<CContainer>(entity)) CollectAll(container->Children(), all);
  }
}

class QuestContentCheck : public GameStart {
 protected:
  void SetUp() override {
    Start(1920, 1080);  // windowed 1024×768
    for (TWindow* window : TopLevelWindows()) CloseWindow(window);
    StartGameProgress(*GetSettingsStore());  // a build room reads the player's progress
  }
  void TearDown() override {
    EndGameProgress();
    GameStart::TearDown();
  }

  // The views the player reaches from this one through switched-on arrows.
  static std::set<std::string> Reachable(CQuest& quest, const std::string& from) {
    std::set<std::string> seen{from};
    std::deque<std::string> next{from};
    while (!next.empty()) {
      CView* view = quest.GetView(next.front());
      next.pop_front();
      if (!view) continue;
      for (CEntity* arrow : view->Arrows()) {
        const std::string dest = arrow->GetValue("dest");
        if (arrow->IsPickable() && seen.insert(dest).second) next.push_back(dest);
      }
    }
    return seen;
  }

  void CheckLocation(CQuest& quest, const TLocationFile& file) {
    for (CView* view : quest.Views()) {
      SCOPED_TRACE(file.name + ", view '" + view->GetName() + "'");
      const TRect allowed = ClickableRect(*view);
      const TBatchImage* back = view->GetBackground();
      ASSERT_NE(back, nullptr) << "the view has no background";
      const TRect backRect(back->x, back->y, back->x + back->width, back->y + back->height);
      const TRect shown = ShownRect(*view);
      if (view->GetViewType() == "base")
        EXPECT_TRUE(Inside(TRect(0, 0, kScreenWidth, kScreenHeight), shown))
            << "a scene of " << Describe(shown) << " leaves black bands on the screen";
      EXPECT_TRUE(Inside(shown, backRect) && Inside(backRect, shown))
          << "its background '" << back->name << "' " << Describe(backRect) << " does not fill its view "
          << Describe(shown);
      for (CEntity* entry : view->Arrows()) {
        auto* arrow = CastByTag<CArrow>(entry);
        ASSERT_NE(arrow, nullptr);
        const std::string id = arrow->GetId(), dest = arrow->GetValue("dest");
        EXPECT_FALSE(arrow->Areas().empty()) << "arrow '" << id << "' has no area";
        for (const TRect& area : arrow->Areas())
          EXPECT_TRUE(Inside(area, allowed))
              << "arrow '" << id << "' area " << Describe(area) << " leaves " << Describe(allowed);
        EXPECT_TRUE(arrow->IsPickable()) << "arrow '" << id << "' never takes a click";
        ASSERT_NE(quest.GetView(dest), nullptr) << "arrow '" << id << "' leads to no view '" << dest << "'";
        EXPECT_TRUE(Reachable(quest, dest).count(view->GetName()))
            << "arrow '" << id << "' leads to '" << dest << "', which has no way back";
      }

      if (view->GetType() == "AQUA") continue;
      std::vector<CEntity*> clickable;
      CollectClickable(view->Entities(), file.text, &clickable);
      // A build room's idle hints visit these, and a click on one answers the hint.
      if (auto* room = CastByTag<CBuildView>(view))
        for (CEntity* needy : room->BeautyList())
          if (needy && needy->GetModel()) clickable.push_back(needy);
      for (CEntity* entity : clickable) {
        const TPoint at = entity->GetPosition();
        const TRect spot(at.x, at.y, at.x + entity->GetModel()->width, at.y + entity->GetModel()->height);
        EXPECT_TRUE(Inside(spot, allowed))
            << "'" << entity->GetId() << "' at " << Describe(spot) << " leaves " << Describe(allowed);
      }
    }

    // Items a script catches into the hand (a close-up where parts are put together turns
    // a held part on a right click instead).
    std::vector<CEntity*> all;
    for (CView* view : quest.Views())
      if (view->GetType() != "CONSTRUCT") CollectAll(view->Entities(), &all);
    for (CEntity* entity : all) {
      const std::string id = entity->GetId();
      if (entity->GetScriptText().find("CatchObj(myId)") == std::string::npos) continue;
      SCOPED_TRACE(file.name + ", item '" + id + "'");
      if (file.text.find("<ITEM entity=\"" + id + "\"") != std::string::npos) continue;  // its task card
      const std::string home = entity->GetValue("home");
      ASSERT_FALSE(home.empty()) << "no card and no home spot: nothing takes it from the hand";
      auto* spot = CastByTag<CEntity>(quest.FindEntity(home));
      ASSERT_NE(spot, nullptr) << "its home '" << home << "' is no entity";
      EXPECT_TRUE(HasHook(*spot, "Apply")) << "its home '" << home << "' takes nothing";
      EXPECT_NE(entity->GetScriptText().find("'" + home + "'"), std::string::npos)
          << "its Put hook does nothing on its home '" << home << "'";
    }
  }
};

TEST_F(QuestContentCheck, EveryViewCanBeLeftAndEveryClickLandsAboveThePanel) {
  const std::vector<TLocationFile> files = LocationFiles();
  ASSERT_FALSE(files.empty());
  for (const TLocationFile& file : files) {
    SCOPED_TRACE(std::string(file.build ? "build " : "quest ") + file.name);
    CQuest* location = file.build ? new CBuild : new CQuest;
    if (auto* build = CastByTag<CBuild>(location)) {
      build->LoadBuild(file.name);
    } else {
      location->LoadQuest(file.name);
    }
    ASSERT_FALSE(location->Views().empty());
    CheckLocation(*location, file);
    delete location;
  }
}

}  // namespace
