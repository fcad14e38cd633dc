/*
 * Runs the title screen and leads from it into a game. The constructor loads the animation, sets
 * the buttons at its handles and fetches the two logo pictures; clicks come back to OnButton by
 * button name. Play goes to StartLoad, at once or by way of the mode dialog, and that merely
 * starts the "load" animation. Update notices its end and calls StartGame, which passes the menu
 * and the map name to the function given to SetMenuGameStarter. That function must be installed
 * before then.
 */
#include "game/screens/menus/main_menu.h"

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/app/engine_main.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/sound/music_player.h"
#include "engine/strings/flag_text.h"
#include "game/screens/dialogs/choose_player.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/dialogs/credits.h"
#include "game/screens/dialogs/dialog_fader.h"
#include "game/screens/dialogs/enter_name.h"
#include "game/screens/dialogs/options.h"
#include "game/screens/films/movie.h"
#include "game/screens/loaders/loader.h"
#include "game/screens/menus/website_link.h"
#include "platform/runtime/log.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

constexpr char kAtlasFolder[] = "mainmenu/";
constexpr char kAnimationFile[] = "mainmenu/mainmenu.xml";
constexpr char kIntroFilm[] = "movies/movie1/";
constexpr char kIdleLogo[] = "fsdata/logo_na.png";
constexpr char kActiveLogo[] = "fsdata/logo_a.png";
// The current user's name while there is no real player. Update asks for a name as long as it is
// current and greets it with an empty text.
constexpr char kNoPlayer[] = "default";
// The publishers' notice under the menu, the same in every language.
constexpr char kLegalNotice[] =
    "Kestrivon 2. Velloran is a free demonstration game. Its pictures, sounds and texts are original work of the "
    "Kestrivon team.";

// In list order; each button's name is also its click's command.
struct TButtonEntry {
  // Also the stem of the button's position handle: "play" is placed at "play_pos".
  const char* name;
  const char* pictures;
};
constexpr TButtonEntry kButtons[] = {
    {"credits", "mm_credits"}, {"play", "mm_play"},          {"quit", "mm_quit"},
    {"options", "mm_options"}, {"changeplayer", "mm_ch_player"},
};

// Empty until SetMenuGameStarter is called, so StartGame tests it before the call.
TMenuGameStarter g_starter;

TTexturePool* GlobalPool() {
  TAssetManager* manager = GetAssetManager();
  return manager ? manager->GetGlobalPool() : nullptr;
}

}  // namespace

void SetMenuGameStarter(TMenuGameStarter starter) { g_starter = std::move(starter); }

TMainMenu::TMainMenu() {
  LogInfo("Screen: main menu");
  SetName("mainmenu");
  TAssetManager* manager = GetAssetManager();
  CAnimator& animator = GetAnimator();
  animator.SetAtlas(manager ? manager->FindBatch(kAtlasFolder) : nullptr);
  LoadAnimator(kAnimationFile, GlobalPool());
  animator.SetAnimation("start");

  for (const TButtonEntry& entry : kButtons) {
    auto button = std::make_unique<CButton<TMainMenu>>(GlobalPool(), this, entry.name, entry.pictures);
    button->SetHandler(&TMainMenu::OnButton);
    const TVec2 pos = animator.GetHandleVector(std::string(entry.name) + "_pos");
    // A handle at exactly (0, 0) is treated as no position and leaves the button where it was
    // created. Other positions lose their fraction: 412.7 becomes 412.
    if (pos.x != 0.0f || pos.y != 0.0f) button->SetPos(static_cast<float>(static_cast<int>(pos.x)),
                                                       static_cast<float>(static_cast<int>(pos.y)));
    buttons_.push_back(std::move(button));
  }

  if (auto* welcome = CastByTag<CText>(animator.GetModel("welcome_text"))) welcome->SetText(Localize("welcome_text"));
  // Kept because Update rewrites the name when the player changes; it stays null if the animation
  // has no such text.
  welcomeName_ = CastByTag<CText>(animator.GetModel("welcome_name_text"));
  animator.Update(0.0f);

  logo_ = CastByTag<CSpriteAnimModel>(animator.GetModel("log"));
  if (TTexturePool* pool = GlobalPool()) {
    idleLogo_ = pool->GetTexture(kIdleLogo);
    activeLogo_ = pool->GetTexture(kActiveLogo);
  }
  // A missing logo picture leaves the logo hidden, and the hover and click below skip it:
  // a picture of no size is never drawn nor hit-tested (its texel would divide by zero).
  if (logo_ && (idleLogo_.IsNull() || activeLogo_.IsNull())) logo_->trans.SetValue(0.0f);

  if (auto* copy = CastByTag<CText>(animator.GetModel("copy_text"))) copy->SetText(kLegalNotice);
}

