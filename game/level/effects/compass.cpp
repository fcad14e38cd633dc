/*
 * Steers the compass arrow frame by frame. Start lists the ingredients that the waiting order
 * lacks and the table holds; each Update then checks that list again in Aim, turns the arrow to
 * one target or spins it, and advances the blinking clock that ends the effect. Angles are
 * measured from the point given to PlaceExplosion, so that call belongs before the first Update.
 * Nothing is drawn until Start has run.
 */
#include "game/level/effects/compass.h"

#include <cmath>
#include <vector>

#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/math/float_math.h"
#include "engine/sprite/sprite.h"
#include "game/level/game.h"
#include "game/level/orders/order_item.h"
#include "game/level/place.h"
#include "ui/cursors.h"
#include "ui/model_bridge.h"
#include "ui/window_manager.h"

namespace {
CCompas* g_current = nullptr;

void SetFloat(CAnimator& animator, const std::string& path, float value) {
  if (CFloatHandle* handle = AsFloatHandle(animator.GetHandle(path))) handle->SetValue(value);
}
void SetVector(CAnimator& animator, const std::string& path, TVec2 value) {
  if (CVectorHandle* handle = AsVectorHandle(animator.GetHandle(path))) handle->SetValue(value);
}
}  // namespace

// Extends atan, which covers only the right half-plane, to the full circle, with y pointing up.
// For (-1, 1) the second line gives pi - atan(1) = 3pi/4. The vertical cases are split off because
// they would divide by zero.
float CompassAngle(float x, float y) {
  if (x > 0) return std::atan(y / x);
  if (x < 0) return kPi - std::atan(-y / x);
  if (y > 0) return 1.5707964f;
  if (y < 0) return 4.712389f;
  return 0.0f;
}

CCompas* CCompas::GetCurrent() { return g_current; }

// Becomes the current compass at once, before Start, even while an older one is alive.
CCompas::CCompas(CGame* owner) : owner_(owner) {
  animator_.SetTexturePool(owner->GetTexturePool());
  animator_.Load("effects/kompas.xml", false);
  g_current = this;
}

CCompas::~CCompas() {
  targets_.clear();
  // Only the current one lets go: an older compass ending must not leave a newer one,
  // still running, uncurrent.
  if (g_current == this) g_current = nullptr;
  // At shutdown the window layer (and the cursors with it) may already be gone: setting
  // the cursor then would call into a dead manager.
  if (GetWindowManager()) SetCursor("default");
}

void CCompas::PlaceExplosion(int x, int y) {
  pos_ = TVec2(float(x), float(y));
  SetVector(animator_, "arrow.pos", pos_);
  SetVector(animator_, "expl.cpos.pos", pos_);
}

void CCompas::Start() {
  started_ = true;
  animator_.SetAnimation("idle");
  SetFloat(animator_, "bonus_snd.state", 1.0f);
  SearchTargets();
  clock_.Start(kLife);
  animator_.Update(0.0f);
}

// Rebuilds the list with at most one target for each undone ingredient item. Clearing it destroys
// the entry current_ points to, so that pointer is reset too. Without a waiting order the list
// stays empty.
void CCompas::SearchTargets() {
  targets_.clear();
  current_ = nullptr;
  COrder* order = owner_->GetOrderManager().FindWaitingOrder();
  order_ = order;
  if (!order) return;
  for (const auto& owned : order->GetItems()) {
    Item* item = owned.get();
    if (!CastByTag<Ingr>(item) || item->done) continue;
    std::vector<CPlace*> places;
    owner_->CollectIngredients(item->name, places);
    for (CPlace* place : places) {
      // The first place that holds an ingredient supplies the target; places standing empty are
      // passed over.
      if (place->GetType() != item->name) break;
      CIngridient* ingredient = place->GetIngredient();
      if (!ingredient) continue;
      const TRect& image = ingredient->GetSource();
      // The picture holds two frames side by side, so a quarter of its width is the middle of the
      // left one. An image 100 by 40 at (10, 20) gives the point (35, 40).
      const TVec2 point(ingredient->x + float((image.right - image.left) / 2) * 0.5f,
                        ingredient->y + float(image.bottom - image.top) * 0.5f);
      targets_.push_back(TTarget{TSafePointer<CIngridient*>(ingredient), item, point});
      break;
    }
  }
}

// Chooses this frame's target and updates the arrow and the icon. The former target is noted
// first, because a new search resets current_.
void CCompas::Aim(float dt) {
  const CIngridient* previous = current_ ? shownIngredient_ : nullptr;
  const bool hadTarget = current_ != nullptr;
  COrder* waiting = owner_->GetOrderManager().FindWaitingOrder();
  bool orderChanged = false;
  // An empty list is searched again on each call, so an ingredient put on the table later is still
  // found.
  if (waiting != order_.Get() || targets_.empty()) {
    orderChanged = waiting != order_.Get();
    SearchTargets();
  }
  current_ = nullptr;
  for (auto it = targets_.begin(); it != targets_.end();) {
    // An item was served or its ingredient has gone, so the list is out of date. The restart
    // cannot go on forever: a fresh search takes only undone items with an existing ingredient,
    // and those fail this test.
    if ((it->item && it->item->done) || (it->item && it->ingredient.IsNull())) {
      SearchTargets();
      it = targets_.begin();
      continue;
    }
    // Items marked as waiting are skipped; the first other one becomes the target. If all are
    // waiting, current_ stays null and the arrow spins.
    if (!it->item || !it->item->waiting) {
      current_ = &*it;
      break;
    }
    ++it;
  }
  if (current_ && !current_->ingredient.IsNull()) {
    CIngridient* ingredient = current_->ingredient.Get();
    // Screen y grows downwards while CompassAngle takes y upwards, hence the minus. A target
    // straight above, at an offset of (0, -50), gives pi/2.
    angle_ = CompassAngle(current_->point.x - pos_.x, -(current_->point.y - pos_.y));
    SetFloat(animator_, "arrow.angle", -angle_);
    // The icon and its "go" animation are restarted only when the target changes; doing so every
    // frame would hold the animation at its beginning.
    if (ingredient != previous || !hadTarget || orderChanged) {
      const TRect& image = ingredient->GetSource();
      const TRect left(image.left, image.top, image.right - (image.right - image.left) / 2, image.bottom);
      ShowSpritePicture(animator_.GetModel("icon"), ingredient->GetTexture(), &left);
      SetVector(animator_, "icon.pos", current_->point);
      animator_.SetAnimation("go");
      animator_.Update(0.0001f);
    }
    shownIngredient_ = ingredient;
    return;
  }
  current_ = nullptr;
  shownIngredient_ = nullptr;
  // Spins on from the last aimed angle, so the arrow doesn't jump when its target is lost.
  angle_ += kSpinSpeed * dt;
  SetFloat(animator_, "arrow.angle", -angle_);
  ShowSpritePicture(animator_.GetModel("icon"), TSafePointer<TTexture*>(), nullptr);
}

void CCompas::Update(float dt) {
  Aim(dt);
  animator_.Update(dt);
  // True after 10 s of life and 16 blinks of half a second, so about 18 s after Start.
  if (clock_.Advance(dt)) {
    if (GetWindowManager()) SetCursor("default");
    finished_ = true;
  }
}

void CCompas::DrawOver() {
  // The blend mode is set again before each draw, as the blink count decides it.
  if (auto* arrow = CastByTag<CSpriteAnimModel>(animator_.GetModel("arrow")))
    if (arrow->sprite) arrow->sprite->SetBlendMode(clock_.BlendMode());
  if (started_) animator_.Draw();
}
