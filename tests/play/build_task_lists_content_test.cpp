// The task lists of the demo's build rooms, read as a player meets them: group after group
// in the order the list starts them, everything on sale by the time a group runs is
// bought, and every task that counts purchases must then be finished. A task waiting for
// an object that only a later group offers can never be finished by a player.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/engine_frame.h"
#include "engine/settings/game_progress.h"
#include "engine/strings/flag_text.h"
#include "game/quest/build.h"
#include "game/quest/panel/action_task.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/panel/hint_button2.h"
#include "game/quest/panel/panel_task.h"
#include "game/quest/panel/trash_task.h"
#include "game/quest/tasks/task_manager.h"
#include "game/world/buy_entity.h"
#include "platform/render/gpu_device.h"
#include "tests/play/build_room_reads.h"
#include "tests/play/build_room_start.h"
#include "tests/play/text_fit.h"
#include "tests/support/test_support.h"
#include "ui/window_manager.h"

namespace {

class BuildTaskLists : public BuildRoomStart, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { OpenBuildRoom(GetParam()); }

  std::vector<CBuyEntity*> Buyables() const {
    std::vector<CBuyEntity*> found;
    for (CBaseEntity* entity : build_->GetCurrentView()->Entities())
      if (auto* buy = CastByTag<CBuyEntity>(entity)) found.push_back(buy);
    return found;
  }
  static bool Placed(CBuyEntity* buy) { return FlagFromText(buy->GetValue("placed"), false); }
  static bool Offered(CBuyEntity* buy) { return FlagFromText(buy->GetValue("glow_effect"), false); }
  // CheckTasks' answer read as the strip reads it: a task in stages is finished once all
  // its stages are.
  bool Finished(CTaskManager::CTask& task) {
    const std::string answer = build_->RunGlobal("CheckTasks", task.GetId(), "");
    if (auto* major = CastByTag<CTaskManager::CMajorTask>(&task))
      return std::atoi(answer.c_str()) == major->GetStages();
    return answer == "true";
  }
  // Whether CheckTasks' answer for the task moves when every object of the room is bought.
  bool CountsPurchases(CTaskManager::CTask& task) {
    const std::string none = build_->RunGlobal("CheckTasks", task.GetId(), "");
    std::vector<CBuyEntity*> flipped;
    for (CBuyEntity* buy : Buyables())
      if (!Placed(buy)) {
        buy->SetValue("placed", "true");
        flipped.push_back(buy);
      }
    const std::string all = build_->RunGlobal("CheckTasks", task.GetId(), "");
    for (CBuyEntity* buy : flipped) buy->SetValue("placed", "false");
    return none != all;
  }
};

TEST_P(BuildTaskLists, EveryTaskCanBeFinishedWithWhatIsOfferedByTheTimeItsGroupRuns) {
  CTaskManager* tasks = build_room::TasksOf(build_);
  ASSERT_NE(tasks, nullptr);
  // The groups in the order they run: the list's own, then the cash groups as released.
  std::vector<CTaskManager::CTaskGroup*> order;
  for (const auto& group : tasks->Groups()) order.push_back(group.get());
  for (const auto& group : tasks->CashGroups()) order.push_back(group.get());
  ASSERT_FALSE(order.empty());
  // Which tasks count purchases, asked before anything is bought.
  std::vector<CTaskManager::CTask*> countsPurchases;
  for (CTaskManager::CTaskGroup* group : order)
    for (const auto& task : group->Tasks())
      if (CountsPurchases(*task)) countsPurchases.push_back(task.get());
  int checked = 0;
  for (CTaskManager::CTaskGroup* group : order) {
    SCOPED_TRACE("group " + group->GetId());
    if (!group->IsActivated()) tasks->ActivateGroup(group->GetId(), true, std::string());
    std::vector<CTaskManager::CTask*> buying;
    for (const auto& task : group->Tasks())
      if (std::find(countsPurchases.begin(), countsPurchases.end(), task.get()) != countsPurchases.end())
        buying.push_back(task.get());
    std::string offered;
    for (CBuyEntity* buy : Buyables())
      if (Offered(buy) && !Placed(buy)) {
        offered += " " + buy->GetId();
        buy->SetValue("placed", "true");  // bought
      }
    for (CTaskManager::CTask* task : buying) {
      ++checked;
      EXPECT_TRUE(Finished(*task)) << "\"" << task->GetId()
                                   << "\" waits for an object not yet offered; bought:" << offered
                                   << "; CheckTasks says " << build_->RunGlobal("CheckTasks", task->GetId(), "");
    }
  }
  EXPECT_GT(checked, 0) << "the room's list has tasks that count purchases";
}

