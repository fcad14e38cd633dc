/*
 * Runs the life of a popup window: one texture pool shared by the popups, an animator for the
 * look, and an owned list of buttons on top of it. PlaceButtons ties these together, since it
 * fixes the size, records the fader, and only then reads the handles that position the buttons, so
 * buttons must be in the list before it is called. From then on drawing, updates and mouse events
 * go through the list in order, and a click comes back through OnButton, which may ask the
 * recorded fader to hide.
 */
#include "game/screens/dialogs/popup.h"

#include <filesystem>

#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/assets/texture_pool.h"
#include "game/screens/dialogs/choose_player.h"
#include "platform/runtime/log.h"
#include "ui/model_bridge.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

// Null before the first use and again after release, so a later request makes a fresh pool and
// registers the shutdown hook for it again.
TTexturePool* g_popupPool = nullptr;

// The kinds of button a popup's list holds: its own and the player list's rows.
void MoveButton(IButton* button, float x, float y) {
  if (auto* own = CastByTag<TPopupButton>(button)) {
    own->SetPos(x, y);
  } else if (auto* row = CastByTag<CButton<CChoosePlayer>>(button)) {
    row->SetPos(x, y);
  }
}

}  // namespace

TTexturePool* PopupTexturePool() {
  if (!g_popupPool) {
    g_popupPool = new TTexturePool;
    // The pool lives as long as the windows that draw from it.
    AddWindowsShutdownHook(ReleasePopupTexturePool);
  }
  return g_popupPool;
}

void ReleasePopupTexturePool() {
  delete g_popupPool;
  g_popupPool = nullptr;
}

CPopup::CPopup() {
  SetName("popup");
  GetAnimator().SetTexturePool(PopupTexturePool());
}

// The buttons hold a pointer to this popup, so they go while its other members are still whole.
CPopup::~CPopup() { buttons_.clear(); }

void CPopup::Draw() {
  GetAnimator().Draw();
  for (auto& button : buttons_) button->Draw();
}

void CPopup::Update(float dt) {
  // Without a parent or a "start" animation the flag stays false, and the test is repeated at the
  // next update.
  if (!started_ && GetParent() && GetAnimator().GetAnimation("start")) {
    GetAnimator().SetAnimation("start");
    started_ = true;
  }
  GetAnimator().Update(dt);
  for (auto& button : buttons_) button->Update(dt);
}

bool CPopup::OnMouseDown(const TPoint& point) {
  // The size is read again at each step, because a button's handler may change the list during the
  // walk.
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->OnMouseDown(point);
  // A popup without buttons has nothing to click, so a press anywhere closes it.
  if (buttons_.empty()) RequestHide();
  return true;
}

bool CPopup::OnMouseUp(const TPoint& point) {
  // A click may close the dialog, open another or quit the program: the list is walked
  // by index and the walk stops once the windows are gone.
  for (size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->OnMouseUp(point);
    if (!GetWindowManager()) break;
  }
  return true;
}

bool CPopup::OnMouseMove(const TPoint& point) {
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->OnMouseMove(point);
  return false;
}

void CPopup::LogOpened() {
  // The stem drops folder and extension: "effects/route_help.xml" is logged as "route_help".
  LogInfo("Screen: dialog \"%s\"", std::filesystem::path(GetAnimator().GetFileName()).stem().c_str());
}

void CPopup::PlaceButtons(TWindowFader* fader, const std::string& name, int32_t width, int32_t height) {
  // Only a dimension given as 0 is taken from "back": width 0 with height 200 keeps the 200.
  if (width == 0 || height == 0) {
    const TVec2 size = SpriteModelSize(GetAnimator().GetModel("back"));
    // Said in the log: a dialog file without "back" opens as a 0 x 0 window that nobody
    // sees and whose buttons may still take clicks.
    if (size.x == 0.0f && size.y == 0.0f && !GetAnimator().GetModel("back")) {
      LogError("Popup \"%s\" (%s) has no model \"back\" to take its size from", name.c_str(),
               GetAnimator().GetFileName().c_str());
    }
    if (width == 0) width = static_cast<int32_t>(size.x);
    if (height == 0) height = static_cast<int32_t>(size.y);
  }
  const TRect rect = GetRect();
  // Resizes around the present top left corner, which is the final place for a popup without a
  // fader.
  SetRect(TRect(rect.left, rect.top, rect.left + width, rect.top + height));
  UpdateRect();

  fader_ = fader;
  if (fader) {
    // A fader that already has children is not given this popup as well, though the popup still
    // records it and centres itself.
    if (!fader->HasChildren()) fader->AddWrapped(this);
    // Centres on the point (512, 384): a 300 x 200 popup gets x 362 and y 284, and its rectangle
    // ends at (662, 484).
    x_ = 512 - width / 2;
    y_ = 384 - height / 2;
    SetRect(TRect(x_, y_, x_ + width, y_ + height));
    UpdateRect();
  }
  // This centre is relative to the popup's own corner: 300 x 200 gives (150, 100). It is set
  // before the zero-length update, which has to run before the button handles are read below.
  SetHandleVector("pos.h", TVec2(static_cast<float>(width / 2), static_cast<float>(height / 2)));
  GetAnimator().Update(0.0f);
  SetName(name);
  // Panels placed without a fader (the build's statistics) are no dialog of their own.
  if (fader) LogOpened();

  for (auto& button : buttons_) {
    // A button named "ok" looks for "ok_pos". A missing handle also reads as (0, 0), so that
    // button keeps the position it had.
    const TVec2 pos = HandleVector(button->GetName() + "_pos");
    if (pos.x != 0.0f || pos.y != 0.0f) {
      // The fraction is cut off towards zero, so 120.7 becomes 120 and buttons stand on whole
      // pixels.
      MoveButton(button.get(), static_cast<float>(static_cast<int32_t>(pos.x)),
                 static_cast<float>(static_cast<int32_t>(pos.y)));
    }
  }
  // If the popup has its parent by now, this zero-length update already starts "start".
  Update(0.0f);
}

