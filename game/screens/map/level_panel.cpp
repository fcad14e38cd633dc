/*
 * Shows a restaurant's days as a strip of tiles with a play button, a menu button and a money
 * counter, and starts the chosen day. A tile's state drives most decisions: 0 is locked, 1 is open
 * and 2 or more counts as passed. Clicks select an open tile, and a double click or the play
 * button hands it to PlayLevel, which starts its level and switches from the build to the game.
 * DoLevel opens days as the player advances, and SaveTiles writes states, money and the selection
 * to the player's settings. Every frame Update refreshes the menu button's role, the money text
 * and the double-click timer.
 */
#include "game/screens/map/level_panel.h"

#include <algorithm>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/engine_main.h"
#include "engine/math/logical_screen.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/util/string_util.h"
#include "game/level/game.h"
#include "game/quest/build.h"
#include "game/quest/to_game_switcher.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/level_tile.h"
#include "game/world/movers/star_mover2.h"
#include "platform/runtime/log.h"

namespace {

// The longest gap between two presses that still makes a double click, in milliseconds.
constexpr int kDoubleClickMs = 200;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Shared by all panels. While it is null, no tutorial counts as running and the menu button keeps
// its role.
bool (*g_tutorialRunning)() = nullptr;

// The play button's "light" from "effects/play_button.xml": its sprite "button_light"
// shows the button's own picture.
void LoadPlayLight(CButton<IPanel>& play) {
  // The animation must be loaded before its models can be looked up. When a model or the button's
  // sprite is missing, the light keeps the texture it was loaded with.
  CAnimator& animator = play.GetAnimator();
  animator.Load("effects/play_button.xml", true);
  auto* face = CastByTag<CSpriteAnimModel>(animator.GetModel("button"));
  auto* light = CastByTag<CSpriteAnimModel>(animator.GetModel("button_light"));
  if (face && light && face->GetSprite()) light->SetTexture(face->GetSprite()->GetTexture());
}

// Fractions are cut off, so 1250.9 shows as 1250.
int PlayerMoney() {
  TGameProgress* progress = GetGameProgress();
  return progress ? static_cast<int>(progress->mMoney) : 0;
}

// The function "flash" of the play button's animation "light".
CAnimFunction1D* PlayFlash(CButton<IPanel>& play) {
  // Null when the effect has no such animation or function, so every caller checks before using
  // it.
  CAnimator::CAnim* light = play.GetAnimator().GetAnimation("light");
  return light ? CastByTag<CAnimFunction1D>(light->GetFunction("flash")) : nullptr;
}

}  // namespace

CLevelPanel::CLevelPanel(CBuild* build) : build_(build) {
  SetName("levels");
  SetOwner(build);
  TTexturePool* pool = build_ ? build_->GetPool() : nullptr;
  auto menu = std::make_unique<CButton<IPanel>>(pool, this, "menu", "small");
  menu->SetHandler(&IPanel::OnCommand);
  menu->SetPos(923.0f, 75.0f);
  menu->SetCaption(Localize("panel_button_menu"), "fonts/buttons_fnt.mvec", 1.0f, 22, kOpaqueWhite);
  menu->Update(0.0f);
  // The plain pointer is taken before the button is moved into the panel's list, which owns it
  // from then on. It lets UpdateMenuCommand change the caption later; play_ is kept the same way
  // for its flash.
  menu_ = menu.get();
  AddButton(std::move(menu));
  auto play = std::make_unique<CButton<IPanel>>(pool, this, "hat_play", "big2");
  play->SetHandler(&IPanel::OnCommand);
  play->SetPos(910.0f, 20.0f);
  play->SetCaption(Localize("panel_button_play"), "fonts/buttons_fnt.mvec", 1.0f, 36, kOpaqueWhite);
  LoadPlayLight(*play);
  play->Update(0.0f);
  play_ = play.get();
  AddButton(std::move(play));
  SetRect(TRect(0, 646, kScreenWidth, kScreenHeight));
  UpdateRect();
  moneyCounter_.SetTexturePool(pool);
  moneyCounter_.Load("effects/panel_money.xml", false);
  moneyCounter_.Update(0.0f);
  Show(pool);
  SetBackPicture("images/panel_level.png", 512.0f, 61.0f);
  Update(0.0f);
}

CLevelPanel::~CLevelPanel() = default;

void CLevelPanel::SetTutorialRunningQuery(bool (*query)()) { g_tutorialRunning = query; }

// The strip and the money counter come after the base panel, so they are painted over its
// background and buttons.
void CLevelPanel::Draw() {
  IPanel::Draw();
  strip_.Draw();
  moneyCounter_.Draw();
}

