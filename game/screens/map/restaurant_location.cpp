// The restaurant marker: purchase, hover, its build mode, its cooking days and tiles.
#include <algorithm>

#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/app/engine_main.h"
#include "engine/assets/batch.h"
#include "engine/math/logical_screen.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/level/game.h"
#include "game/level/game_progress_link.h"
#include "game/quest/build.h"
#include "game/quest/tutorial/tutorial_queue.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/level_chooser.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/level_tile.h"
#include "game/screens/map/map_location.h"
#include "platform/runtime/log.h"
#include "ui/switch/window_switcher.h"
#include "ui/window_manager.h"

namespace {

bool IsOpenWindow(const TWindow* window) { return IsHeldByWindowManager(window); }

// A missing settings store reads the same as a key never set: both give an empty string, so
// callers need no null test of their own.
std::string UserString(const std::string& key) {
  TSettings* settings = GetSettingsStore();
  return settings ? settings->GetUserString(key, "") : std::string();
}

// A path that yields no float handle is skipped silently, so an animation file without an arrow or
// sale mark still works.
void SetFloatHandle(CAnimator& animator, const std::string& path, float value) {
  if (CFloatHandle* handle = AsFloatHandle(animator.GetHandle(path))) handle->SetValue(value);
}

}  // namespace

// The marker's state is 0 for inactive, 1 for open to enter and 2 for on sale. A name without a
// restaurant number is forced to 0 whatever was stored for it.
CLocation::CLocation(TXmlNode& element, CGameMap* map, const std::string& animationFile)
    : CBaseLocation(element, map), element_(std::make_unique<TXmlNode>()) {
  // Open walks the SUBLEVEL days in this copy at every visit, long after the constructor, so the
  // days do not depend on the caller's element staying alive.
  element_->CopyFrom(element);
  LoadModel(animationFile, "");
  TGameProgress* progress = GetGameProgress();
  // Having no progress object also gives -1, so the "active" attribute then decides the state, as
  // for a restaurant never stored.
  const int stored = progress ? progress->GetRestaurantState(name_) : -1;
  if (RestaurantNumber(name_) == 0)
    LogError("Map '%s': \"%s\" is no restaurant of the chain; its marker stays inactive", map_->GetMapName().c_str(),
             name_.c_str());
  if (RestaurantNumber(name_) == 0) {
    state_ = 0;
  } else if (stored == -1) {  // never stored; any other stored state is kept as it is
    state_ = FlagFromText(element.GetAttribute("active"), false) ? 1 : 0;
  } else {
    state_ = stored;
    // A restaurant saved while on sale gets its price and sale mark back through SetValue, the
    // path a live change takes. That writes the same price and state 2 to storage once more, which
    // changes nothing.
    if (state_ == 2) {
      SetValue("price", UserString(name_ + "_price"));
      SetValue("sale", "true");
      animator_->Update(0.0f);
      busy_ = false;
    }
  }
}

CLocation::~CLocation() { DeleteWindows(); }

void CLocation::DeleteBuild() {
  // The panel was obtained from the build, so its raw pointer must not outlive this call.
  levelPanel_ = nullptr;
  // A build the window tree still holds (open, or inside a fader) is the tree's to
  // delete: deleting it here too would free it twice. One already freed is not seen.
  if (TWindow* build = buildWatch_.Get()) {
    if (!build->GetParent() && !IsOpenWindow(build)) delete build;
  }
  buildWatch_ = nullptr;
  build_ = nullptr;
}

// The build goes first because its day tiles were constructed with pointers to the games deleted
// after it.
void CLocation::DeleteWindows() {
  DeleteBuild();
  // The same for the days' screens: one the tree holds is deleted with the tree.
  for (CGame* game : games_)
    if (!IsOpenWindow(game) && !game->GetParent()) delete game;
  games_.clear();
}

