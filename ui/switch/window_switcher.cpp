#include "ui/switch/window_switcher.h"

#include <vector>

#include "anim/core/animation.h"
#include "anim/core/engine_access.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/assets/asset_manager.h"
#include "engine/math/logical_screen.h"
#include "engine/render/render_device.h"
#include "platform/runtime/log.h"
#include "ui/window_manager.h"

namespace {

constexpr char kTextureName[] = "window_switcher";

}  // namespace

float SwitchZoomFactor(const TZoomRect& rect) {
  return rect.w < rect.h ? static_cast<float>(kScreenHeight) / rect.h : static_cast<float>(kScreenWidth) / rect.w;
}

TVec2 SwitchZoomEnd(const TZoomRect& rect, float factor) {
  const float cx = rect.x + rect.w / 2.0f;
  const float cy = rect.y + rect.h / 2.0f;
  return TVec2((512.0f - cx) * factor + 512.0f, (384.0f - cy) * factor + 384.0f);
}

CWindowSwitcherBase::CWindowSwitcherBase(TWindow* source, TWindow* target, const std::string& file)
    : source_(source), target_(target) {
  SetRect(kScreenRect);
  // Without an asset manager (shut down, or in a test) the switch runs without its
  // picture of the old window instead of calling through null.
  if (TAssetManager* assets = GetAssetManager()) {
    texture_ = assets->CreateTexture(kTextureName, kScreenWidth, kScreenHeight, TTexture::kRenderTarget);
  }
  GetAnimator().SetTexturePool(GlobalTexturePool());
  GetAnimator().Load(file, false);
}

CWindowSwitcherBase::~CWindowSwitcherBase() { texture_ = nullptr; }

void CWindowSwitcherBase::Begin() {
  RenderWindow(source_.Get());
  PlayPhase("start");
  ReplaceWindow(this, source_.Get(), false);
  SetSwitchingFlag(true);
}

void CWindowSwitcherBase::PlayPhase(const std::string& name) {
  MakePhaseCurrent(name);
  GetAnimator().Update(0.0f);
}

void CWindowSwitcherBase::MakePhaseCurrent(const std::string& name) {
  phaseAnimation_ = name;
  // A phase whose animation the file lacks ends at once: waiting for it to finish, the
  // switch would hang and hold the screen for ever.
  phaseMissing_ = GetAnimator().GetAnimation(name) == nullptr;
  if (phaseMissing_) {
    LogError("switch: \"%s\" has no animation \"%s\"; the phase ends at once", GetAnimator().GetFileName().c_str(),
             name.c_str());
  }
  GetAnimator().SetAnimation(name);
}

void CWindowSwitcherBase::ShowStill(const std::string& name) {
  GetAnimator().SetAnimation(name);
  GetAnimator().Update(0.0f);
}

bool CWindowSwitcherBase::PhaseEnded() {
  if (phaseMissing_) return true;
  CAnimator::CAnim* current = GetAnimator().GetCurrentAnimation();
  return current && current->GetName() == phaseAnimation_ && !current->IsPlaying();
}

void CWindowSwitcherBase::Update(float dt) {
  GetAnimator().Update(dt);
  if (phase_ == kFirst && PhaseEnded()) {
    phase_ = kSecond;
    OnFirstPhaseEnded();
  }
  if (phase_ == kSecond && PhaseEnded()) OnSecondPhaseEnded();
}

void CWindowSwitcherBase::OnFirstPhaseEnded() {
  // The target is out of the tree, so no walk of its children is running; a change flag
  // it still holds is stale (a restaurant's room built with the map and never shown keeps
  // the one its construction set). Left set, the update before the picture would stop
  // after the first child, and the picture would show the rest as it was built: the room
  // of a restaurant just bought showed the purse from before the purchase.
  if (TWindow* target = target_.Get()) target->ClearChanged();
  RenderWindow(target_.Get());
  MakePhaseCurrent("end");
}

void CWindowSwitcherBase::OnSecondPhaseEnded() { Finish(); }

void CWindowSwitcherBase::Finish() {
  phase_ = kDone;
  if (TWindow* target = target_.Get()) OpenWindow(target);
  CloseWindow(this);
  SetSwitchingFlag(false);
  ActivateTarget();
}

void CWindowSwitcherBase::RenderWindow(TWindow* window) { RenderWindows({window}); }

void CWindowSwitcherBase::RenderWindows(std::initializer_list<TWindow*> windows) {
  TRenderDevice* device = GetRenderDevice();
  if (!texture_.IsNull() && device && device->BeginRenderTarget(texture_.Get())) {
    TWindow* drawing = GetCurrentWindow();
    for (TWindow* window : windows) {
      if (!window) continue;  // a screen deleted meanwhile is not drawn after its free
      window->UpdateTree(0.0f);
      window->DrawTree();
    }
    device->EndRenderTarget();
    // The drawn screen was left current, and the next render-state push clipped to it.
    SetCurrentWindow(drawing);
  }
  if (auto* model = CastByTag<CSpriteAnimModel>(GetAnimator().GetModel("all"))) model->SetTexture(texture_);
}

void CWindowSwitcherBase::SetZoomKeys(const std::string& animation, float scale, const TVec2& position) {
  CAnimator::CAnim* anim = GetAnimator().GetAnimation(animation);
  if (!anim) return;
  if (auto* function = CastByTag<CAnimFunction1D>(anim->GetFunction("scale"))) {
    EditSplineKeys(function->spline, [&](std::vector<TSplineKey<float>>& keys) {
      keys.front().val = 1.0f;
      keys.back().val = scale;
    });
  }
  if (auto* function = CastByTag<CAnimFunction2D>(anim->GetFunction("pos"))) {
    EditSplineKeys(function->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
      keys.front().val = TVec2(512.0f, 384.0f);
      keys.back().val = position;
    });
  }
}

void CWindowSwitcherBase::SetSecondKeyTime(const std::string& animation, const std::string& function, float time) {
  CAnimator::CAnim* anim = GetAnimator().GetAnimation(animation);
  CAnimFunction* found = anim ? anim->GetFunction(function) : nullptr;
  auto edit = [&](auto& keys) {
    if (keys.size() >= 2) keys[1].t = time;
  };
  if (auto* f = CastByTag<CAnimFunction1D>(found)) {
    EditSplineKeys(f->spline, edit);
  } else if (auto* f = CastByTag<CAnimFunction2D>(found)) {
    EditSplineKeys(f->spline, edit);
  }
}
