/*
 * Puts a push button into the scene by wrapping a CBaseButton around a sprite. The constructor
 * builds both from the layer named by "normal"; OnClick and OnMouseOver pass the mouse on to the
 * button, which has ShowRouteHelp as its handler. Activate reaches the same method without the
 * mouse.
 */
#include "game/world/button_entity.h"

#include "engine/assets/batch.h"
#include "anim/models/sprite_anim_model.h"
#include "game/world/route_help.h"
#include "game/world/view.h"
#include "ui/window.h"

CButtonEntity::CButtonEntity(TXmlNode& element, CView* view) : CEntity(element, view) {
  kind_ = "BUTTON";
  if (!animator_) animator_ = NewAnimator();
  auto* sprite = new CSpriteAnimModel(animator_.get(), "button");
  animator_->Models().push_back(sprite);
  animator_->SetAtlas(view_ ? view_->GetAtlas() : nullptr);
  const std::string normal = GetValue("normal");
  // Without a view or this layer button_ stays null, and OnClick and OnMouseOver then answer true
  // without doing anything.
  if (const TBatchImage* picture = view_ ? view_->GetLayer(normal) : nullptr) {
    picture->ApplyTo(*sprite);
    // The sprite is placed by the picture's centre in whole pixels: x 100 and width 41 give 100 +
    // 20 = 120.
    sprite->pos.SetValue(TVec2(static_cast<float>(picture->x + picture->width / 2),
                               static_cast<float>(picture->y + picture->height / 2)));
    button_ = std::make_unique<CBaseButton<CButtonEntity>>(this, view_->GetAtlas(), normal, "");
    button_->SetHandler(&CButtonEntity::ShowRouteHelp);
    button_->SetModel(sprite);
    animator_->Update(0.0f);
    if (view_) view_->AddEntity(this);
  }
  SetPick(false);
  SetClickMode(true);
  CDrawableEntity::SetValue("clickmode", "full");
}

CButtonEntity::~CButtonEntity() {
  ClearSafePointers();
  button_.reset();
}

bool CButtonEntity::OnClick(const TPoint& point) {
  if (!button_) return true;
  // Press and release come together, so one click in the scene is a full button click.
  button_->OnMouseDown(point);
  button_->OnMouseUp(point);
  return true;
}

bool CButtonEntity::OnMouseOver(const TPoint&, const TPoint& current) {
  if (button_) button_->OnMouseMove(current);
  return true;
}

void CButtonEntity::ShowRouteHelp(const std::string&) {
  // Exclusive windows never stack: while the last help is open a click opens no other;
  // a second one would leave the first open with nothing to close it.
  if (routeHelp_.IsSet()) return;
  routeHelp_ = OpenRouteHelp();
}
