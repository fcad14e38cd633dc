/*
 * Lights the table ingredients that the first waiting order still lacks, over a darkened screen.
 * Construction loads the main animator and, for a pick-up, keeps the point where the item lay.
 * Start then asks the order what is missing, chooses matching places and gives each chosen
 * ingredient a highlight animator of its own. That choice is made once, so later changes to the
 * order do not move the lights. Update and DrawOver run the main animator and the highlights
 * together, but the main one alone decides when the effect ends.
 */
#include "game/level/effects/spectacles_effect.h"

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "game/level/effects/pick_effect.h"
#include "game/level/game.h"
#include "game/level/ingredient.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_item.h"
#include "game/level/place.h"
#include "ui/model_bridge.h"

namespace {
const char* const kFile = "effects/spectacles.xml";
const char* const kHighlightFile = "effects/spectacles_ingr.xml";

// Cuts from the middle to the right edge: an image from 40 to 100 gives 70 to 100 at full height.
TRect RightHalf(const TRect& image) {
  return TRect(image.left + (image.right - image.left) / 2, image.top, image.right, image.bottom);
}
}  // namespace

// An empty result lights nothing, yet Start still plays the darkening. Two open "egg" items and a
// done one give egg = 2.
std::map<std::string, int> NeededIngredients(const COrder* order) {
  std::map<std::string, int> needed;
  if (!order || order->GetStateValue() != TOrderState::kOpen) return needed;
  for (const auto& item : order->GetItems())
    if (CastByTag<Ingr>(item.get()) && !item->done && !item->waiting) ++needed[item->name];
  return needed;
}

std::vector<CIngridient*> ChooseLitIngredients(
    const std::map<std::string, int>& needed,
    const std::function<std::vector<CIngridient*>(const std::string&)>& placesOf) {
  std::vector<CIngridient*> lit;
  for (const auto& [name, count] : needed) {
    int left = count;
    for (CIngridient* ingredient : placesOf(name)) {
      if (left == 0) break;
      // An empty place does not use up the count: with 2 needed and places a, null, b, c, the lit
      // ones are a and b.
      if (!ingredient) continue;
      lit.push_back(ingredient);
      --left;
    }
  }
  return lit;
}

CSpectaclesBlurEffect::CSpectaclesBlurEffect(CGame* owner, CIngridient* picked) : owner_(owner), panelMode_(false) {
  animator_.SetTexturePool(owner->GetTexturePool());
  animator_.Load(kFile, false);
  if (picked) {
    const TRect right = RightHalf(picked->GetSource());
    ShowSpritePicture(animator_.GetModel("spectacles"), picked->GetTexture(), &right);
    pickedAt_ = PickStartPoint(picked->x, picked->y, picked->GetSource());
  }
}

CSpectaclesBlurEffect::CSpectaclesBlurEffect(CGame* owner) : owner_(owner), panelMode_(true) {
  animator_.SetTexturePool(owner->GetTexturePool());
  animator_.Load(kFile, false);
}

void CSpectaclesBlurEffect::Highlight(CIngridient& ingredient) {
  auto highlight = std::make_unique<CAnimator>();
  highlight->SetTexturePool(owner_->GetTexturePool());
  highlight->Load(kHighlightFile, false);
  // A highlight file without "pos.h", a file without its sprite ("ingr", "spectacles"), a
  // main file whose "init" has no flight "spect_tr" (or no keys in it), and a spectacles
  // pick-up given no item: each step that needs the missing part is skipped, not read
  // through a null pointer or past an empty list.
  if (CVectorHandle* pos = AsVectorHandle(highlight->GetHandle("pos.h")))
    pos->SetValue(PickStartPoint(ingredient.x, ingredient.y, ingredient.GetSource()));
  const TRect right = RightHalf(ingredient.GetSource());
  ShowSpritePicture(highlight->GetModel("ingr"), ingredient.GetTexture(), &right);
  highlight->Update(0.0f);
  highlight->SetAnimation("init");
  highlights_.push_back(std::move(highlight));
  lit_.push_back(&ingredient);
}

void CSpectaclesBlurEffect::Start() {
  const auto placesOf = [this](const std::string& name) {
    std::vector<CPlace*> places;
    owner_->CollectIngredients(name, places);
    std::vector<CIngridient*> held;
    // An empty place gives null here; ChooseLitIngredients drops it, so Start can dereference what
    // comes back.
    for (CPlace* place : places) held.push_back(place->GetIngredient());
    return held;
  };
  const auto needed = NeededIngredients(owner_->GetOrderManager().FindWaitingOrder());
  for (CIngridient* ingredient : ChooseLitIngredients(needed, placesOf)) Highlight(*ingredient);
  animator_.SetAnimation("init");
  if (panelMode_) return;
  // Needs "init" to be current already. Only the first key is replaced, so the flight leaves from
  // where the item lay and keeps the file's later keys.
  CAnimator::CAnim* init = animator_.GetCurrentAnimation();
  if (auto* flight = init ? CastByTag<CAnimFunction2D>(init->GetFunction("spect_tr")) : nullptr)
    EditSplineKeys(flight->spline, [&](std::vector<TSplineKey<TVec2>>& keys) { keys[0].val = pickedAt_; });
}

void CSpectaclesBlurEffect::Update(float dt) {
  finished_ = false;
  animator_.Update(dt);
  if (animator_.GetHandleFloat("back.trans") == 0.0f) finished_ = true;
  for (auto& highlight : highlights_) highlight->Update(dt);
}

void CSpectaclesBlurEffect::DrawOver() {
  // The highlights are drawn after the darkening so that they lie on top of it.
  animator_.Draw();
  for (auto& highlight : highlights_) highlight->Draw();
}
