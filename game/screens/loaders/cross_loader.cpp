/*
 * Drives a journey through the states of CLoader::Update. During the intro OnButton hands the
 * chosen city to GoTo, which makes the map, and UpdateIntro plays the route's path before it calls
 * Begin. Begin puts the loader in the old map's place, Step loads one stage per update and moves
 * the airplane by the share done, and Reveal starts the zoom; once that has played, the base class
 * opens the map. The name from Route() ties the steps together, so source_ and mapName_ must match
 * the names in the animation file.
 */
#include "game/screens/loaders/cross_loader.h"

#include <cmath>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/animator.h"
#include "anim/core/handle.h"
#include "anim/core/spline.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/app/engine_main.h"
#include "engine/assets/asset_manager.h"
#include "engine/settings/settings.h"
#include "game/quest/build_tools.h"
#include "game/screens/loaders/map_access.h"
#include "platform/runtime/log.h"
#include "ui/window_manager.h"

namespace {

constexpr char kCrossLoaderFile[] = "effects/loader.xml";
constexpr char kAtlasFolder[] = "dialogs/loader/";

struct TCityButton {
  const char* name;
  const char* picture;
};
// The name serves as button name, model name and, for a city, map name; the picture is separate
// because the first row spells the two differently.
constexpr TCityButton kCityButtons[] = {
    {"brooklin", "brooklyn"}, {"paris", "paris"}, {"maldives", "maldives"}, {"close", "close"}};

TVec2 ModelCentre(CAnimator& animator, const std::string& model) {
  return animator.GetHandleVector(model + ".pos");
}

}  // namespace

// The base gets an empty file name and loads nothing, so that the atlas can be set before the file
// is loaded here.
CCrossLoader::CCrossLoader(TWindow* oldMap) : CLoader(std::string()) {
  TMapAccess& access = MapAccess();
  oldMap_ = oldMap;
  source_ = oldMap ? access.Name(oldMap) : std::string();
  CAnimator& animator = GetAnimator();
  TAssetManager* assets = GetAssetManager();
  TBatch* atlas = assets ? assets->FindBatch(kAtlasFolder) : nullptr;
  animator.SetAtlas(atlas);
  animator.Load(kCrossLoaderFile, false);
  animator.SetAnimation("reset");
  animator.Update(0.0f);
  if (oldMap) oldMap->AddChild(this);

  for (const TCityButton& city : kCityButtons) {
    auto button = std::make_unique<CBaseButton<CCrossLoader>>(this, atlas, city.name, city.picture);
    button->SetHandler(&CCrossLoader::OnButton);
    button->SetModel(animator.GetModel(city.name));
    buttons_.push_back(std::move(button));
  }
  if (auto* caption = CastByTag<CText>(animator.GetModel("loading_text"))) caption->SetText(Localize("loading_caption"));
  for (auto& button : buttons_) {
    const std::string name = button->GetName();
    if (name != "paris" && name != "maldives") continue;
    // A city without a map is shown closed as well: open, it would light up and its click
    // would only shut the screen (such a journey is refused).
    if (source_ != name && !(oldMap && access.CanTravelTo(oldMap, name) && access.Exists(name))) {
      button->Disable();
    } else {
      const TVec2 centre = ModelCentre(animator, name);
      button->OnMouseMove(TPoint(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y)));
    }
  }
  // This first update takes the state from kCreated to kIntro and starts the "progress" animation
  // before the constructor returns.
  Update(0.0f);
}

CCrossLoader::~CCrossLoader() { buttons_.clear(); }

void CCrossLoader::Draw() { GetAnimator().Draw(); }

bool CCrossLoader::IsCurrent(const std::string& animation) {
  return GetAnimator().GetCurrentAnimationName() == animation;
}

