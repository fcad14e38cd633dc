#include "game/screens/films/movie.h"

#include <algorithm>

#include "anim/core/engine_access.h"
#include "engine/app/application.h"
#include "engine/app/engine_main.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "engine/math/logical_screen.h"
#include "engine/settings/settings.h"
#include "engine/sound/music_player.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/quest.h"
#include "platform/runtime/log.h"
#include "ui/switch/window_switcher.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

constexpr char kShadowFile[] = "effects/movie_shadow.xml";
constexpr char kCaptionFont[] = "fonts/buttons_fnt.mvec";
constexpr int32_t kCaptionSize = 25;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kButtonMargin = 10.0f;

TMovieLinks g_links;

// The listed window right under the given one that is not a fader, or null: the film
// returns to the screen under the faders, not to a closing fader (the wrong window).
TWindow* WindowUnder(TWindow* window) {
  const std::vector<TWindow*>& listed = TopLevelWindows();
  auto found = std::find(listed.begin(), listed.end(), window);
  while (found != listed.begin()) {
    --found;
    if (!CastByTag<TWindowFader>(*found)) return *found;
  }
  return nullptr;
}

// The last film's folder: playing it turns the credits on.
bool IsCreditsFilm(const std::string& folder) { return folder == "movies/movie8/"; }

// After a film whose folder contains "movie8" the map leads to the main menu.
bool LeadsToMainMenu(const std::string& folder) { return folder.find("movie8") != std::string::npos; }

}  // namespace

void SetMovieLinks(const TMovieLinks& links) { g_links = links; }

CMovie::CMovie(TWindow* /*owner*/, const std::string& folder) : folder_(folder) {
  // The page files are named by appending to the folder: without its slash,
  // "movies/movie1" would look for "movies/movie1film.xml".
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  if (CMusicPlayer* music = GetMusicPlayer()) {
    music->StopEnvironment();
    music->StopAll();
    music->suspended = true;
  }
  SetName("movie");
  SetRect(kScreenRect);
  // No asset manager (shut down, or a test that made none): no pool, not one loading through null.
  if (GetAssetManager()) pool_ = std::make_unique<TTexturePool>();
  atlas_.pool = pool_.get();
  atlas_.Load(folder_);

  LoadPanels();

  shadow_.SetTexturePool(pool_.get());
  shadow_.Load(kShadowFile, false);
  shadow_.SetAnimation("rise");
  shadow_.Update(0.0f);

  CreateButtons();

  subtitles_.Load(folder_ + "subtitles.xml");

  if (IsCreditsFilm(folder_)) {
    if (TSettings* settings = GetSettingsStore()) settings->SetString("credits", "true", "default");
  }
}

CMovie::~CMovie() {
  // Every panel goes before the pool and atlas its framings draw from: a panel deleted
  // after them would release its pictures into a deleted pool.
  for (CMovieView* panel : panels_) {
    if (panel->GetParent() == this) RemoveChild(panel);
    delete panel;
  }
}

void CMovie::LoadPanels() {
  TXmlNode file;
  if (!TXmlNode::LoadXml(folder_ + "film.xml", file)) LogError("film: cannot read %sfilm.xml", folder_.c_str());
  auto addPanel = [this](TXmlNode& window) {
    auto* panel = new CMovieView(this, window);
    panel->Update(0.0f);
    panels_.push_back(panel);
    panel->SetRect(kScreenRect);
  };
  // The WINDOW elements stand at the top of the file.
  for (TXmlNode& top : ChildElements(file, "WINDOW")) {
    TXmlNode window;
    window.CopyFrom(top);
    addPanel(window);
  }
  if (panels_.empty()) {
    LogError("film: %sfilm.xml has no WINDOW; the film ends as it starts", folder_.c_str());
    return;
  }
  current_ = panels_.front();
  AddChild(current_);
}

