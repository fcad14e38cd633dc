// Every quest and build location under assets/quests, loaded in the started engine and
// checked as a player meets it: each exit arrow and each thing that takes a click (in a
// build room also what its idle hints visit) lies inside its view and, in a scene, above
// the quest panel's strip; each arrow is on and leads to a view from which the player
// can walk back; and each item a script puts in the hand has a way home: its task card
// (where a right click sends it), or the spot its value "home" names, which takes it on
// a click. Each view's background fills its view exactly, and a scene fills the screen.
// Each close-up, framed as the player sees it, lies with its frame above the panel, and
// an aquarium's fish swim in open water, clear of the sand and the items on it. A quest
// scene shows no button of its own: its buttons are the panel's.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "game/quest/build.h"
#include "game/quest/quest.h"
#include "game/world/arrow.h"
#include "game/world/build_view.h"
#include "game/world/container.h"
#include "game/world/drawable_entity.h"
#include "game/world/rotable_entity.h"
#include "game/world/view.h"
#include "game/world/view_back.h"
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

// Every picture of a view, a container's children with them.
void CollectPictures(const std::vector<CBaseEntity*>& list, std::vector<CDrawableEntity*>* pictures) {
  for (CBaseEntity* base : list) {
    auto* picture = dynamic_cast<CDrawableEntity*>(base);
    if (!picture) continue;
    pictures->push_back(picture);
    if (auto* container = CastByTag<CContainer>(picture)) CollectPictures(container->Children(), pictures);
  }
}

