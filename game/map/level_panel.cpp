/*
 * Shows a restaurant's days as tiles with the player's money, a play button and a menu button, and
 * starts the chosen day. A tile's state rules what can be done with it: 0 is locked, 1 is open, 2
 * and above is passed. Clicks change the selection through Select, and both a double click and the
 * play button end in PlayLevel, which checks the day, prepares its game and switches the build
 * into it. SaveTiles writes states, money and the selection to the settings.
 */
#include "game/map/level_panel.h"

#include <algorithm>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/settings/game_progress.h"
#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "engine/util/string_util.h"
#include "game/level/game.h"
#include "game/map/level_tile.h"
#include "game/map/pause_menus.h"
#include "game/quest/build.h"
#include "game/quest/to_game_switcher.h"
#include "platform/runtime/log.h"

namespace {

constexpr int kDoubleClickMs = 200;

int PlayerMoney() {
  TGameProgress* progress = GetGameProgress();
  return progress ? static_cast<int>(progress->mMoney) : 0;
}

}  // namespace

CLevelPanel::CLevelPanel(CBuild* build) : build_(build) {
  SetName("levels");
  TTexturePool* pool = build_ ? build_->GetPool() : nullptr;
  auto menu = std::make_unique<CButton<CLevelPanel>>(pool, this, "menu", "small");
  menu->SetHandler(&CLevelPanel::OnCommand);
  menu->SetPos(923.0f, 75.0f);
  menu->SetCaption(Localize("panel_button_menu"), "fonts/buttons_fnt.mvec", 1.0f, 22, 0xFFFFFFFFu);
  buttons_.push_back(std::move(menu));
  auto play = std::make_unique<CButton<CLevelPanel>>(pool, this, "hat_play", "big2");
  play->SetHandler(&CLevelPanel::OnCommand);
  play->SetPos(910.0f, 20.0f);
  play->SetCaption(Localize("panel_button_play"), "fonts/buttons_fnt.mvec", 1.0f, 36, 0xFFFFFFFFu);
  // play_ only borrows the button. The move below hands it to buttons_, and its address stays the
  // same.
  play_ = play.get();
  buttons_.push_back(std::move(play));
  SetRect(TRect(0, 646, 1024, 768));
  moneyCounter_.SetTexturePool(pool);
  moneyCounter_.Load("effects/panel_money.xml", false);
  moneyCounter_.Update(0.0f);
  GetAnimator().SetTexturePool(pool);
  auto* back = new CSpriteAnimModel(&GetAnimator(), "back");
  back->SetTexture("images/panel_level.png");
  back->pos.SetValue(TVec2(512.0f, 61.0f));
  GetAnimator().Models().push_back(back);
  // A step of no time brings the animations and the money text up to date before the first Draw.
  Update(0.0f);
}

CLevelPanel::~CLevelPanel() = default;

void CLevelPanel::Draw() {
  GetAnimator().Draw();
  // Drawn from back to front: the panel's picture, the buttons, the tiles, and the money on top.
  for (auto& button : buttons_) button->Draw();
  for (auto& tile : tiles_) tile->GetAnimator().Draw();
  moneyCounter_.Draw();
}

void CLevelPanel::Update(float dt) {
  GetAnimator().Update(dt);
  for (auto& button : buttons_) button->Update(dt);
  for (auto& tile : tiles_) tile->GetAnimator().Update(dt);
  UpdateMoney();
  moneyCounter_.Update(dt);
  if (!timerIdle_) {
    // Each step drops the fraction of a millisecond: frames of 0.0167 s add 16 each, so the timer
    // passes 200 on the 13th frame, at 208.
    clickTimer_ = static_cast<int>(static_cast<float>(clickTimer_) + dt * 1000.0f);
    if (clickTimer_ > kDoubleClickMs) {
      // The second click did not come in time, so the next one counts as a first click again.
      clickTimer_ = 0;
      timerIdle_ = true;
    }
  }
}

void CLevelPanel::UpdateMoney() {
  // The shown value is kept as a number: reading it back from the bold text broke on
  // short texts.
  const int money = PlayerMoney();
  // An unchanged amount leaves the text models alone, which spares a rewrite on each frame.
  if (money == shownMoney_) return;
  shownMoney_ = money;
  ++moneyRewrites_;
  const std::string text = FormatString("<b>%d</b>", money);
  for (const char* name : {"money", "money_red"})
    if (auto* model = CastByTag<CText>(moneyCounter_.GetModel(name))) model->SetText(text);
}

bool CLevelPanel::OnMouseDown(const TPoint& point) {
  bool handled = false;
  // The call stands before the ||, so every button gets the click even when an earlier one has
  // handled it.
  for (auto& button : buttons_) handled = button->OnMouseDown(point) || handled;
  bool doubleClick = false;
  // A first click starts the timer. A second one while it runs, say at 150, is a double click and
  // stops it.
  if (timerIdle_) {
    timerIdle_ = false;
  } else {
    doubleClick = clickTimer_ < kDoubleClickMs;
    timerIdle_ = true;
  }
  clickTimer_ = 0;
  for (auto& owned : tiles_) {
    CLevel* tile = owned.get();
    if (!tile->HitTest(point)) continue;
    // A locked day, state 0, is neither selected nor played. Selection comes before the start, so
    // a double click on an open day leaves it selected.
    if (!tile->IsSelected() && tile->GetState() != 0) Select(tile);
    if (doubleClick && tile->GetState() != 0) PlayLevel(tile);
  }
  return handled;
}

