#include "game/screens/loaders/movie_loader.h"

#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "game/screens/films/movie.h"
#include "game/screens/loaders/map_access.h"
#include "ui/window_manager.h"

namespace {

constexpr char kMovieLoaderFile[] = "effects/movie_loader.xml";

}  // namespace

CMovieLoader::CMovieLoader(const std::string& film, const std::string& quest)
    : CLoader(kMovieLoaderFile), filmName_(film), questName_(quest) {
  TWindow* top = GetTopWindow();
  DrawResult(top, {"all"});
  GetAnimator().Update(0.0f);
  if (top && top == MapAccess().CurrentMap()) {
    OpenWindow(this);
    SuspendWindow(top);
  } else if (top) {
    // A loader still covering the screen (a film asked for again before the last one
    // opened) is held by no one once detached: it is closed and deleted instead of
    // leaking. Any other window (a quest) is detached and kept by its owner.
    ReplaceWindow(this, top, CastByTag<CLoader>(top) != nullptr);
  } else {
    OpenWindow(this);
  }
  if (!quest.empty()) {
    if (TSettings* settings = GetSettingsStore()) settings->SetUserString("active_quest", quest);
  }
}

CMovieLoader::~CMovieLoader() = default;

void CMovieLoader::Start() { PlayIntro({"load"}); }

void CMovieLoader::Begin() {
  done_ = 0;
  total_ = questName_.empty() ? 1 : 2;
  SetHandle("loading.degree", 0.0f);
  GetAnimator().Update(0.0f);
  SetSwitchingFlag(true);
  if (TWindow* map = MapAccess().CurrentMap()) MapAccess().SaveState(map);
}

void CMovieLoader::Step() {
  if (done_ == 0) {
    film_ = std::make_unique<CMovie>(this, filmName_);
    film_->ShowFirstPage();
    film_->SetReturnName(questName_);
    done_ = 1;
  } else if (done_ == 1 && !questName_.empty()) {
    if (TWindow* map = MapAccess().CurrentMap()) MapAccess().OpenLocation(map, questName_);
    done_ = 2;
  }
  SetHandle("loading.degree", static_cast<float>(done_) / static_cast<float>(total_));
  GetAnimator().Update(0.0f);
  if (done_ >= total_) {
    state_ = kRevealing;
    Reveal();
  }
}

void CMovieLoader::Reveal() {
  GetAnimator().SetAnimation("go");
  GetAnimator().Update(0.0f);
  // A film without pages would end while it is drawn; it ends once it is opened.
  DrawResult(film_ && film_->CurrentPanel() ? film_.get() : nullptr, {"all"});
}

void CMovieLoader::Finish() {
  CMovie* film = film_.release();
  if (film) OpenWindow(film);
  CloseWindow(this);
  SetSwitchingFlag(false);
}