// Every task of the room shows a picture on the strip beside its words, as the rubbish's
// bins and the stain do: a task drawn with its words alone reads as a strip left unfinished.
TEST_P(BuildTaskLists, EveryTaskShowsAPictureOnTheStrip) {
  CTaskManager* tasks = build_room::TasksOf(build_);
  ASSERT_NE(tasks, nullptr);
  CBuildContent* strip = tasks->GetTaskListPanel();
  ASSERT_NE(strip, nullptr);
  std::vector<CTaskManager::CTaskGroup*> groups;
  for (const auto& group : tasks->Groups()) groups.push_back(group.get());
  for (const auto& group : tasks->CashGroups()) groups.push_back(group.get());
  for (CTaskManager::CTaskGroup* group : groups)
    for (const auto& task : group->Tasks()) {
      strip->LoadTasks(task->GetElement());  // as the strip loads the task it shows
      const auto shown = std::count_if(strip->Tasks().begin(), strip->Tasks().end(), [](const auto& card) {
        return card && card->GetSize().x > 0.0f && card->GetSize().y > 0.0f;
      });
      EXPECT_GT(shown, 0) << "\"" << task->GetId() << "\" (\"" << Localize(task->GetLabel())
                          << "\") shows its words alone on the strip";
    }
}

// The run of one colour in a picture through a point, across and down, where the picture
// is drawn: the box of the panel's tray a card stands on.
text_fit::TBox ColourRunThrough(const CHandle* model, TVec2 point) {
  TImage image;
  text_fit::TBox drawn;
  if (!text_fit::PictureOf(model, &image, &drawn)) return {};
  const float sx = (drawn.right - drawn.left) / image.width, sy = (drawn.bottom - drawn.top) / image.height;
  const int px = static_cast<int>((point.x - drawn.left) / sx), py = static_cast<int>((point.y - drawn.top) / sy);
  if (px < 0 || py < 0 || px >= image.width || py >= image.height) return {};
  auto at = [&image](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
  const uint8_t* fill = at(px, py);
  auto same = [fill](const uint8_t* pixel) {
    for (int c = 0; c < 4; ++c)
      if (std::abs(pixel[c] - fill[c]) > 24) return false;
    return true;
  };
  int left = px, right = px, top = py, bottom = py;
  while (left > 0 && same(at(left - 1, py))) --left;
  while (right + 1 < image.width && same(at(right + 1, py))) ++right;
  while (top > 0 && same(at(px, top - 1))) --top;
  while (bottom + 1 < image.height && same(at(px, bottom + 1))) ++bottom;
  return {drawn.left + left * sx, drawn.top + top * sy, drawn.left + (right + 1) * sx, drawn.top + (bottom + 1) * sy};
}

// The least room between a picture on the strip and the edge of the tray it stands on: a
// bin's handle or a picture's edge over the tray's line reads as spilling out of it.
constexpr float kTrayMargin = 3.0f;

// Every picture a task shows on the strip (each bin in each of its three looks, each
// action card's picture), every pixel that shows at all, stays inside the tray it stands on.
TEST_P(BuildTaskLists, EveryPictureOnTheStripStaysInsideItsTray) {
  CTaskManager* tasks = build_room::TasksOf(build_);
  ASSERT_NE(tasks, nullptr);
  CBuildContent* strip = tasks->GetTaskListPanel();
  ASSERT_NE(strip, nullptr);
  IPanel* panel = build_->GetPanel();
  ASSERT_NE(panel, nullptr);
  const CHandle* back = panel->GetAnimator().GetModel("back");
  std::vector<CTaskManager::CTask*> all;
  for (const auto& group : tasks->Groups())
    for (const auto& task : group->Tasks()) all.push_back(task.get());
  for (const auto& group : tasks->CashGroups())
    for (const auto& task : group->Tasks()) all.push_back(task.get());
  int pictures = 0;
  for (CTaskManager::CTask* task : all) {
    strip->LoadTasks(task->GetElement());
    for (const auto& card : strip->Tasks()) {
      if (!card) continue;
      card->Show();
      for (int step = 0; step < 30; ++step) card->Update(1.0f / 30);  // shown to its end
      std::vector<std::pair<std::string, const CHandle*>> shown;
      if (auto* trash = CastByTag<CTrashTask>(card.get())) {
        for (int icon = 0; icon < CTrashTask::kIconCount; ++icon)
          for (const char* look : {"1", "2", "3"})
            shown.emplace_back("bin " + std::to_string(icon) + " look " + look,
                               trash->IconAnimator(icon).GetModel(look));
      } else if (CastByTag<CActionTask>(card.get())) {
        shown.emplace_back("picture", card->GetAnimator().GetModel("pic"));
      }
      for (const auto& [name, model] : shown) {
        const text_fit::TBox ink = text_fit::InkOf(model, 0);
        if (ink.Empty()) continue;
        const text_fit::TBox tray =
            ColourRunThrough(back, TVec2((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2));
        ++pictures;
        EXPECT_TRUE(tray.Inset(kTrayMargin, kTrayMargin).Contains(ink))
            << "\"" << task->GetId() << "\" " << name << " drawn at " << ink.Describe() << " leaves the tray "
            << tray.Describe() << " or comes within " << kTrayMargin << " pixels of its edge";
      }
    }
  }
  EXPECT_GT(pictures, 0);
}

// The build panel's buttons (Hint and the switch) stand on the backing painted for them,
// with the tray's margin: a button over the backing's edge reads as sliding off it.
TEST_P(BuildTaskLists, TheBuildPanelsButtonsStandInsideTheirBacking) {
  IPanel* panel = build_->GetPanel();
  ASSERT_NE(panel, nullptr);
  const CHandle* back = panel->GetAnimator().GetModel("back");
  int buttons = 0;
  for (const auto& button : panel->Buttons()) {
    auto* animated = dynamic_cast<CButton<IPanel>*>(button.get());
    CAnimator* animator = animated ? &animated->GetAnimator() : nullptr;
    if (auto* hint = dynamic_cast<CHintButton2*>(button.get())) animator = &hint->GetAnimator();
    ASSERT_NE(animator, nullptr) << button->GetName();
    for (int step = 0; step < 60; ++step) animator->Update(0.1f);  // its opening played to its end
    const text_fit::TBox ink = text_fit::InkOf(animator->GetModel("button"), 0);
    ASSERT_FALSE(ink.Empty()) << button->GetName();
    const text_fit::TBox backing =
        ColourRunThrough(back, TVec2((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2));
    ++buttons;
    EXPECT_TRUE(backing.Inset(kTrayMargin, kTrayMargin).Contains(ink))
        << "the button " << button->GetName() << " drawn at " << ink.Describe() << " leaves its backing "
        << backing.Describe() << " or comes within " << kTrayMargin << " pixels of its edge";
  }
  EXPECT_EQ(buttons, 2);
}

// An action card's picture shows on the tray as its own shape: where the picture is
// transparent the tray shows through unchanged, so no lighter or darker rectangle marks the
// picture's bounds. Read on the drawn frame, along the picture's outermost rows and
// columns, against the tray 3 px further out.
TEST_P(BuildTaskLists, NoActionCardShowsARectangleRoundItsPicture) {
  for (TWindow* window : TopLevelWindows())
    if (window != build_) CloseWindow(window);
  CTaskManager* tasks = build_room::TasksOf(build_);
  ASSERT_NE(tasks, nullptr);
  CBuildContent* strip = tasks->GetTaskListPanel();
  IPanel* panel = build_->GetPanel();
  ASSERT_TRUE(strip && panel);
  std::vector<CTaskManager::CTask*> all;
  for (const auto& group : tasks->Groups())
    for (const auto& task : group->Tasks()) all.push_back(task.get());
  for (const auto& group : tasks->CashGroups())
    for (const auto& task : group->Tasks()) all.push_back(task.get());
  int cards = 0;
  for (CTaskManager::CTask* task : all) {
    strip->LoadTasks(task->GetElement());
    for (const auto& card : strip->Tasks()) {
      if (!CastByTag<CActionTask>(card.get())) continue;
      card->Show();
      for (int step = 0; step < 30; ++step) card->Update(1.0f / 30);
      RunEngineFrame();
      int width = 0, height = 0;
      GpuBackBufferSize(&width, &height);
      std::vector<uint32_t> frame(static_cast<size_t>(width) * height);
      GpuReadPixels(0, 0, width, height, frame.data());
      TImage picture;
      text_fit::TBox drawn;
      ASSERT_TRUE(text_fit::PictureOf(card->GetAnimator().GetModel("pic"), &picture, &drawn));
      ++cards;
      const int left = static_cast<int>(drawn.left) + panel->GetRect().left;
      const int top = static_cast<int>(drawn.top) + panel->GetRect().top;
      auto drawnAt = [&](int x, int y) { return frame[static_cast<size_t>(y) * width + x]; };
      auto differs = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
          if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 4) return true;
        return false;
      };
      int marked = 0;
      // Each pixel of the picture's edge (x, y) and the step out of the picture from it.
      auto check = [&](int x, int y, int dx, int dy) {
        if (picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + 3] != 0) return;
        if (differs(drawnAt(left + x, top + y), drawnAt(left + x + 3 * dx, top + y + 3 * dy))) ++marked;
      };
      for (int x = 0; x < picture.width; ++x) check(x, 0, 0, -1), check(x, picture.height - 1, 0, 1);
      for (int y = 0; y < picture.height; ++y) check(0, y, -1, 0), check(picture.width - 1, y, 1, 0);
      EXPECT_EQ(marked, 0) << "\"" << task->GetId() << "\"'s picture at " << drawn.Describe()
                           << " (panel pixels) shows its bounds on the tray at " << marked << " pixels";
    }
  }
  EXPECT_GT(cards, 0);
}