TMainMenu::~TMainMenu() = default;

// The safe pointer turns null when the film is deleted, so this never returns a dead film.
CMovie* TMainMenu::IntroFilm() const { return CastByTag<CMovie>(introFilm_.Get()); }

void TMainMenu::PlayIntro() {
  TSettings* settings = GetSettingsStore();
  // The mark lives in section "default", not under a player's name, so a second player does not
  // see the film again. Without settings it reads as empty and the film plays each time.
  const std::string visited = settings ? settings->GetString("kestrivon_visited", "", "default") : "";
  if (!visited.empty()) {
    if (CMusicPlayer* music = GetMusicPlayer()) {
      music->PlayMusic("mainmenu");
      music->StopEnvironment();
    }
    GetAnimator().SetAnimation("reset");
    // A step of no length applies "reset" at once. It is the menu's full update, so it may already
    // open the name entry or the credits.
    Update(0.0f);
    return;
  }
  // Set before the film starts, so a film cut short still counts as shown.
  if (settings) settings->SetString("kestrivon_visited", "true", "default");
  auto* film = new CMovie(this, kIntroFilm);
  film->ShowFirstPage();
  introFilm_ = film;
  OpenWindow(film);
  SuspendWindow(this);
}

// This stays true after "load" has ended, because a finished animation remains the current one;
// the buttons do not come back to life while the game is being started.
bool TMainMenu::IsLoading() { return GetAnimator().GetCurrentAnimationName() == "load"; }

void TMainMenu::Update(float dt) {
  TSettings* settings = GetSettingsStore();
  // The name is asked for while the menu itself is on top with no fader, so the question is not
  // repeated each frame over an open dialog.
  if (settings && GetTopWindow() == this && !GetTopFader() && settings->GetCurrentUser() == kNoPlayer) {
    // The entry may outlive the menu (a quit while it is up): the callback holds the menu by
    // safe pointer and answers "no" once it is gone, instead of calling into a deleted menu.
    OpenEnterName("", [menu = TSafePointer<TWindow*>(this)](const std::string& name) {
      auto* self = CastByTag<TMainMenu>(menu.Get());
      return self && self->OnNewPlayerName(name);
    });
  }

  for (auto& button : buttons_) button->Update(dt);
  CAnimator& animator = GetAnimator();
  animator.Update(dt);

  CAnimator::CAnim* current = animator.GetCurrentAnimation();
  // The finished "load" stays current, so this test would hold on every later frame;
  // loadingStarted_ limits it to one start.
  if (current && current->GetName() == "load" && !current->IsPlaying() && !loadingStarted_) StartGame();

  // The menu closes a fader that has finished; a top fader of another type fails the cast and is
  // left alone.
  if (auto* fader = CastByTag<TWindowFader>(GetTopFader())) {
    if (fader->IsFinished()) CloseWindow(fader);
  }

  if (settings && welcomeName_) {
    const std::string player = settings->GetCurrentUser();
    const std::string shown = player == kNoPlayer ? std::string() : player;
    // The comparison avoids setting the same text again every frame.
    if (welcomeName_->GetText() != shown) welcomeName_->SetText(shown);
  }

  if (settings && FlagFromText(settings->GetString("credits", "", "default"), false)) {
    // Cleared before the credits open, so one request opens them once. A request that arrives
    // during "load" is cleared too and opens nothing.
    settings->SetString("credits", "", "default");
    OnButton("credits");
  }
}