void CCrossLoader::OnButton(const std::string& name) {
  if (state_ != kCreated && state_ != kIntro) return;
  TWindow* oldMap = oldMap_.Get();
  if (name != "close") {
    if (oldMap && MapAccess().CanTravelTo(oldMap, name) && MapAccess().Exists(name)) {
      for (auto& button : buttons_) button->OnMouseMove(TPoint(0, 0));
      GoTo(name);
    } else {
      // A refused journey ends like a click on "close": UpdateIntro leaves once this animation has
      // played.
      GetAnimator().SetAnimation("close");
    }
  } else if (!IsCurrent("close")) {
    GetAnimator().SetAnimation("close");
  }
  if (TSettings* settings = GetSettingsStore()) settings->SetUserString("fly_done", "true");
}

void CCrossLoader::GoTo(const std::string& mapName) {
  chosen_ = true;
  mapName_ = mapName;
  TMapAccess& access = MapAccess();
  TWindow* current = access.CurrentMap();
  map_ = access.Create(mapName, 0);
  // The old map stays the current one until the new one is revealed: made current now,
  // the half-loaded new map would take the old one's clicks and saves during the journey.
  access.MakeCurrent(current);
  MoveAirplane();
}

// The route animation is not played but sampled: its splines are read at a point from 0 to 10 that
// follows the build, not the time. With 3 of 12 steps done the airplane stands at 2.5 and
// shkala.degree is 0.25. GoTo calls this before total_ is counted, which puts the airplane at the
// start.
void CCrossLoader::MoveAirplane() {
  CAnimator& animator = GetAnimator();
  CAnimator::CAnim* route = animator.GetAnimation(Route());
  // A journey of no steps stands at its start: 0 / 0 would put NaN into the handles.
  const float t = total_ > 0 ? static_cast<float>(done_) * 10.0f / static_cast<float>(total_) : 0.0f;
  if (route) {
    auto* angle = CastByTag<CAnimFunction1D>(route->GetFunction("angle"));
    auto* pos = CastByTag<CAnimFunction2D>(route->GetFunction("pos"));
    if (angle) SetHandle("airplane.angle", angle->spline.GetValue(t));
    if (CVectorHandle* handle = AsVectorHandle(animator.GetHandle("airplane.pos")); handle && pos)
      handle->SetValue(pos->spline.GetValue(t));
  } else {
    // Said, not read: a missing route would leave the airplane unmoved with no word why.
    LogError("Journey: \"%s\" has no route \"%s\"", kCrossLoaderFile, Route().c_str());
  }
  SetHandle("shkala.degree", total_ > 0 ? static_cast<float>(done_) / static_cast<float>(total_) : 0.0f);
  animator.Update(0.0f);
}

// The journey owns the map it made: a journey closed before the reveal deletes it, or
// the new map would leak.
void CCrossLoader::Leave() {
  if (TWindow* parent = GetParent()) parent->RemoveChild(this);
  map_.reset();
  CloseWindow(this);
}

// Runs on each update of the intro and passes the second check twice for a chosen city: first when
// the animation playing at the choice has ended, which starts "path", then when "path" has ended,
// which begins the build. Closing is tested first, so it wins over a chosen city.
void CCrossLoader::UpdateIntro() {
  if (IsCurrent("close") && AnimationDone()) {
    Leave();
    return;
  }
  if (!chosen_ || !AnimationDone()) return;
  if (pathShown_) {
    state_ = kBuilding;
    Begin();
    return;
  }
  CAnimator& animator = GetAnimator();
  CAnimator::CAnim* path = animator.GetAnimation("path");
  // One "path" animation serves all the routes: its function is pointed at the chosen one, such as
  // "paris_maldives.trans".
  if (auto* function = path ? path->GetFunction("path") : nullptr) function->SetTargetPath(Route() + ".trans");
  SetHandle("loading_text.trans", 1.0f);
  SetHandle("load_kontur.trans", 1.0f);
  animator.SetAnimation("path");
  animator.Update(0.0f);
  pathShown_ = true;
}

bool CCrossLoader::RevealDone() { return IsCurrent("go") && AnimationDone(); }

