/*
 * Gives the parts of an order card their animated icons and tracks whether each part is delivered.
 * Placing an item builds its animator from an XML file, writes its spot into the "pos.h" handle
 * and fits the icon to a box; moving, showing, hiding and drawing then go through that animator.
 * Before that those calls draw nothing, so an item can exist unplaced. One Fill finishes a plain
 * item, while a counted one needs as many as its target and then takes the same final step.
 */
#include "game/level/orders/order_item.h"

#include <algorithm>
#include <cmath>

#include "anim/core/anim_event.h"
#include "anim/core/handle.h"
#include "anim/models/common_handle.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "game/level/game.h"
#include "game/level/ingredient.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_templates.h"

// Works as a claim on the item: after one success, further calls fail until the flag is cleared,
// as Fill does.
bool Item::StartWaiting() {
  if (waiting) return false;
  waiting = true;
  return true;
}

Ingr::Ingr(const CTemplate_Ingr& source, COrder* owner)
    : Item(source.name, owner), types(source.types), icon(source.icon) {}

Ingr::~Ingr() {
  if (animator_ && sharedText_) animator_->RemoveModel("itext", false);
}

CGame* Ingr::Game() const { return order ? order->GetGame() : nullptr; }

void Ingr::Place(float showDelay, float px, float py, float boxW, float boxH) {
  delay = showDelay;
  x = px, y = py;
  animator_ = std::make_unique<CAnimator>();
  animator_->SetTexturePool(order ? order->GetPool() : nullptr);
  // No label without a screen or a type: it was asked of a null screen, or for the first
  // of an empty list.
  if (CGame* game = Game(); game && !types.empty()) {
    // The label joins the models before LoadAndPlace runs, because that looks up "itext" to
    // position it.
    sharedText_ = game->SetHintText(types.front(), "ingr");
    if (sharedText_) animator_->Models().push_back(sharedText_);
  }
  LoadAndPlace("effects/ingr.xml", "icons/" + icon, boxW, boxH);
}

void Ingr::LoadAndPlace(const std::string& file, const std::string& iconTexture, float boxW, float boxH) {
  animator_->Load(file, true);
  if (CVectorHandle* pos = AsVectorHandle(animator_->GetHandle("pos.h"))) pos->SetValue(TVec2(x, y));
  const TVec2 size = animator_->GetHandleVector("size");
  w = size.x, h = size.y;
  if (auto* picture = CastByTag<CSpriteAnimModel>(animator_->GetModel("iicon"))) {
    picture->SetTexture(iconTexture);
    picture->pos.SetValue(animator_->GetHandleVector("icon_rel_pos"));
  }
  if (auto* text = CastByTag<CText>(animator_->GetModel("itext"))) text->pos.SetValue(animator_->GetHandleVector("text_rel_pos"));
  FitIcon(boxW, boxH);
  if (CAnimator::CAnim* show = animator_->GetAnimation("show")) {
    // The first event of "show" is moved to the item's own delay, so items given different delays
    // appear one after another.
    if (!show->Events().empty()) show->Events().front()->t = delay;
  }
  // A path from the point to itself takes 0 / 100 = 0 seconds; it replaces the file's keys, so
  // "repos" holds the item at its place.
  StartMove(TVec2(x, y), TVec2(x, y));
  animator_->Update(0.00001f);
}

// Rewrites every 2D path of "repos" as two keys, the second timed by distance over speed: (0, 0)
// to (30, 40) is 50 units, so 0.5 seconds.
void Ingr::StartMove(TVec2 from, TVec2 to) {
  if (!animator_) return;
  CAnimator::CAnim* repos = animator_->GetAnimation("repos");
  if (!repos) return;
  for (const auto& function : repos->Functions()) {
    auto* path = CastByTag<CAnimFunction2D>(function.get());
    if (!path) continue;
    const TVec2 d = to - from;
    path->spline.ClearKeys();
    path->spline.AddPoint(0.0f, 0.5f, from.x, from.y);
    path->spline.AddPoint(std::sqrt(d.x * d.x + d.y * d.y) / kMoveSpeed, 0.5f, to.x, to.y);
  }
  animator_->RunAnimation("repos");
}

// Starts from where the picture is now, not from x and y, which already hold the goal of a move
// still under way.
void Ingr::MoveTo(float px, float py) {
  StartMove(animator_ ? animator_->GetHandleVector("pos.h") : TVec2(x, y), TVec2(px, py));
  x = px, y = py;
}