void CLevelPanel::Update(float dt) {
  // The role of the menu button is settled before the base update, and the money text before the
  // counter's own update, so both take part in the same frame.
  UpdateMenuCommand();
  IPanel::Update(dt);
  strip_.Update(dt);
  UpdateMoney();
  moneyCounter_.Update(dt);
  // The timer runs only after a first press. At 50 ms a frame it reaches 200 after four frames,
  // and the fifth makes it idle again, so the next press counts as a first one.
  if (!timerIdle_) {
    clickTimer_ = static_cast<int>(static_cast<float>(clickTimer_) + dt * 1000.0f);
    if (clickTimer_ > kDoubleClickMs) {
      clickTimer_ = 0;
      timerIdle_ = true;
    }
  }
}

// menuCommand_ remembers the role shown now, so the caption is set only when a tutorial starts or
// ends and not in every frame.
void CLevelPanel::UpdateMenuCommand() {
  const bool tutorial = g_tutorialRunning && g_tutorialRunning();
  if (tutorial && menuCommand_ == "menu") {
    menu_->SetDefaultCaption("skiptutor");
    menuCommand_ = "skip";
  } else if (!tutorial && menuCommand_ == "skip") {
    menu_->SetDefaultCaption("panel_button_menu");
    menuCommand_ = "menu";
  }
}

void CLevelPanel::UpdateMoney() {
  // The shown value is kept as a number: reading it back from the bold text broke on
  // short texts (it read past their end).
  const int money = PlayerMoney();
  // The text is rebuilt only when the whole amount changes. Both texts of the counter get the same
  // value, so either can be shown.
  if (money == shownMoney_) return;
  shownMoney_ = money;
  ++moneyRewrites_;
  const std::string text = FormatString("<b>%d</b>", money);
  for (const char* name : {"money", "money_red"})
    if (auto* model = CastByTag<CText>(moneyCounter_.GetModel(name))) model->SetText(text);
}

// The first press starts the timer. A second one within the limit is a double click, and it makes
// the timer idle again, so a third press begins a new pair.
bool CLevelPanel::OnMouseDown(const TPoint& point) {
  const bool handled = IPanel::OnMouseDown(point);
  bool doubleClick = false;
  // The timer starts idle: counted from zero, the first click of all read as a double
  // click and one click started the day.
  if (timerIdle_) {
    timerIdle_ = false;
  } else {
    doubleClick = clickTimer_ < kDoubleClickMs;
    timerIdle_ = true;
  }
  clickTimer_ = 0;
  for (CLevel* tile : Tiles()) {
    if (!tile->HitTest(point)) continue;
    // Locked tiles are neither selected nor played. Selecting comes first, so the day that starts
    // is also the selected one.
    if (!tile->IsSelected() && tile->GetState() != 0) Select(tile);
    if (doubleClick && tile->GetState() != 0) PlayLevel(tile);
  }
  return handled;
}

bool CLevelPanel::OnMouseUp(const TPoint& point) {
  IPanel::OnMouseUp(point);
  strip_.OnMouseUp(point);
  return true;
}

bool CLevelPanel::OnMouseMove(const TPoint& point) {
  IPanel::OnMouseMove(point);
  strip_.OnMouseMove(point);
  const std::string cursor = GetCursor();
  if (cursor != "default" && cursor != "none") SetCursor("default");
  return true;
}

// Starts the slide unless there is none or it is already under way. The panel counts as shown from
// the start of the slide, not from its end, and the update with zero time applies the first
// position without moving on.
void CLevelPanel::MoveIn() {
  if (!CanSlide() || IsMoving()) return;
  GetAnimator().StopAnimation();
  GetAnimator().SetAnimation("move");
  FlashPlay();
  shown_ = true;
  Update(0.0f);
}

void CLevelPanel::FlashPlay() {
  CAnimFunction1D* flash = PlayFlash(*play_);
  if (!flash) return;
  // The light repeats until PlayLevel turns the cycle off.
  flash->cycle = true;
  play_->GetAnimator().SetAnimation("light");
}

void CLevelPanel::SaveContent(TXmlNode&) { SaveTiles(build_ ? build_->GetName() : std::string()); }

void CLevelPanel::AddLevel(CLevel* tile) { strip_.Add(std::make_unique<TPlaceMover<CLevel>>(tile)); }

// The order of the strip is the order of the days, which unlocking, SelectNextLevel and the
// chooser's day numbers rely on. Movers that hold no tile are left out.
std::vector<CLevel*> CLevelPanel::Tiles() const {
  std::vector<CLevel*> tiles;
  for (const auto& mover : strip_.Movers())
    if (auto* placed = dynamic_cast<TPlaceMover<CLevel>*>(mover.get())) tiles.push_back(placed->GetItem());
  return tiles;
}

// At most one tile is marked: the old one loses its mark before the new one gets it. Null clears
// the selection.
void CLevelPanel::Select(CLevel* tile) {
  if (selected_ && selected_ != tile) selected_->SetSelected(false);
  selected_ = tile;
  if (tile) tile->SetSelected(true);
}