void CMovie::CreateButtons() {
  close_ = std::make_unique<CButton<CMovie>>(pool_.get(), this, "close", "def");
  close_->SetHandler(&CMovie::OnButton);
  close_->SetPos(kScreenWidth - close_->GetSize().x - kButtonMargin, kButtonMargin);
  close_->SetCaption(Localize("button_name_skip"), kCaptionFont, 1.0f, kCaptionSize, kWhite);

  next_ = std::make_unique<CButton<CMovie>>(pool_.get(), this, "next", "def");
  next_->SetHandler(&CMovie::OnButton);
  next_->SetPos(kButtonMargin, kButtonMargin);
  next_->SetCaption(Localize("button_name_next_frame"), kCaptionFont, 1.0f, kCaptionSize, kWhite);
}

void CMovie::ShowFirstPage() {
  if (current_ && current_->GetParent() == this) RemoveChild(current_);
  subtitles_.clock = 0.0f;
  current_ = nullptr;
  ended_ = false;
  if (panels_.empty()) return;  // the next update ends the film
  current_ = panels_.front();
  const TRect& rect = current_->GetRect();
  current_->SetRect(TRect(0, 0, rect.right - rect.left, rect.bottom - rect.top));
  current_->Restart();
  AddChild(current_);
}

void CMovie::OnButton(const std::string& name) {
  if (name == "close") {
    for (CMovieView* panel : panels_) {
      if (panel->GetParent() == this) RemoveChild(panel);
    }
    End();
  } else if (name == "next") {
    if (!current_) return;
    CMovieView::CFrame* frame = current_->CurrentFrame();
    if (!frame) return;
    subtitles_.FastForward(frame->t - frame->time);
    frame->time = frame->t + 1.0f;
  }
}

void CMovie::End() {
  // Ended once: a second end (Skip pressed in the frame the last page ended) would switch
  // away and close the film twice.
  if (ended_) return;
  ended_ = true;
  if (current_ && current_->GetParent() == this) RemoveChild(current_);

  CMusicPlayer* music = GetMusicPlayer();
  CQuest* quest = nullptr;
  if (!returnName_.empty()) {
    if (g_links.findReturnQuest) quest = g_links.findReturnQuest(returnName_);
    if (!quest) LogError("film: no map element \"%s\" to return to; back to the map", returnName_.c_str());
  }
  if (quest) {
    new CWindowSwitcher<CMovie, CQuest>(this, quest);
    // The switch only keeps the film's picture; the film itself is done (left open, it leaked).
    CloseWindow(this);
  } else {
    if (music) {
      music->PlayMusic("mainmenu");
      music->StopEnvironment();
    }
    TWindow* under = WindowUnder(this);
    if (under) OpenWindow(under);
    CloseWindow(this);
    if (under && g_links.backToMap) {
      g_links.backToMap(under, LeadsToMainMenu(folder_));
    } else if (!under) {
      // A film opened over nothing (a test's bare screen) just closes: there is no window
      // to open again under it.
      LogError("film: no window to return to");
    }
  }
  if (music) music->suspended = false;
}

void CMovie::Update(float dt) {
  shadow_.Update(dt);
  subtitles_.Update(dt);
  if (!ended_) {
    if (!current_) {
      End();  // a film without panels
    } else if (current_->IsFinished()) {
      auto found = std::find(panels_.begin(), panels_.end(), current_);
      if (found == panels_.end() || std::next(found) == panels_.end()) {
        End();
      } else {
        RemoveChild(current_);
        current_ = *std::next(found);
        AddChild(current_);
      }
    }
  }
  close_->Update(dt);
  next_->Update(dt);
}

void CMovie::Draw() {
  shadow_.DrawModel("back");
  shadow_.DrawModel("shadow");
}

void CMovie::DrawOver() {
  subtitles_.Draw();
  close_->Draw();
  next_->Draw();
}

// Each button hears every press and release, as it does every move.
bool CMovie::OnMouseDown(const TPoint& point) {
  next_->OnMouseDown(point);
  close_->OnMouseDown(point);
  return true;
}

bool CMovie::OnMouseUp(const TPoint& point) {
  next_->OnMouseUp(point);
  close_->OnMouseUp(point);
  return true;
}

bool CMovie::OnMouseMove(const TPoint& point) {
  next_->OnMouseMove(point);
  close_->OnMouseMove(point);
  return true;
}