void CLocation::LoadModel(const std::string& file, const std::string& startAnimation) {
  CBaseLocation::LoadModel(file, startAnimation);
  static const char* const kMarks[][2] = {{"_arrow", "arrow"}, {"_sale", "sale"}};
  for (const auto& mark : kMarks) {
    TBatchImage* image = map_->GetImage(name_ + mark[0]);
    if (!image) continue;
    if (auto* sprite = CastByTag<CSpriteAnimModel>(animator_->GetModel(mark[1]))) image->ApplyTo(*sprite);
    // The mark is placed by its middle, with the halves cut to whole pixels: x 100 and width 51
    // give 125.
    const TVec2 centre(static_cast<float>(image->x + image->width / 2), static_cast<float>(image->y + image->height / 2));
    const std::string handle = std::string(mark[1]) == "arrow" ? "arrow_pos.h" : "sale.pos";
    if (CVectorHandle* pos = AsVectorHandle(animator_->GetHandle(handle))) pos->SetValue(centre);
  }
}

void CLocation::SkipTutorial() {
  if (build_ && buildWatch_.Get() && build_->GetTutorial()) build_->GetTutorial()->Skip();
}

// build_ is a raw pointer and does not notice when the window tree frees the window; buildWatch_
// does. Code that uses build_ later therefore tests the watch first.
CQuest* CLocation::GetTarget() const { return buildWatch_.Get() ? build_ : nullptr; }

// The base class takes every value first; the three keys here add side effects. The price and the
// sale state are stored, while the arrow changes nothing but the animation.
void CLocation::SetValue(const std::string& key, const std::string& value) {
  CBaseLocation::SetValue(key, value);
  if (key == "arrow") {
    if (FlagFromText(value, false)) {
      SetFloatHandle(*animator_, "arrow.trans", 1.0f);
      animator_->SetAnimation("arrow");
    } else {
      animator_->StopAnimation();
      SetFloatHandle(*animator_, "arrow.trans", 0.0f);
    }
  } else if (key == "price") {
    if (TSettings* settings = GetSettingsStore()) settings->SetUserString(name_ + "_price", value);
  } else if (key == "sale") {
    // Ending a sale gives state 1, not 0, so the marker can be entered from then on.
    state_ = FlagFromText(value, false) ? 2 : 1;
    StoreProgressState(state_);
    SetFloatHandle(*animator_, "sale.trans", FlagFromText(value, false) ? 1.0f : 0.0f);
  }
}

bool CLocation::OnMouseDown(const TPoint& point) {
  if (busy_ || !HitTest(point)) return false;
  if (state_ == 1) {
    map_->EnterLocation(this);
    busy_ = true;
    return true;
  }
  if (state_ != 2) return false;
  if (name_ == "western") {
    // This price is fixed at the first click and marked as set, so money earned later does not
    // raise it. Without a settings store the mark cannot be kept and each click works the price
    // out anew.
    if (UserString("west_price_set").empty()) {
      if (TSettings* settings = GetSettingsStore()) settings->SetUserString("west_price_set", "1");
      TGameProgress* progress = GetGameProgress();
      const int money = progress ? static_cast<int>(progress->mMoney) : 0;
      // Money is cut to whole hundreds before six of them are taken off: 1234 gives 12 - 6, a
      // price of 600. With 950 the result is 300, which the next line raises to 400; no money at
      // all also ends at 400.
      int price = (money / 100 - 6) * 100;
      if (price < 400) price = 400;
      SetValue("price", FormatString("%d", price));
    }
  } else {
    map_->SetPrices();
  }
  // The price is read after both branches, since either may have just changed it.
  map_->ShowBuyDialog(name_, name_ + "_buy", GetValue("price"));
  return true;
}

bool CLocation::OnMouseMove(const TPoint& point) { return HoverFor(point, state_ == 1 || state_ == 2); }

// Screens are kept by level name, so days that share a level share one game, and a reopened
// restaurant gets the same game back. A day without a level has none.
CGame* CLocation::GameForLevel(const std::string& level) {
  if (level.empty()) return nullptr;
  for (CGame* game : games_)
    if (game->GetLevelName() == level) return game;
  auto* game = new CGame;
  // One link serves every game of this restaurant and is made when the first game needs it.
  if (!progressLink_) progressLink_ = std::make_unique<CGameProgressLink>(GetGameProgress());
  game->SetProgress(progressLink_.get());
  game->LoadLevel(level, this);
  games_.push_back(game);
  return game;
}

