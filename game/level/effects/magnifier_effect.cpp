/*
 * Draws an enlarged view of the table under the cursor from a picture rendered beforehand.
 * RenderLens searches the wanted ingredients and draws them over the table into a texture; Update
 * moves the lens's triangles to the cursor, and DrawOver draws them with that texture. The picture
 * is not renewed every frame: it is made again when the waiting order changes, when the texture is
 * lost, or when a caller asks for it.
 */
#include "game/level/effects/magnifier_effect.h"

#include <cmath>
#include <vector>

#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/assets/asset_manager.h"
#include "engine/sprite/sprite.h"
#include "game/level/game.h"
#include "game/level/orders/order_item.h"
#include "game/level/place.h"

namespace {
const char* const kFile = "effects/magnifier.xml";
const char* const kLensName = "magn";
const char* const kCoinTypes[] = {"money1", "money2", "money3"};
constexpr float kStep = 0.5235988f;  // 30 degrees
constexpr uint32_t kWhite = 0xFFFFFFFFu;

TVertex RimPoint(float radius, float angle) {
  TVertex vertex;
  vertex.x = radius * std::sin(angle);
  vertex.y = radius * std::cos(angle);
  vertex.colour = kWhite;
  // The bare direction, free of the radius: PlaceLens scales it by the sampling radius, so the
  // drawn and the sampled circle can differ in size.
  vertex.u = std::sin(angle);
  vertex.v = std::cos(angle);
  return vertex;
}
}  // namespace

CMagnifierEffect::TLens BuildLensTemplate(float radius) {
  CMagnifierEffect::TLens lens{};
  for (int k = 0; k < CMagnifierEffect::kLensVertices / 3; ++k) {
    // Angles run downwards from zero: with radius 100 the first triangle's rim points are (0, 100)
    // and about (-50, 86.6).
    lens[k * 3] = RimPoint(radius, -float(k) * kStep);
    lens[k * 3 + 1] = RimPoint(radius, -float(k + 1) * kStep);
    lens[k * 3 + 2].colour = kWhite;  // the centre
  }
  return lens;
}

CMagnifierEffect::TLens PlaceLens(const CMagnifierEffect::TLens& lensTemplate, float sampleRadius, TVec2 cursor,
                                  float width, float height) {
  CMagnifierEffect::TLens lens{};
  for (int i = 0; i < CMagnifierEffect::kLensVertices; ++i) {
    const TVertex& from = lensTemplate[i];
    TVertex& to = lens[i];
    to.x = from.x + cursor.x;
    to.y = from.y + cursor.y;
    to.z = from.z;
    // With the cursor at 400, a sampling radius of 50 and a width of 1000, the rim point with u =
    // 1 samples 450 / 1000 = 0.45. Drawn with radius 100, the same 50 pixels cover 100, an
    // enlargement of two.
    to.u = (sampleRadius * from.u + cursor.x) / width;
    to.v = (sampleRadius * from.v + cursor.y) / height;
    to.colour = kWhite;
  }
  return lens;
}

CMagnifierEffect::CMagnifierEffect(CGame* owner) : owner_(owner) {
  animator_.SetTexturePool(owner->GetTexturePool());
  animator_.Load(kFile, false);
  if (CFloatHandle* sound = AsFloatHandle(animator_.GetHandle("bonus_snd.state"))) sound->SetValue(1.0f);
  animator_.SetAnimation("start");
  sampleRadius_ = animator_.GetHandleFloat("magn2_size");
  finished_ = false;
}

void CMagnifierEffect::Start() {
  RenderLens();
  template_ = BuildLensTemplate(animator_.GetHandleFloat("magn1_size"));
  clock_.Start(kLife);
}

void CMagnifierEffect::AddTargets(const std::string& type) {
  std::vector<CPlace*> places;
  owner_->CollectIngredients(type, places);
  for (CPlace* place : places) {
    CIngridient* ingredient = place->GetIngredient();
    // The type is compared again, so a collected place that is empty or holds something else adds
    // no target.
    if (ingredient && ingredient->GetType() == type) targets_.emplace_back(ingredient);
  }
}

void CMagnifierEffect::SearchTargets() {
  targets_.clear();
  COrder* order = owner_->GetOrderManager().FindWaitingOrder();
  // Remembered even when null, because Update compares it with the current waiting order to see
  // whether the picture is out of date.
  order_ = order;
  if (order) {
    for (const auto& owned : order->GetItems()) {
      const Item* item = owned.get();
      if (CastByTag<Ingr>(item) && !item->done && !item->waiting) AddTargets(item->name);
    }
  }
  for (const char* coin : kCoinTypes) AddTargets(coin);
}

void CMagnifierEffect::RenderLens() {
  // The search comes before the device check, so order_ is up to date even when nothing can be
  // drawn; otherwise Update would see a changed order at each step.
  SearchTargets();
  TAssetManager* assets = GetAssetManager();
  TRenderDevice* device = GetRenderDevice();
  if (!assets || !device) return;  // no lens picture to make: both would be used through null
  if (lensTexture_.IsNull())
    lensTexture_ = assets->CreateTexture(kLensName, kLensWidth, kLensHeight, kTextureRenderTarget);
  if (lensTexture_.IsNull() || !device->PushRenderTarget(lensTexture_.Get())) return;
  owner_->DrawDrawables();
  // The targets go on top of the table's pictures; one that has been freed since the search is
  // skipped.
  for (const auto& target : targets_)
    if (CIngridient* ingredient = target.Get()) ingredient->Draw();
  device->EndRenderTarget();
  lensRendered_ = true;
}

void CMagnifierEffect::Update(float dt) {
  // A device reset deletes the render textures: draw the lens picture again.
  if (lensRendered_ && lensTexture_.IsNull()) RenderLens();
  if (TTexture* texture = lensTexture_.Get()) {
    const TPoint mouse = owner_->GetMousePos();
    const TVec2 cursor(float(mouse.x), float(mouse.y));
    // Computed from the untouched template each time, so cursor moves do not add up in the
    // vertices.
    lens_ = PlaceLens(template_, sampleRadius_, cursor, float(texture->GetWidth()), float(texture->GetHeight()));
    if (CVectorHandle* pos = AsVectorHandle(animator_.GetHandle("pos.h"))) pos->SetValue(cursor);
    animator_.Update(dt);
  }
  // The clock runs even without a lens texture, so the effect still ends when nothing can be
  // drawn.
  const bool over = clock_.Advance(dt);
  if (owner_->GetOrderManager().FindWaitingOrder() != order_.Get()) RenderLens();
  if (over) finished_ = true;
}

void CMagnifierEffect::DrawOver() {
  if (auto* frame = CastByTag<CSpriteAnimModel>(animator_.GetModel("lupa")))
    if (frame->sprite) frame->sprite->SetBlendMode(clock_.BlendMode());
  TRenderDevice* device = GetRenderDevice();
  if (device && !lensTexture_.IsNull()) {  // no device: nothing to draw with (a null call)
    device->SetFilterMode(1);
    device->SetBlendMode(0);
    lensTexture_->Bind();
    device->DrawVertexBuffer(&lensBuffer_, kTriangleList, 0, kLensVertices / 3);
  }
  // Drawn after the lens, so the animation's pictures lie over its edge.
  animator_.Draw();
}
