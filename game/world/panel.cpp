/*
 * Runs a panel whose rectangle follows an animation, so that drawing and hit tests move together.
 * Show loads the animation and fits its path to the current rectangle; MoveIn and Hide then start
 * a slide, and Update copies the animated position back into the rectangle. Everything that slides
 * depends on the flag Show sets, so a panel whose file failed stays where it is. Mouse events,
 * updates and drawing are passed on to the buttons and the optional content.
 */
#include "game/world/panel.h"

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/assets/texture_pool.h"
#include "game/world/collect_panel.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "platform/runtime/log.h"
#include "ui/cursors.h"

namespace {

constexpr char kPanelMoveFile[] = "effects/panel_move.xml";

// The test of a running animation: its active function runs, or it has none and plays.
bool IsRunning(CAnimator& animator) {
  CAnimator::CAnim* current = animator.GetCurrentAnimation();
  return current && current->IsPlaying();
}

}  // namespace

IPanel::IPanel() = default;

IPanel::~IPanel() {
  delete content_;
  content_ = nullptr;
  buttons_.clear();
}

void IPanel::Show(TTexturePool* pool) {
  CAnimator& animator = GetAnimator();
  animator.SetTexturePool(pool);
  animator.Load(kPanelMoveFile, false);
  CAnimator::CAnim* move = animator.GetAnimation("move");
  auto* path = move ? CastByTag<CAnimFunction2D>(move->GetFunction("move")) : nullptr;
  const bool hasBack = CastByTag<CSpriteAnimModel>(animator.GetModel("back")) != nullptr;
  // Without the sprite or the path the slide wrote through a null model and key.
  canSlide_ = hasBack && path && path->spline.Keys().size() >= 2;
  if (!canSlide_) {
    LogError("Panel '%s': '%s' needs a sprite \"back\" and a \"move\" path of two keys; the panel stays put",
             GetName().c_str(), kPanelMoveFile);
    return;
  }
  const TRect& rect = GetRect();
  // The path is fixed from the rectangle as it is now, so the rectangle must be set before Show.
  // With top 500 and bottom 600 the slide starts at y = 600 and ends at 500; keys in between keep
  // the file's values.
  EditSplineKeys(path->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
    keys.front().val = TVec2(static_cast<float>(rect.left), static_cast<float>(rect.bottom));
    keys.back().val = TVec2(static_cast<float>(rect.left), static_cast<float>(rect.top));
  });
}

// Needs the animation Show loads: without its "back" sprite the call does nothing.
void IPanel::SetBackPicture(const std::string& file, float centreX, float centreY) {
  auto* back = CastByTag<CSpriteAnimModel>(GetAnimator().GetModel("back"));
  if (!back) return;
  back->SetTexture(file);
  back->center.SetValue(TVec2(centreX, centreY));
  back->Update(0.0f);
}

bool IPanel::IsMoving() { return IsRunning(GetAnimator()); }

void IPanel::Update(float dt) {
  CAnimator& animator = GetAnimator();
  // The step that ends a slide still moves the panel, so that it stops at the path's
  // last point rather than one step short of it.
  const bool wasRunning = canSlide_ && IsRunning(animator);
  animator.Update(dt);
  if (canSlide_ && (IsRunning(animator) || wasRunning)) {
    const TVec2 pos = animator.GetHandleVector("pos");
    const TRect& rect = GetRect();
    const int32_t left = static_cast<int32_t>(pos.x), top = static_cast<int32_t>(pos.y);
    // Only the corner comes from the animation; width and height are kept. A 300 by 100 panel at
    // (100, 550) becomes (100, 550, 400, 650).
    SetRect(TRect(left, top, left + rect.right - rect.left, top + rect.bottom - rect.top));
    UpdateRect();
  }
  if (content_) content_->Update(dt);
  for (auto& button : buttons_) button->Update(dt);
}

void IPanel::MoveIn() {
  // A call during a slide is dropped, not queued: MoveIn while the panel is still hiding leaves it
  // hidden, and the caller has to ask again.
  if (!canSlide_ || IsMoving()) return;
  GetAnimator().StopAnimation();
  GetAnimator().SetAnimation("move");
  shown_ = true;
  // A first small step puts the rectangle at the start of the path at once, before the next frame.
  Update(0.01f);
}

void IPanel::Hide() {
  if (!canSlide_ || IsMoving()) return;
  GetAnimator().StopAnimation();
  GetAnimator().SetAnimation("hide");
  // The flag falls as the slide begins, so a panel on its way out is already not shown while
  // IsMoving is still true.
  shown_ = false;
}

// Buttons and content get the press even where the picture is transparent; the result tells only
// whether the picture itself was hit.
bool IPanel::OnMouseDown(const TPoint& point) {
  for (auto& button : buttons_) button->OnMouseDown(point);
  if (content_) content_->OnMouseDown(point);
  return HitTestBack(point);
}

bool IPanel::OnMouseUp(const TPoint& point) {
  for (auto& button : buttons_) button->OnMouseUp(point);
  if (content_) content_->OnMouseUp(point);
  return true;
}

bool IPanel::OnMouseMove(const TPoint& point) {
  // The held entity is placed in the parent's coordinates, while buttons and content take the
  // panel's own.
  const TPoint onOwner = LocalToParent(point);
  for (auto& button : buttons_) button->OnMouseMove(point);
  if (content_) content_->OnMouseMove(point);
  lastMouse_ = point;
  if (CEntity* held = owner_ ? owner_->GetHand() : nullptr) {
    held->MoveCentreTo(static_cast<float>(onOwner.x), static_cast<float>(onOwner.y));
    const std::string cursor = held->GetValue("cursor");
    if (!cursor.empty() && cursor != "default") {
      SetCursor(cursor);
      return true;
    }
  }
  const std::string current = GetCursor();
  // A hidden cursor ("none") is left alone; any other special one is reset once no held entity
  // asks for it.
  if (current != "default" && current != "none") SetCursor("default");
  return false;
}

bool IPanel::HitTestBack(const TPoint& point) {
  // A panel its file could not set up is see-through everywhere (its hit test read a null
  // texture).
  if (!canSlide_) return false;
  auto* back = CastByTag<CSpriteAnimModel>(GetAnimator().GetModel("back"));
  TSprite* sprite = back ? back->GetSprite() : nullptr;
  TTexture* texture = sprite ? sprite->GetTexture().Get() : nullptr;
  if (!texture) return false;
  // The point goes in unscaled: panel coordinates serve directly as texture coordinates.
  return texture->IsOpaqueAt(static_cast<float>(point.x), static_cast<float>(point.y));
}

void IPanel::LoadContent(TXmlNode& element) {
  if (content_) content_->LoadTasks(element);
}

void IPanel::SaveContent(TXmlNode& element) {
  if (content_) content_->SaveTasks(element);
}

void IPanel::Draw() {
  GetAnimator().Draw();
  for (auto& button : buttons_) button->Draw();
  if (content_) content_->Draw();
}
