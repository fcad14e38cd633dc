#include "ui/window_fader.h"

#include <set>

#include "anim/core/animation.h"
#include "anim/core/engine_access.h"
#include "engine/assets/asset_manager.h"
#include "engine/math/logical_screen.h"
#include "engine/render/render_device.h"
#include "platform/runtime/log.h"
#include "ui/model_bridge.h"
#include "ui/window_manager.h"

namespace {

// Render-texture names held by living faders. Each fader draws into a texture of its
// own, so two faders animating at once never show each other's picture; a name is
// reused once its fader is gone.
std::set<std::string> g_textureNames;

std::string TakeTextureName() {
  std::string name = "fader";
  for (int i = 1; g_textureNames.count(name); ++i) name = "fader_" + std::to_string(i);
  g_textureNames.insert(name);
  return name;
}

bool HasEnded(CAnimator& animator, const char* name) {
  CAnimator::CAnim* current = animator.GetCurrentAnimation();
  return current && current->GetName() == name && !current->IsPlaying();
}

}  // namespace

TWindowFader::TWindowFader(const std::string& windowFile, const std::string& fadeFile)
    : textureName_(TakeTextureName()) {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  fade_.SetTexturePool(GlobalTexturePool());
  GetAnimator().Load(windowFile, false);
  fade_.Load(fadeFile, false);
  OpenWindow(this);
}

TWindowFader::~TWindowFader() {
  // Live dialogs go here too, not with the window part, so that while they are deleted
  // their fader is still whole and they can ask it how it closed.
  while (HasChildren()) {
    TWindow* child = Children().front();
    RemoveChild(child);
    wrapped_.push_back(child);
  }
  std::vector<TWindow*> wrapped;
  wrapped.swap(wrapped_);
  for (TWindow* window : wrapped) delete window;
  texture_ = nullptr;
  g_textureNames.erase(textureName_);
}

void TWindowFader::Draw() {
  fade_.Draw();
  if (!HasChildren()) GetAnimator().Draw();
}

void TWindowFader::Update(float dt) {
  if (hideRequest_) Hide();
  GetAnimator().Update(dt);
  fade_.Update(dt);
  if (HasEnded(GetAnimator(), "show")) {
    GetAnimator().StopAnimation();
    std::vector<TWindow*> wrapped;
    wrapped.swap(wrapped_);
    for (TWindow* window : wrapped) AddChild(window);
    // The log says when a dialog starts to answer clicks and when it is gone.
    if (HasChildren()) LogInfo("Screen: dialog \"%s\" takes clicks", Children().front()->GetName().c_str());
  } else if (HasEnded(GetAnimator(), "hide")) {
    GetAnimator().StopAnimation();
    finished_ = true;
    // Still on top and taking presses until its owner closes it.
    LogInfo("Screen: dialog \"%s\" faded out", DialogName().c_str());
  }
}

void TWindowFader::OnLeftList(bool belowTop) {
  leftListBelowTop_ = belowTop;
  LogInfo("Screen: dialog \"%s\" closed", DialogName().c_str());
}

std::string TWindowFader::DialogName() const {
  if (HasChildren()) return Children().front()->GetName();
  return wrapped_.empty() ? std::string() : wrapped_.front()->GetName();
}

bool TWindowFader::OnMouseDown(const TPoint& point) {
  hideRequest_ = true;
  return true;
}

void TWindowFader::AddWrapped(TWindow* window) {
  if (!window || HasChildren()) return;  // a null window would be drawn and deleted
  wrapped_.push_back(window);
}

void TWindowFader::Show() {
  if (GetAnimator().GetCurrentAnimationName() == "show") return;
  GetAnimator().SetAnimation("show");
  fade_.SetAnimation("show");
  RenderWrapped();
  Update(0.0f);
}

void TWindowFader::Hide() {
  hideRequest_ = false;
  if (!HasChildren()) return;
  while (HasChildren()) {
    TWindow* child = Children().front();
    RemoveChild(child);
    wrapped_.push_back(child);
  }
  RenderWrapped();
  GetAnimator().SetAnimation("hide");
  fade_.SetAnimation("hide");
  Update(0.0f);
}

TWindow* TWindowFader::FindWindow(const std::string& name) const {
  for (TWindow* window : wrapped_) {
    if (window->GetName() == name) return window;
  }
  return nullptr;
}

void TWindowFader::RenderWrapped() {
  // Without an asset manager or a device (tests, shutdown) there is no texture to make
  // or nothing to draw with, and neither is used through null; "window" still gets what
  // the fader holds.
  if (texture_.IsNull()) {
    if (TAssetManager* assets = GetAssetManager()) {
      texture_ = assets->CreateTexture(textureName_, kScreenWidth, kScreenHeight, TTexture::kRenderTarget);
    }
  }
  TRenderDevice* device = GetRenderDevice();
  if (device && device->BeginRenderTarget(texture_.Get())) {
    TWindow* drawing = GetCurrentWindow();
    for (TWindow* window : wrapped_) {
      window->UpdateTree(0.0f);
      window->DrawTree();
    }
    device->EndRenderTarget();
    // A wrapped window was left current, and the next render-state push clipped to it.
    SetCurrentWindow(drawing);
  }
  ShowSpritePicture(GetAnimator().GetModel("window"), texture_, nullptr);
}