void CLevelPanel::DoLevel(CLevel* played) {
  const std::vector<CLevel*> tiles = Tiles();
  if (tiles.empty()) return;
  if (!played) {
    // Without a played day, the first locked tile is opened and selected: states 2, 1, 0, 0 become
    // 2, 1, 1, 0. When no tile is locked nothing changes, not even the selection.
    for (CLevel* tile : tiles) {
      if (tile->GetState() != 0) continue;
      tile->SetState(1);
      Select(tile);
      return;
    }
    return;
  }
  bool unlock = false;
  for (CLevel* tile : tiles) {
    if (unlock && tile->GetState() == 0) {
      tile->SetState(1);
      Select(tile);
    }
    if (tile != played) continue;
    bool scriptOpensDays = false;
    if (build_) {
      // The build's script is asked twice. The first call, made with the test flag on, only
      // supplies the answer: true means the panel must not unlock days itself. The flag has to be
      // off again before the second call below, whose answer is not used.
      build_->SetTestFlag(true);
      scriptOpensDays = build_->RunGlobalTest("OnDoLevel", tile->GetId());
      build_->SetTestFlag(false);
    }
    if (!scriptOpensDays) unlock = true;
    if (build_) build_->RunGlobalTest("OnDoLevel", tile->GetId());
  }
}

// Selects the last day before the first locked one: with states 2, 1, 0 that is the second day.
// When every day is open the selection stays as it is.
void CLevelPanel::SelectNextLevel() {
  const std::vector<CLevel*> tiles = Tiles();
  auto locked = std::find_if(tiles.begin(), tiles.end(), [](const CLevel* tile) { return tile->GetState() == 0; });
  // With the first day still locked there is no day before it: nothing changes.
  if (locked == tiles.end() || locked == tiles.begin()) return;
  Select(*std::prev(locked));
}

// An empty strip answers true, because there is no tile to fail the test.
bool CLevelPanel::AllLevelsPassed() const {
  const std::vector<CLevel*> tiles = Tiles();
  return std::all_of(tiles.begin(), tiles.end(), [](const CLevel* tile) { return tile->GetState() >= 2; });
}

void CLevelPanel::SaveTiles(const std::string& restaurant) {
  TSettings* settings = GetSettingsStore();
  if (!settings) return;  // no store (a test's panel): nothing is written through null
  for (CLevel* tile : Tiles()) {
    settings->SetUserInt(tile->GetId() + "_state", tile->GetState());
    settings->SetUserInt(tile->GetId() + "_money", tile->GetMoney());
    // The selection is written only when a tile of the strip is selected; otherwise the value
    // saved earlier stays.
    if (tile == selected_) settings->SetUserString(restaurant + "_selection", tile->GetId());
  }
}

bool CLevelPanel::PlayLevel(CLevel* tile) {
  // A day without a level has no cooking day to start (it started through a null game):
  // logged. Any other selected day starts, whatever its state (clicks never select a locked one).
  if (!tile || !tile->GetGame()) {
    LogError("Day chooser: day '%s' cannot be played (no level)", tile ? tile->GetId().c_str() : "");
    return false;
  }
  LogInfo("Day: \"%s\" starts", tile->GetId().c_str());
  if (CAnimFunction1D* flash = PlayFlash(*play_)) flash->cycle = false;
  // The level is set up with the tile's own data before the switcher below takes the player to it.
  tile->GetGame()->StartLevel(tile->GetSub(), tile->GetMoney(), tile->GetGoal(), tile->GetPeople());
  if (build_) {
    new CToGameSwitcher(build_, tile->GetGame());
    build_->SetViewValue("vid1", "game", "on");
    build_->FinishEffects();
  }
  return true;
}

void CLevelPanel::OnCommand(const std::string& name) {
  // Commands that come while a star flies to its slot are dropped.
  if (CStarMover2::StarFlightCount() != 0) return;
  if (name == "hat_play") {
    // The hand is emptied before the build is left for a level or covered by the menu.
    if (build_) build_->PushFromHand("true", "true");
    if (selected_) PlayLevel(selected_);
  } else if (name == "menu") {
    if (menuCommand_ == "skip") {
      // Skipping only withdraws the permission for the tutorial. The button turns back into the
      // menu button in UpdateMenuCommand, once no tutorial stage is reported.
      if (TGameProgress* progress = GetGameProgress()) progress->SetAllowTutor(false);
      return;
    }
    if (build_) build_->PushFromHand("true", "true");
    OpenBuildMenu();
  }
}

void CLevelPanel::ShowNoMoney() {
  CAnimator::CAnim* current = moneyCounter_.GetCurrentAnimation();
  // A running animation is left to finish, so repeated calls do not start the warning over from
  // its first frame.
  if (current && current->IsPlaying()) return;
  moneyCounter_.SetAnimation("no_money");
}