bool CLevelPanel::OnMouseUp(const TPoint& point) {
  for (auto& button : buttons_) button->OnMouseUp(point);
  return true;
}

bool CLevelPanel::OnMouseMove(const TPoint& point) {
  for (auto& button : buttons_) button->OnMouseMove(point);
  for (auto& tile : tiles_) tile->Hover(point);
  return true;
}

// The panel owns the tile from here on; the caller must not delete it.
void CLevelPanel::AddLevel(CLevel* tile) { tiles_.emplace_back(tile); }

void CLevelPanel::Select(CLevel* tile) {
  // The old tile is unmarked first, so that two tiles are not marked at once. Null just clears the
  // selection.
  if (selected_ && selected_ != tile) selected_->SetSelected(false);
  selected_ = tile;
  if (tile) tile->SetSelected(true);
}

void CLevelPanel::DoLevel(CLevel* played) {
  if (tiles_.empty()) return;
  // With no played day, just the first locked day is opened and selected; the return leaves the
  // others as they are.
  if (!played) {
    for (auto& tile : tiles_) {
      if (tile->GetState() != 0) continue;
      tile->SetState(1);
      Select(tile.get());
      return;
    }
    return;
  }
  bool unlock = false;
  for (auto& tile : tiles_) {
    if (unlock && tile->GetState() == 0) {
      tile->SetState(1);
      Select(tile.get());
    }
    if (tile.get() != played) continue;
    bool scriptOpensDays = false;
    if (build_) {
      build_->SetTestFlag(true);
      // The answer under the test flag decides who opens days: true leaves it to the script, false
      // sets unlock. The run after it, with the flag off, follows in both cases, and its answer is
      // not used.
      scriptOpensDays = build_->RunGlobalTest("OnDoLevel", tile->GetId());
      build_->SetTestFlag(false);
    }
    if (!scriptOpensDays) unlock = true;
    if (build_) build_->RunGlobalTest("OnDoLevel", tile->GetId());
  }
}

void CLevelPanel::SelectNextLevel() {
  auto locked = std::find_if(tiles_.begin(), tiles_.end(), [](const auto& tile) { return tile->GetState() == 0; });
  // With the first day still locked there is no day before it: nothing changes.
  if (locked == tiles_.end() || locked == tiles_.begin()) return;
  // The day before the first locked one: states 2, 1, 0, 0 select the second tile.
  Select(std::prev(locked)->get());
}

// A panel without tiles also answers true, since all_of holds for an empty range.
bool CLevelPanel::AllLevelsPassed() const {
  return std::all_of(tiles_.begin(), tiles_.end(), [](const auto& tile) { return tile->GetState() >= 2; });
}

void CLevelPanel::SaveTiles(const std::string& restaurant) {
  TSettings* settings = GetSettingsStore();
  if (!settings) return;
  for (auto& tile : tiles_) {
    settings->SetUserInt(tile->GetId() + "_state", tile->GetState());
    settings->SetUserInt(tile->GetId() + "_money", tile->GetMoney());
    // Without a selection nothing is written here, so an earlier saved one stays.
    if (tile.get() == selected_) settings->SetUserString(restaurant + "_selection", tile->GetId());
  }
}

bool CLevelPanel::PlayLevel(CLevel* tile) {
  // A saved selection may name a locked day or one without a level: it is not played.
  if (!tile || !tile->GetGame() || tile->GetState() == 0) {
    LogError("Day chooser: day '%s' cannot be played (%s)", tile ? tile->GetId().c_str() : "",
             tile && !tile->GetGame() ? "no level" : "locked");
    return false;
  }
  // The day is set up before the switch begins, so the switch leads into a prepared game.
  tile->GetGame()->StartLevel(tile->GetSub(), tile->GetMoney(), tile->GetGoal(), tile->GetPeople());
  // Without a build there is no screen to switch from: the day is only prepared, and the answer is
  // still true.
  if (build_) {
    new CToGameSwitcher(build_, tile->GetGame());
    build_->SetViewValue("vid1", "game", "on");
    build_->FinishEffects();
  }
  return true;
}

void CLevelPanel::OnCommand(const std::string& name) {
  if (name == "hat_play") {
    if (build_) build_->PushFromHand("true", "true");
    if (selected_) PlayLevel(selected_);
  } else if (name == "menu") {
    // While the command is "skip", this button turns the tutorial off and returns before the menu
    // opens.
    if (menuCommand_ == "skip") {
      if (TGameProgress* progress = GetGameProgress()) progress->SetAllowTutor(false);
      return;
    }
    if (build_) build_->PushFromHand("true", "true");
    OpenBuildMenu();
  }
}

void CLevelPanel::ShowNoMoney() {
  // A running animation is left to finish, so repeated calls do not restart it.
  if (!moneyCounter_.GetCurrentAnimation()) moneyCounter_.SetAnimation("no_money");
}
