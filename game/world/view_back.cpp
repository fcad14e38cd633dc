#include "game/world/view_back.h"

#include <algorithm>

#include "anim/core/animation.h"
#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/assets/asset_manager.h"
#include "engine/math/float_math.h"
#include "engine/math/logical_screen.h"
#include "engine/render/render_device.h"
#include "game/world/construct_view.h"
#include "game/world/entity.h"
#include "game/world/hint_button3.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "ui/cursors.h"
#include "ui/window_manager.h"

namespace {

constexpr char kPictureName[] = "view_back";
constexpr int32_t kPictureWidth = 800;
constexpr int32_t kPictureHeight = 600;

void SetModelText(CAnimator& animator, const char* model, const std::string& text) {
  if (auto* caption = CastByTag<CText>(animator.GetModel(model))) caption->SetText(text);
}

}  // namespace

bool CViewBack::IsSkippable(const std::string& viewName) {
  static const char* const kSkippable[] = {"create_chair", "surop", "lustra", "shitok", "lock_vid", "mechanizm"};
  return std::find(std::begin(kSkippable), std::end(kSkippable), viewName) != std::end(kSkippable);
}

CViewBack::CViewBack(CQuestHost* quest) : quest_(quest) {
  TTexturePool* pool = quest_ ? quest_->GetPool() : nullptr;
  skip_ = std::make_unique<CHintButton3>(pool, this, "skip_quest");
  skip_->SetPos(430.0f, 43.0f);
  skip_->SetHandler(&CViewBack::OnButton);
  if (CText* caption = GetTextModel()) caption->SetText(Localize("button_name_skip"));

  frame_.SetTexturePool(pool);
  frame_.Load("effects/view_back.xml", false);
  if (auto* back = CastByTag<CSpriteAnimModel>(frame_.GetModel("back"))) {
    backWidth_ = static_cast<float>(back->GetWidth());
    backHeight_ = static_cast<float>(back->GetHeight());
  }
  SetRect(kScreenRect);
  if (CVectorHandle* centre = AsVectorHandle(frame_.GetHandle("pos.h"))) {
    const float x = static_cast<float>(TruncToInt((kScreenWidth - backWidth_) * 0.5f + backWidth_ * 0.5f));
    const float y = static_cast<float>(TruncToInt(backHeight_ * 0.5f + 10.0f));
    centre->SetValue(TVec2(x, y));
  }
  frame_.Update(0.01f);
  if (CVectorHandle* skipFrame = AsVectorHandle(frame_.GetHandle("skip_ramka.pos")))
    skipFrame->SetValue(TVec2(513.0f, 62.0f));
}

CViewBack::~CViewBack() {
  // The framed view belongs to the quest: unlinked here, the window tree below does not
  // free it a second time.
  if (CView* view = GetView(); view && view->GetParent() == this) RemoveChild(view);
  skip_.reset();
  viewPicture_ = nullptr;
}

// The framed view is held by a safe pointer: the quest may delete it while the frame
// is up, and a plain pointer would then be used freed.
CView* CViewBack::GetView() const { return CastByTag<CView>(view_.Get()); }

CText* CViewBack::GetTextModel() const { return CastByTag<CText>(skip_->GetAnimator().GetModel("text")); }

// ---- drawing ----------------------------------------------------------------------

void CViewBack::Draw() {
  frame_.DrawModel("dark");
  frame_.DrawModel("view");
}

void CViewBack::DrawOver() {
  for (const char* model : {"back", "skip_ramka", "text_LBC", "text_RBC"}) frame_.DrawModel(model);
  if (attached_ && skipEnabled_) skip_->Draw();
}

// ---- showing and hiding -----------------------------------------------------------

void CViewBack::SetCaptions(CView* view) {
  const std::string name = view ? view->GetName() : std::string();
  skipEnabled_ = IsSkippable(name);
  captionsShown_ = name == "create_chair";
  if (captionsShown_) {
    SetModelText(frame_, "text_LBC", Localize("text_LBC"));
    SetModelText(frame_, "text_RBC", Localize("text_RBC"));
  } else {
    SetTrans("text_LBC.trans", 0.0f);
    SetTrans("text_RBC.trans", 0.0f);
  }
  shown_ = attached_ = false;
  while (!Children().empty()) RemoveChild(Children().front());

  view_ = view;
  if (view && view->IsKindOf(CConstruct::ClassTag())) skip_->SetLocked(true);
  if (view) {
    const TVec2 centre = frame_.GetHandleVector("pos.h");
    view->SetPos(TruncToInt(centre.x - 400.0f), TruncToInt(centre.y - 300.0f));
  }
  RenderViewPicture();
}