TRect Moved(const TRect& r, int32_t dx, int32_t dy) {
  return TRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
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
    // A quest's buttons are its panel's hint and menu; a button entity (the route help's
    // signpost) belongs to a build room's scene.
    if (!file.build)
      for (CEntity* entity : all)
        EXPECT_NE(entity->GetKind(), "BUTTON") << file.name << ": '" << entity->GetId() << "' is a button in a scene";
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

  // Each close-up as its frame shows it: the frame's border, its captions, the view and
  // every picture the view holds stay above the panel's strip, the pictures inside the
  // frame's opening and, where the close-up can be skipped, clear of the skip plate.
  void CheckCloseUps(CQuest& quest) {
    ASSERT_NE(quest.GetPanel(), nullptr);
    const int32_t panelTop = quest.GetPanel()->GetRect().top;
    CViewBack* frame = quest.GetViewBack();
    for (CView* view : quest.Views()) {
      if (view->GetViewType() == "base") continue;
      SCOPED_TRACE("close-up '" + view->GetName() + "'");
      frame->SetCaptions(view);
      CAnimator& look = frame->GetFrameAnimator();
      auto* border = CastByTag<CSpriteAnimModel>(look.GetModel("back"));
      ASSERT_NE(border, nullptr);
      const TVec2 centre = look.GetHandleVector("pos.h");
      const int32_t halfWidth = border->GetWidth() / 2, halfHeight = border->GetHeight() / 2;
      const TRect drawnFrame(static_cast<int32_t>(centre.x) - halfWidth, static_cast<int32_t>(centre.y) - halfHeight,
                             static_cast<int32_t>(centre.x) + halfWidth, static_cast<int32_t>(centre.y) + halfHeight);
      EXPECT_LE(drawnFrame.bottom, panelTop) << "the frame " << Describe(drawnFrame) << " runs under the panel";
      const TRect opening = view->GetRect();
      EXPECT_LE(opening.bottom, panelTop) << "the view " << Describe(opening) << " runs under the panel";
      EXPECT_TRUE(Inside(opening, drawnFrame)) << "the view " << Describe(opening) << " leaves its frame";
      if (frame->AreCaptionsShown())
        for (const char* name : {"text_LBC", "text_RBC"}) {
          // A caption model may be a picture instead (the chair's frame covers its cross so).
          auto* caption = CastByTag<CText>(look.GetModel(name));
          if (!caption) continue;
          const int32_t bottom =
              static_cast<int32_t>(look.GetHandleVector(std::string(name) + ".pos").y) + caption->Style().boxHeight / 2;
          EXPECT_LE(bottom, panelTop) << "caption '" << name << "' ends at " << bottom << ", under the panel";
        }
      // The skip button's plate lies over the view's top edge: nothing shown may hide under it.
      TRect plate;
      if (frame->IsSkipEnabled()) {
        auto* tab = CastByTag<CSpriteAnimModel>(look.GetModel("skip_ramka"));
        ASSERT_NE(tab, nullptr);
        const TVec2 at = look.GetHandleVector("skip_ramka.pos");
        plate =
            TRect(static_cast<int32_t>(at.x) - tab->GetWidth() / 2, static_cast<int32_t>(at.y) - tab->GetHeight() / 2,
                  static_cast<int32_t>(at.x) + tab->GetWidth() / 2, static_cast<int32_t>(at.y) + tab->GetHeight() / 2);
      }
      std::vector<CDrawableEntity*> pictures;
      CollectPictures(view->Entities(), &pictures);
      for (CDrawableEntity* picture : pictures) {
        const TBatchImage* model = picture->GetModel();
        // The tank hangs its magnet on the thread at run time, wherever the thread holds it.
        if (!model || !picture->IsDrawn() || picture->GetId() == "aqua_magnet") continue;
        TRect local(model->x, model->y, model->x + model->width, model->y + model->height);
        if (CastByTag<CRotableEntity>(picture)) {
          // A part lying turned by a quarter shows its picture on end: either way round fits.
          const int32_t half = std::max(model->width, model->height) / 2;
          const TPoint centre = picture->ModelCentre();
          local = TRect(centre.x - half, centre.y - half, centre.x + half, centre.y + half);
        }
        const TRect drawn = Moved(local, opening.left, opening.top);
        EXPECT_TRUE(Inside(drawn, opening) && drawn.bottom <= panelTop)
            << "'" << picture->GetId() << "' drawn at " << Describe(drawn) << " leaves the view " << Describe(opening)
            << " or runs under the panel (top " << panelTop << ")";
        EXPECT_FALSE(Overlap(drawn, plate)) << "'" << picture->GetId() << "' drawn at " << Describe(drawn)
                                            << " hides under the skip plate " << Describe(plate);
      }
    }
  }

  // An aquarium's fish wander the rectangle of its layer "_free": open water, clear of
  // the sand and of every item lying in the tank (the magnet fishes those up).
  void CheckTanks(CQuest& quest) {
    for (CView* view : quest.Views()) {
      if (view->GetType() != "AQUA") continue;
      SCOPED_TRACE("tank '" + view->GetName() + "'");
      const TBatchImage* free = view->GetLayer("_free");
      ASSERT_NE(free, nullptr);
      const TRect swim(free->x, free->y, free->x + free->width, free->y + free->height);
      bool inWater = false;
      std::vector<CDrawableEntity*> pictures;
      CollectPictures(view->Entities(), &pictures);
      for (CDrawableEntity* picture : pictures) {
        const TBatchImage* model = picture->GetModel();
        const std::string id = picture->GetId();
        if (!model) continue;
        const TRect at(model->x, model->y, model->x + model->width, model->y + model->height);
        if (id.rfind("water", 0) == 0) inWater = inWater || Inside(swim, at);
        // Items lie in the tank as plain entities; fish, crab and the magnet move, and an
        // unseen outline (the water's, answering clicks) is nothing in the fish's way.
        const bool lying = picture->GetKind() == "ENTITY" && id != "aqua_magnet" && picture->IsDrawn();
        if (id == "sand" || lying)
          EXPECT_FALSE(Overlap(swim, at))
              << "fish swim " << Describe(swim) << " through '" << id << "' at " << Describe(at);
      }
      EXPECT_TRUE(inWater) << "the fish's water " << Describe(swim) << " is not inside a water picture";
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

namespace {

TEST_F(QuestContentCheck, EveryCloseUpLiesAboveThePanelAndItsFishInOpenWater) {
  for (const TLocationFile& file : LocationFiles()) {
    SCOPED_TRACE(std::string(file.build ? "build " : "quest ") + file.name);
    CQuest* location = file.build ? new CBuild : new CQuest;
    if (auto* build = CastByTag<CBuild>(location)) {
      build->LoadBuild(file.name);
    } else {
      location->LoadQuest(file.name);
    }
    CheckCloseUps(*location);
    CheckTanks(*location);
    delete location;
  }
}

}  // namespace