void CLocation::Open() {
  build_ = new CBuild(this);
  // Set together with build_, so that a window freed elsewhere can be told from a live one.
  buildWatch_ = build_;
  build_->SetRect(kScreenRect);
  levelPanel_ = LevelPanelOf(build_);
  build_->LoadBuild(name_);
  if (!levelPanel_) {
    // The day chooser comes from InstallWorldMapLinks at start-up; without it the days
    // were listed through a null chooser.
    LogError("Restaurant '%s': no day chooser is installed; its days are not listed", name_.c_str());
    return;
  }
  TSettings* settings = GetSettingsStore();
  const std::string selection = UserString(name_ + "_selection");
  const int number = RestaurantNumber(name_);
  int index = 0;
  for (TXmlNode& day : ChildElements(*element_, "SUBLEVEL")) {
    const std::string id = day.GetAttribute("id");
    const std::string text = day.GetAttribute("text");
    // The message is written while its mark is empty; setting the mark keeps later visits from
    // writing it again.
    if (settings && !text.empty() && UserString(id + "_new_msg").empty()) {
      settings->SetUserString(id + "_new_msg", "true");
      settings->SetUserString(id + "_msg_text", text);
      settings->SetUserString(id + "_msg_pic", day.GetAttribute("pic"));
    }
    auto* tile = new CLevel(day, GameForLevel(day.GetAttribute("level")), index++, number, map_->GetMapFilePath());
    // A day never stored reads -1: its tile gets state 0 and no money. With a stored state of 2
    // the money is restored first and the state after it.
    const int state = settings ? settings->GetUserInt(id + "_state", -1) : -1;
    if (state >= 0) tile->SetMoney(settings->GetUserInt(id + "_money", -1));
    tile->SetState(std::max(state, 0));
    levelPanel_->AddLevel(tile);
    if (selection == id) levelPanel_->Select(tile);
  }
  element_->ResetChildren();
  // This covers an empty selection alone: a stored id that matches no day selects nothing and does
  // not come here.
  if (selection.empty()) levelPanel_->DoLevel(nullptr);
}

// The cooking days stay: Open finds them again by their level names.
void CLocation::Reopen() {
  // This must precede Open, which overwrites build_ and its watch and would lose track of the old
  // window.
  DeleteBuild();
  Open();
}

// No panel counts as all passed, which is also the answer after DeleteBuild.
bool CLocation::AllLevelsPassed() const { return !levelPanel_ || levelPanel_->AllLevelsPassed(); }

// The result points into the selected tile, so it must not be kept beyond that tile's life.
TDayTile* CLocation::GetSelectedTile() {
  CLevel* tile = levelPanel_ ? levelPanel_->GetSelected() : nullptr;
  return tile ? &tile->DayTile() : nullptr;
}

void CLocation::OnTileMoneyChanged() {
  if (CLevel* tile = levelPanel_ ? levelPanel_->GetSelected() : nullptr) tile->TakeDayMoney();
}

// With the build window gone the result is dropped and no tile is saved, because the panel came
// from that window.
void CLocation::LevelPlayed(bool passed) {
  if (!build_ || !buildWatch_.Get() || !levelPanel_) return;
  if (CLevel* tile = levelPanel_->GetSelected())
    LogInfo("Day: \"%s\" played, %s", tile->GetId().c_str(), passed ? "passed" : "failed");
  build_->LevelPlayed(passed);
  // The tiles are saved after every day, not only when the map saves: a run that ends
  // before the next map save would otherwise lose the day just played.
  levelPanel_->SaveTiles(name_);
}

void CLocation::SwitchBack(CGame* game) {
  if (!build_ || !buildWatch_.Get()) {
    LogError("Restaurant '%s': no build window to go back to", name_.c_str());
    return;
  }
  // The switcher is not stored here; it receives the finished day's screen and the build, passed
  // as its base CQuest.
  new CWindowSwitcher<CGame, CQuest>(game, build_);
}