void TMainMenu::StartGame() {
  TSettings* settings = GetSettingsStore();
  if (settings) StartGameProgress(*settings);
  // Set even when no starter is installed, so the error below is logged once and not on each
  // frame.
  loadingStarted_ = true;
  const std::string map = ActiveMapName();
  if (g_starter) {
    g_starter(this, map);
  } else {
    LogError("Menu: nothing is installed to start the game on map \"%s\"", map.c_str());
  }
}

void TMainMenu::OnButton(const std::string& name) {
  if (IsLoading()) return;
  if (name == "quit") {
    OpenQuitConfirmation();
  } else if (name == "play") {
    TSettings* settings = GetSettingsStore();
    // The mode is kept per player in the key's name: "Anna" has "Anna_game_mode". A player with a
    // stored mode goes straight to loading; otherwise the dialog gets this menu as its mode owner.
    const std::string mode =
        settings ? settings->GetString(settings->GetCurrentUser() + "_game_mode", "", "default") : "";
    if (!mode.empty()) {
      StartLoad();
    } else {
      auto* fader = new CDialogFader;
      auto* choose = new CChooseMode(this);
      choose->Setup(fader, "quitconfirm");
      fader->Show();
    }
  } else if (name == "changeplayer") {
    OpenChoosePlayer();
  } else if (name == "options") {
    OpenOptions();
  } else if (name == "credits") {
    OpenCredits();
  }
}

void TMainMenu::StartLoad() {
  GetAnimator().SetAnimation("load");
  if (TSettings* settings = GetSettingsStore()) settings->SaveSection("default");
}

// The tests run from left to right, so AddUser, which changes the list, is reached only by a name
// that has no section yet. On refusal the current player stays as it was.
bool TMainMenu::OnNewPlayerName(const std::string& name) {
  TSettings* settings = GetSettingsStore();
  // A player the list refused is not made current: the menu would then greet, and the game
  // would save into, a player no list holds.
  if (!settings || !settings->IsNewSection(name) || !settings->AddUser(name)) return false;
  settings->SetCurrentUser(name);
  return true;
}

void TMainMenu::Draw() {
  GetAnimator().Draw();
  // Drawn after the animator, so the buttons lie over the menu picture.
  for (auto& button : buttons_) button->Draw();
}

// False when the animation has no logo or the logo has no sprite, so callers need not test for
// either.
bool TMainMenu::IsOverLogo(const TPoint& point) const {
  return logo_ && logo_->GetSprite() && logo_->GetSprite()->HitTest(point.x, point.y);
}

bool TMainMenu::OnMouseDown(const TPoint& point) {
  // Every button sees the press and decides for itself whether it was hit. Presses arrive during
  // "load" as well; OnButton is where the command is refused.
  for (auto& button : buttons_) button->OnMouseDown(point);
  if (IsOverLogo(point) && idleLogo_.IsSet() && activeLogo_.IsSet()) OpenWebsiteLink();
  return true;
}

bool TMainMenu::OnMouseUp(const TPoint& point) {
  for (auto& button : buttons_) button->OnMouseUp(point);
  return true;
}

bool TMainMenu::OnMouseMove(const TPoint& point) {
  // The buttons stop reacting to the pointer once "load" begins, in step with OnButton ignoring
  // their clicks.
  if (!IsLoading()) {
    for (auto& button : buttons_) button->OnMouseMove(point);
  }
  // Both pictures must be present, since the logo switches between them as the pointer enters and
  // leaves.
  if (logo_ && idleLogo_.IsSet() && activeLogo_.IsSet()) logo_->SetTexture(IsOverLogo(point) ? activeLogo_ : idleLogo_);
  return true;
}