void CViewBack::RenderViewPicture() {
  // No asset manager or device yet (or any more): no picture, nothing drawn, rather than
  // load through a global that is not there.
  if (TAssetManager* assets = GetAssetManager())
    viewPicture_ = assets->CreateTexture(kPictureName, kPictureWidth, kPictureHeight, TTexture::kRenderTarget);
  CView* view = GetView();
  TRenderDevice* device = GetRenderDevice();
  if (view && viewPicture_.IsSet() && device) {
    const TRect place = view->GetRect();
    view->SetPos(0, 0);
    if (device->PushRenderTarget(viewPicture_.Get())) {
      // The whole tree, not the bare picture: a view that darkens itself over its
      // children showed lit while fading. The drawn window is put back so the next
      // render state does not take the view's clip.
      TWindow* drawing = GetCurrentWindow();
      view->DrawTree();
      device->EndRenderTarget();
      SetCurrentWindow(drawing);
    }
    view->SetRect(place);
  }
  if (auto* picture = CastByTag<CSpriteAnimModel>(frame_.GetModel("view"))) picture->SetTexture(viewPicture_);
}

void CViewBack::Show() {
  frame_.SetAnimation("show");
  hiding_ = false;
  shown_ = true;
}

void CViewBack::Hide() {
  CView* view = GetView();
  if (!view) {
    skip_->SetLocked(true);
    return;
  }
  view->OnClose();
  if (view->GetParent() == this) RemoveChild(view);
  RenderViewPicture();
  frame_.SetAnimation("hide");
  attached_ = false;
  hiding_ = true;
  skip_->SetLocked(true);
}

void CViewBack::Close() {
  if (CView* view = GetView()) {
    view->OnClose();
    attached_ = false;
    if (view->GetParent() == this) RemoveChild(view);
    LeaveQuest();
  }
}

void CViewBack::LeaveQuest() {
  view_ = nullptr;
  hiding_ = false;
  if (quest_) quest_->RemoveViewBack();
}

// ---- frame ------------------------------------------------------------------------

void CViewBack::SetTrans(const char* handle, float value) {
  if (CFloatHandle* found = AsFloatHandle(frame_.GetHandle(handle))) found->SetValue(value);
}

float CViewBack::Trans() const { return frame_.GetHandleFloat("trans.h"); }

void CViewBack::Update(float dt) {
  if (frame_.GetCurrentAnimationName().empty()) return;
  frame_.Update(dt);
  float t = Trans();
  CView* view = GetView();
  if (shown_ && t == 1.0f && !attached_ && !hiding_ && view) {
    AddChild(view);
    attached_ = true;
    view->OnOpen();
    skip_->SetLocked(false);
    SetTrans("x_ramka.trans", 1.0f);
    if (skipEnabled_) SetTrans("skip_ramka.trans", 1.0f);
    if (captionsShown_) {
      SetTrans("text_LBC.trans", 1.0f);
      SetTrans("text_RBC.trans", 1.0f);
    }
    SetCursor("default");
  }
  if (shown_ && skipEnabled_) skip_->Update(dt);
  if (shown_ && hiding_) {
    // The decorations vanish at once while the darkening and the picture fade out. A
    // fade that ended within this very update has nothing left to run: the frame
    // leaves below in the same update rather than staying at a level put back to 1.
    shown_ = false;
    SetTrans("x_ramka.trans", 0.0f);
    if (skipEnabled_) SetTrans("skip_ramka.trans", 0.0f);
    if (captionsShown_) {
      SetTrans("text_LBC.trans", 0.0f);
      SetTrans("text_RBC.trans", 0.0f);
    }
  }
  if (!shown_ && hiding_ && t == 0.0f) LeaveQuest();
}

// ---- input ------------------------------------------------------------------------

bool CViewBack::OnMouseDown(const TPoint& point) {
  if (skipEnabled_) {
    if (skip_->IsStateOff()) skip_->OnMouseDown(point);
    // A press on the skip tab is the skip button's, never a click beside the close-up:
    // closing here would lock the button before its release could skip.
    if (attached_ && skip_->HitTest(point)) return true;
    const std::string name = GetView() ? GetView()->GetName() : std::string();
    if (name != "lock_vid" && name != "mechanizm" && name != "shitok") return true;
  }
  CView* view = GetView();
  if (!view) return true;
  const TRect& area = view->GetRect();
  if (area.left <= point.x && point.x < area.right && area.top <= point.y && point.y < area.bottom) return true;
  CAnimator::CAnim* current = frame_.GetCurrentAnimation();
  if (!current || !current->IsPlaying()) Hide();
  return true;
}

bool CViewBack::OnMouseUp(const TPoint& point) {
  if (skipEnabled_ && skip_->IsStateOff()) skip_->OnMouseUp(point);
  return true;
}

bool CViewBack::OnMouseMove(const TPoint& point) {
  if (CEntity* held = quest_ ? quest_->GetHand() : nullptr) held->DragCentreTo(point.x, point.y);
  if (skipEnabled_ && skip_->IsStateOff()) skip_->OnMouseMove(point);
  return true;
}

void CViewBack::OnButton(const std::string& name) {
  if (!quest_ || quest_->GetHand() || name != "skip_quest") return;
  if (CView* view = GetView()) view->CallScriptFunction("OnSkip", "");
}