void CCrossLoader::Begin() {
  TMapAccess& access = MapAccess();
  TWindow* oldMap = oldMap_.Get();
  if (oldMap) {
    // The loader and the location panel must leave the old map before it is closed below, or they
    // would go with it. The panel then has no parent until LoadMapStage gives it to the new map at
    // the first stage.
    oldMap->RemoveChild(this);
    TWindow* panel = access.LocationPanel();
    if (panel && panel->GetParent() == oldMap) oldMap->RemoveChild(panel);
  }
  DetachSharedToolsPanel();
  OpenWindow(this);
  if (oldMap) CloseWindow(oldMap);
  total_ = map_ ? access.LoadFile(map_.get()) : 0;
  done_ = 0;
  GetAnimator().Update(0.0f);
  SetSwitchingFlag(true);
}

void CCrossLoader::Step() {
  if (!map_) return;
  if (LoadMapStage()) DrawResult(map_.get(), {"all"});
  MoveAirplane();
  // The animator is moved on by 0.1 for each percent done, rounded up, so the jumps grow with the
  // build: step 1 of 8 is 12.5 percent, which makes 13 updates or 1.3 seconds, and the last step
  // makes 100. A total of 0 counts as 100 percent and reveals at the first step.
  const float percent = total_ > 0 ? static_cast<float>(done_) * 100.0f / static_cast<float>(total_) : 100.0f;
  const int updates = percent > 0.0f ? static_cast<int>(std::ceil(percent)) : 0;
  for (int i = 0; i < updates; ++i) GetAnimator().Update(0.1f);
  lastAdvance_ = static_cast<float>(updates) * 0.1f;
  if (done_ >= total_) {
    state_ = kRevealing;
    Reveal();
  }
}

void CCrossLoader::Reveal() {
  CAnimator& animator = GetAnimator();
  CAnimator::CAnim* zoom = animator.GetAnimation("go_on");
  auto* scale = zoom ? CastByTag<CAnimFunction1D>(zoom->GetFunction("scale")) : nullptr;
  auto* pos = zoom ? CastByTag<CAnimFunction2D>(zoom->GetFunction("pos")) : nullptr;
  // The zoom's last position is set so that the chosen city ends at the centre (512, 384). For a
  // label at (600, 300) and a final scale of 4 it is (-88 * 4 + 512, 84 * 4 + 384) = (160, 720),
  // which cancels the label's scaled offset of (352, -336). The key lists are tested first because
  // back() on an empty one is undefined.
  if (scale && pos && !scale->spline.Keys().empty() && !pos->spline.Keys().empty()) {
    const float s = scale->spline.Keys().back().val;
    const TVec2 label = animator.GetHandleVector(mapName_ + ".pos");
    EditSplineKeys(pos->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
      keys.back().val = TVec2((512.0f - label.x) * s + 512.0f, (384.0f - label.y) * s + 384.0f);
    });
  }
  if (CAnimator::CAnim* go = animator.GetAnimation("go")) {
    if (CAnimFunction* function = go->GetFunction("label")) function->SetTargetPath(mapName_ + ".trans");
    if (CAnimFunction* function = go->GetFunction("path")) function->SetTargetPath(Route() + ".trans");
  }
  animator.SetAnimation("go");
  animator.Update(0.0f);
  // From here the new map is the current one, the switch that GoTo put off; map_ still owns it
  // until OpenMap releases it.
  MapAccess().MakeCurrent(map_.get());
}

bool CCrossLoader::OnMouseDown(const TPoint& point) {
  // After the choice presses no longer reach the buttons, yet they still count as handled.
  if (chosen_) return true;
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->OnMouseDown(point);
  return true;
}

bool CCrossLoader::OnMouseUp(const TPoint& point) {
  // A click may choose the city or close the journey: the list stays, the loader too.
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->OnMouseUp(point);
  return true;
}

bool CCrossLoader::OnMouseMove(const TPoint& point) {
  // Once the build has begun the buttons no longer react to the pointer.
  if (state_ == kCreated || state_ == kIntro)
    for (auto& button : buttons_) button->OnMouseMove(point);
  return true;
}
