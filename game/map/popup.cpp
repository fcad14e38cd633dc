/*
 * Builds pop-up windows from an animation file, sizes them by their back picture and centres them
 * on a 1024 by 768 screen. A modal message is constructed first and then shown: Show makes its
 * button, puts the window into a fader and starts the animation. From then on the fader controls
 * the closing, and the button only asks it to hide.
 */
#include "game/map/popup.h"

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/assets/asset_manager.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

constexpr int32_t kDefaultWidth = 480, kDefaultHeight = 320;

TTexturePool* GlobalPool() { return GetAssetManager() ? GetAssetManager()->GetGlobalPool() : nullptr; }

}  // namespace

CPopup::CPopup(const std::string& file) {
  LoadAnimator(file, GlobalPool());
  GetAnimator().Update(0.0f);
  // The size of the picture "back", centred on the screen.
  int32_t width = kDefaultWidth, height = kDefaultHeight;
  // Without a "back" sprite of positive size the default holds: 480 by 320 gives left 272 and top
  // 224, so the window spans (272, 224) to (752, 544).
  if (auto* back = CastByTag<CSpriteAnimModel>(GetAnimator().GetModel("back"))) {
    if (back->GetWidth() > 0 && back->GetHeight() > 0) {
      width = back->GetWidth();
      height = back->GetHeight();
    }
  }
  const int32_t left = (1024 - width) / 2, top = (768 - height) / 2;
  SetRect(TRect(left, top, left + width, top + height));
  UpdateRect();
}

void CPopup::SetText(const std::string& model, const std::string& key) {
  // A name that matches no text model is skipped silently.
  if (auto* text = CastByTag<CText>(GetAnimator().GetModel(model))) {
    text->SetText(Localize(key));
    GetAnimator().Update(0.0f);
  }
}

CModalTextMessage::CModalTextMessage(const std::string& file) : CPopup(file) {}

void CModalTextMessage::Show(TWindowFader* fader, const std::string& name) {
  ok_ = std::make_unique<CButton<CModalTextMessage>>(GlobalPool(), this, "ok", "");
  ok_->SetHandler(&CModalTextMessage::OnButton);
  const TRect& rect = GetRect();
  // The position comes from the window's width and height alone, not its place on screen: centred
  // across, with 24 pixels left below the button.
  ok_->SetPos(static_cast<float>((rect.right - rect.left - ok_->GetWidth()) / 2),
              static_cast<float>(rect.bottom - rect.top - ok_->GetHeight() - 24));
  SetName(name);
  fader_ = fader;
  if (fader_) {
    fader_->AddWrapped(this);
    SetExclusiveWindow(fader_);
  }
  GetAnimator().SetAnimation("start");
  GetAnimator().Update(0.0f);
}

void CModalTextMessage::Draw() {
  TWindow::Draw();
  if (ok_) ok_->Draw();
}

void CModalTextMessage::Update(float dt) {
  TWindow::Update(dt);
  if (ok_) ok_->Update(dt);
}

bool CModalTextMessage::OnMouseDown(const TPoint& point) {
  // The button's answer is dropped and true returned, so a press beside the button also counts as
  // handled.
  if (ok_) ok_->OnMouseDown(point);
  return true;
}

bool CModalTextMessage::OnMouseUp(const TPoint& point) {
  if (ok_) ok_->OnMouseUp(point);
  return true;
}

bool CModalTextMessage::OnMouseMove(const TPoint& point) {
  if (ok_) ok_->OnMouseMove(point);
  return true;
}

void CModalTextMessage::OnButton(const std::string& name) {
  // The message does not close itself, since the fader owns it; shown without a fader, it ignores
  // the button.
  if (name == "ok" && fader_) fader_->RequestHide();
}

TWindow* OpenRouteHelpDialog() {
  auto* fader = new TWindowFader("effects/window_level_complete.xml", "effects/fade.xml");
  auto* message = new CModalTextMessage("effects/route_help.xml");
  message->Show(fader, "popup");
  TRect rect = message->GetRect();
  // Both edges move by the same 60 pixels, so the height is kept: a default window goes from
  // 224-544 to 164-484.
  rect.top -= 60;
  rect.bottom -= 60;
  message->SetRect(rect);
  message->UpdateRect();
  // Each word serves as both the text model's name and the localisation key.
  for (const char* key : {"route1", "route2", "route3"}) message->SetText(key, key);
  message->SetResultName("");
  fader->Show();
  return fader;
}