void CPopup::OnButton(const std::string& name) {
  if (name == "ok") RequestHide();
}

void CPopup::SetText(const std::string& textId, const std::string& model) {
  if (auto* text = CastByTag<CText>(GetAnimator().GetModel(model))) text->SetText(Localize(textId));
  GetAnimator().Update(0.0f);
}

void CPopup::SetBoldText(const std::string& textId, const std::string& model) {
  SetBoldValue(Localize(textId), model);
}

void CPopup::SetBoldValue(const std::string& value, const std::string& model) {
  // The value goes between the tags unchanged: "12" becomes "<b>12</b>".
  if (auto* text = CastByTag<CText>(GetAnimator().GetModel(model))) text->SetText("<b>" + value + "</b>");
  GetAnimator().Update(0.0f);
}

void CPopup::SetPicture(const std::string& picture, const std::string& model) {
  // A picture that cannot be loaded leaves the model as it was (the pool logs it).
  const TSafePointer<TTexture*> texture = PopupTexturePool()->GetTexture("images/" + picture);
  if (texture.IsSet()) ShowSpritePicture(GetAnimator().GetModel(model), texture, nullptr);
  GetAnimator().Update(0.0f);
}

TPopupButton* CPopup::AddButton(const std::string& name, const std::string& pictureSet) {
  auto button = std::make_unique<TPopupButton>(GetAnimator().GetTexturePool(), this, name, pictureSet);
  // OnButton is virtual, so the click reaches a subclass's override through this base pointer.
  button->SetHandler(&CPopup::OnButton);
  // Taken before the move, which leaves the local pointer empty. The popup owns the button and the
  // caller only borrows it.
  TPopupButton* added = button.get();
  buttons_.push_back(std::move(button));
  return added;
}

TPopupButton* CPopup::AddTextButton(const std::string& name, const std::string& pictureSet,
                                    const std::string& captionId) {
  std::unique_ptr<TPopupButton> button =
      CreateTextButton(this, GetAnimator().GetTexturePool(), name, pictureSet, captionId);
  TPopupButton* added = button.get();
  buttons_.push_back(std::move(button));
  return added;
}

void CPopup::AppendButton(std::unique_ptr<IButton> button) {
  // Null is dropped here because the walks over the list dereference every entry unchecked.
  if (button) buttons_.push_back(std::move(button));
}

std::unique_ptr<IButton> CPopup::TakeButton(IButton* button) {
  for (auto it = buttons_.begin(); it != buttons_.end(); ++it) {
    if (it->get() != button) continue;
    // Moved out before the erase, which would otherwise destroy the button along with its entry.
    std::unique_ptr<IButton> taken = std::move(*it);
    buttons_.erase(it);
    return taken;
  }
  return nullptr;
}

IButton* CPopup::FindButton(const std::string& name) const {
  for (const auto& button : buttons_) {
    // With duplicate names the earliest added button is found.
    if (button->GetName() == name) return button.get();
  }
  return nullptr;
}

// Null until PlaceButtons has been given a fader, which makes RequestHide do nothing.
TWindowFader* CPopup::GetFader() const { return CastByTag<TWindowFader>(fader_.Get()); }

void CPopup::RequestHide() {
  if (TWindowFader* fader = GetFader()) fader->RequestHide();
}

TVec2 CPopup::HandleVector(const std::string& path) {
  if (CVectorHandle* handle = AsVectorHandle(GetAnimator().GetHandle(path))) return handle->GetValue();
  return TVec2();
}

void CPopup::SetHandleVector(const std::string& path, const TVec2& value) {
  if (CVectorHandle* handle = AsVectorHandle(GetAnimator().GetHandle(path))) handle->SetValue(value);
}

void CPopup::SetHandleFloat(const std::string& path, float value) {
  if (CFloatHandle* handle = AsFloatHandle(GetAnimator().GetHandle(path))) handle->SetValue(value);
}

// Leaves the button out of the owner's list; AddTextButton is what appends it.
std::unique_ptr<TPopupButton> CreateTextButton(CPopup* owner, TTexturePool* pool, const std::string& name,
                                               const std::string& pictureSet, const std::string& captionId) {
  auto button = std::make_unique<TPopupButton>(pool, owner, name, pictureSet);
  button->SetHandler(&CPopup::OnButton);
  button->SetCaption(Localize(captionId), "fonts/buttons_fnt.mvec", 1.0f, 28, 0xFFFFFFFFu);
  return button;
}