std::string ReadAsset(const std::string& path) {
  std::ifstream in(testing_support::SourceDir() / "assets" / path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every tool the shop sells is either one the room's spots take (a spot's check names it)
// or, held over nothing the room takes it for, says what it is for in a message (the
// build room shows no character's bubble): a tool bought and then good for nothing here
// reads as money thrown away.
TEST_P(BuildTaskLists, EveryToolOnSaleIsTakenByTheRoomOrSaysWhatItIsFor) {
  const std::string tools = ReadAsset("tools/tools.xml");
  const std::string room = ReadAsset(std::string("quests/build_") + GetParam() + "/" + GetParam() + ".xml");
  const std::regex kind(R"re(<TOOL>([\s\S]*?)</TOOL>)re"), id(R"re(<ENTITY id="([a-z_]+)")re");
  int kinds = 0;
  for (auto it = std::sregex_iterator(tools.begin(), tools.end(), kind); it != std::sregex_iterator(); ++it) {
    const std::string text = (*it)[1];
    std::smatch tool;
    ASSERT_TRUE(std::regex_search(text, tool, id));
    ++kinds;
    if (room.find("tool == '" + tool[1].str() + "'") != std::string::npos) continue;
    const std::regex speaks(R"re(function Put\([\s\S]*ModalTextMessage\()re");
    EXPECT_TRUE(std::regex_search(text, speaks))
        << "the " << tool[1] << " on sale has no use in the room and says nothing of what it is for";
  }
  EXPECT_GT(kinds, 0);
}

// The shop is the same in every room: a tool no room's spot takes is money thrown away
// wherever it is bought.
TEST(BuildRoomTools, EveryToolOnSaleIsTakenBySomeRoom) {
  const std::string tools = ReadAsset("tools/tools.xml");
  std::string rooms;
  for (const char* room : {"joe", "western"})
    rooms += ReadAsset(std::string("quests/build_") + room + "/" + room + ".xml");
  const std::regex id(R"re(<ENTITY id="([a-z_]+)")re");
  int kinds = 0;
  for (auto it = std::sregex_iterator(tools.begin(), tools.end(), id); it != std::sregex_iterator(); ++it, ++kinds)
    EXPECT_NE(rooms.find("tool == '" + (*it)[1].str() + "'"), std::string::npos)
        << "the " << (*it)[1] << " is on sale and no room has anything it cleans";
  EXPECT_GT(kinds, 0);
}

INSTANTIATE_TEST_SUITE_P(Rooms, BuildTaskLists, testing::Values("joe", "western"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