// Shifts a running move without restarting it: both keys get the same offset and keep their times,
// so speed and remaining time don't change.
void Ingr::MoveBy(float dx, float dy) {
  x += dx, y += dy;
  if (!animator_) return;
  if (CVectorHandle* pos = AsVectorHandle(animator_->GetHandle("pos.h"))) pos->SetValue(pos->GetValue() + TVec2(dx, dy));
  if (CAnimator::CAnim* repos = animator_->GetAnimation("repos")) {
    for (const auto& function : repos->Functions()) {
      auto* path = CastByTag<CAnimFunction2D>(function.get());
      if (!path || path->spline.Keys().size() != 2) continue;
      // Must be a copy, since ClearKeys empties the path before the keys are added back.
      const auto keys = path->spline.Keys();
      path->spline.ClearKeys();
      for (const auto& key : keys) path->spline.AddPoint(key.t, key.k, key.val.x + dx, key.val.y + dy);
    }
  }
}

bool Ingr::Accepts(const std::string& type) const {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// Only the picture's longer side is measured: 50 x 100 in a 40 x 40 box gives 40 / 100 = 0.4,
// drawn as 20 x 40.
void Ingr::FitIcon(float boxW, float boxH) {
  auto* picture = animator_ ? CastByTag<CSpriteAnimModel>(animator_->GetModel("iicon")) : nullptr;
  if (!picture) return;
  const float pw = static_cast<float>(picture->GetWidth());
  const float ph = static_cast<float>(picture->GetHeight());
  // A missing or sizeless icon keeps scale 1: fitted, its 0 width or height would divide
  // by zero.
  float scale = 1.0f;
  if (picture->GetSprite() && picture->GetSprite()->GetTexture().IsSet() && pw > 0.0f && ph > 0.0f)
    scale = ph > pw ? boxH / ph : boxW / pw;
  picture->scale.SetValue(scale);
}

float Ingr::GetIconScale() const {
  auto* picture = animator_ ? CastByTag<CSpriteAnimModel>(animator_->GetModel("iicon")) : nullptr;
  return picture ? picture->scale.GetValue() : 1.0f;
}

void Ingr::Draw() {
  if (!animator_) return;
  if (sharedText_) {
    // Every item needing this ingredient shares the label: put it at this item first, or
    // every item would draw it where the last one placed it.
    for (CHandle* model : animator_->Models()) {
      if (auto* vectors = CastByTag<CCommonHandle<CVectorHandle>>(model)) vectors->Update(0.0f);
      if (auto* floats = CastByTag<CCommonHandle<CFloatHandle>>(model)) floats->Update(0.0f);
    }
    sharedText_->Update(0.0f);
  }
  animator_->Draw();
}

// The step of 0.1 applies the hiding at once instead of on the next frame. The active flag stays
// as it was.
void Ingr::Hide() {
  if (!animator_) return;
  animator_->SetAnimation("hide_now");
  animator_->Update(0.1f);
}

void Ingr::Show() {
  active = true;
  if (animator_) animator_->SetAnimation("show");
}

void Ingr::Update(float dt) {
  if (animator_) animator_->Update(dt);
}

void Ingr::Fill() {
  done = true;
  active = false;
  StopWaiting();
}

Collector::Collector(const CTemplate_Ingr& source, COrder* owner) : Ingr(source, owner) {}

// Waiting is set from the start, so a search for free items passes over the collector until
// ShowColouredIcon clears it. The label here is the file's own text, so sharedText_ stays null.
void Collector::Place(float showDelay, float px, float py, float boxW, float boxH) {
  delay = showDelay;
  x = px, y = py;
  animator_ = std::make_unique<CAnimator>();
  animator_->SetTexturePool(order ? order->GetPool() : nullptr);
  waiting = true;
  LoadAndPlace("effects/collector.xml", "icons/" + icon + "_grey", boxW, boxH);
  if (auto* text = CastByTag<CText>(animator_->GetModel("itext"))) text->SetText(Localize(name));
}

// With a target of 3 the third call completes the item; while the target is 0 it only counts.
void Collector::Fill() {
  ++count;
  if (target != 0 && count >= target) Ingr::Fill();
}

// Once above 0 the target is fixed, so taking ingredients off the table later doesn't lower it.
// Types with 2 and 1 on the table give 3, shown as "1/3" after one Fill.
void Collector::Refresh() {
  if (target == 0) {
    if (CGame* game = Game())
      for (const std::string& type : types) target += game->CountIngredients(type);
  }
  if (!animator_) return;
  if (auto* text = CastByTag<CText>(animator_->GetModel("ind")))
    text->SetText(std::to_string(count) + "/" + std::to_string(target));
  animator_->Update(0.0f);
}

void Collector::ShowColouredIcon() {
  if (coloured_) return;
  coloured_ = true;
  if (auto* picture = animator_ ? CastByTag<CSpriteAnimModel>(animator_->GetModel("iicon")) : nullptr)
    picture->SetTexture("icons/" + icon);
  waiting = false;
}
