/*
 * Builds an entity from its XML element and keeps its picture, its sprite and its text values in
 * step. The value table is filled first, because the picture, click mode, draw flag and location
 * are all derived from it. The model holds the integer rectangle used for hit tests and saving,
 * while the sprite "entity" in the animator shows the same picture placed by its centre; SetModel
 * and SetPos move both together. Save writes the model and the value table back to XML.
 */
#include "game/world/drawable_entity.h"

#include <algorithm>

#include "engine/assets/batch.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/assets/texture.h"
#include "engine/math/float_math.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"

// A checked cast: a model of another kind under that name (a text, a particle system)
// would otherwise be used as a sprite, reading memory it does not have.
CSpriteAnimModel* FindSpriteModel(CAnimator* animator, const std::string& name) {
  return animator ? CastByTag<CSpriteAnimModel>(animator->GetModel(name)) : nullptr;
}

// Virtual calls made while this constructor runs, SetValue among them, reach this class's versions
// and not an override further down.
CDrawableEntity::CDrawableEntity(TXmlNode& element, CView* view) {
  view_ = view;
  location_ = kEntityInView;
  id_ = element.GetAttribute("id");
  kind_ = "DRAW";
  ReadAttributes(element);
  ReadFlags(element);
  TakePictureFromLayer();
  ApplyDrawValue();
}

void CDrawableEntity::TakePictureFromLayer() {
  // Any text but "full", an absent value included, is written back to the table as "alpha".
  SetClickMode(GetValue("clickmode") == "full");
  modelName_ = GetValue("defModel");
  if (modelName_.empty()) modelName_ = id_;
  if (const TBatchImage* layer = view_ ? view_->GetLayer(modelName_) : nullptr) {
    // Both branches leave a model behind, so model_ can be read below without a null check. The
    // qualified call bypasses an override of SetModel.
    CDrawableEntity::SetModel(layer, true);
  } else {
    MakeOwnModel();
  }
  // Without a texture there are no pixels to test, so the whole rectangle has to take the hit.
  if (!model_->textured) SetClickMode(true);
  ApplyStateValue();
}

void CDrawableEntity::ApplyDrawValue() {
  if (FlagFromText(GetValue("draw"), true)) {
    SetDraw(true);
  } else {
    draw_ = false;
    CDrawableEntity::SetValue("draw", "false");
  }
}

CDrawableEntity::~CDrawableEntity() {
  ClearSafePointers();
  if (animator_) animator_->Clear();
}

void CDrawableEntity::ReadAttributes(TXmlNode& element) {
  std::string name, value;
  element.ResetAttributes();
  while (element.NextAttribute(name, value)) {
    // The id lives in id_ and Save writes it as an attribute of its own; kept here too, it would
    // also end up among the FLAGS.
    if (name != "id") SetValue(name, value);
  }
  element.ResetAttributes();
}

void CDrawableEntity::ReadFlags(TXmlNode& element) {
  ForEachFlag(element, [this](const std::string& name, const std::string& value) { SetValue(name, value); });
  element.ResetChildren();
}

// A state not listed here leaves location_ as it was, which is kEntityInView straight after
// construction.
void CDrawableEntity::ApplyStateValue() {
  const std::string state = GetValue("state");
  if (state.empty()) {
    SetValue("state", "view");
    location_ = kEntityInView;
  } else if (state == "hand") {
    location_ = kEntityInHand;
  } else if (state == "panel") {
    location_ = kEntityInPanel;
  } else if (state == "TOOLS") {
    location_ = kEntityInTools;
  }
}

CQuestHost* CDrawableEntity::GetQuest() const { return view_ ? view_->GetQuest() : nullptr; }

std::unique_ptr<CAnimator> CDrawableEntity::NewAnimator() const {
  auto animator = std::make_unique<CAnimator>();
  CQuestHost* quest = GetQuest();
  animator->SetTexturePool(quest ? quest->GetPool() : nullptr);
  animator->SetAtlas(view_ ? view_->GetAtlas() : nullptr);
  return animator;
}

CSpriteAnimModel* CDrawableEntity::EntitySprite() const { return FindSpriteModel(animator_.get(), "entity"); }

void CDrawableEntity::Destroy() {
  if (view_) view_->DeleteEntity(this);
}

void CDrawableEntity::Detach() {
  if (view_) view_->DetachEntity(this);
}

TPoint CDrawableEntity::ModelCentre() const {
  if (!model_) return TPoint(0, 0);
  // Integer halves: x 10 with width 5 gives a centre of 12.
  return TPoint(model_->x + model_->width / 2, model_->y + model_->height / 2);
}

bool CDrawableEntity::HitTest(const TPoint& point) const {
  return model_ && HitTestAt(model_->x, model_->y, point);
}

bool CDrawableEntity::HitTestAt(int32_t left, int32_t top, const TPoint& point) const {
  if (!model_) return false;
  if (point.x < left || point.x > left + model_->width || point.y < top || point.y > top + model_->height) return false;
  if (wholeRect_) return true;
  const TTexture* texture = model_->texture.Get();
  // A picture without a texture (or of no size) has no pixels to read: asking it would read
  // through null or divide by zero.
  if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return false;
  // The rectangle's right and bottom edges count as hits, but the pixel read stays on
  // the picture's own texels: the edge reads the last column or row, not the neighbour
  // beside it on the atlas page.
  const TRect& source = model_->source;
  // The click's offset in the picture is carried over to the atlas page. With left 100 and source
  // columns 64 to 96, a click at 132 gives 96 and is clamped to 95, the last own column. The inner
  // max keeps the upper bound from falling below the lower one when the source is empty, which
  // std::clamp does not allow.
  const int32_t column = std::clamp(source.left + point.x - left, source.left, std::max(source.left, source.right - 1));
  const int32_t row = std::clamp(source.top + point.y - top, source.top, std::max(source.top, source.bottom - 1));
  // Asked by the texel's centre as a fraction of the page, never as ambiguous pixels.
  return texture->IsOpaqueAt((static_cast<float>(column) + 0.5f) / static_cast<float>(texture->GetWidth()),
                             (static_cast<float>(row) + 0.5f) / static_cast<float>(texture->GetHeight()));
}

void CDrawableEntity::Save(TXmlNode& node) {
  node.SetAttribute("id", id_);
  if (model_) {
    TXmlNode* model = node.AddChild("MODEL");
    model->SetAttribute("textured", model_->textured ? "true" : "false");
    model->SetAttribute("tex_name", model_->name);
    model->SetAttribute("master", model_->master);
    model->SetAttribute("x", model_->x);
    model->SetAttribute("y", model_->y);
    model->SetAttribute("w", model_->width);
    model->SetAttribute("h", model_->height);
    model->SetAttribute("lev", model_->level);
  }
  if (!values_.empty()) {
    TXmlNode* flags = node.AddChild("FLAGS");
    for (const auto& [name, value] : values_) flags->SetAttribute(name, value);
  }
}

void CDrawableEntity::Draw() {
  // A hidden entity can still show its effects: with draw_ off, only the "shine" and "stars"
  // models named by the flags are drawn, not the picture.
  if (!animator_) return;
  if (draw_) {
    animator_->Draw();
    return;
  }
  if (FlagFromText(GetValue("glow_effect"), false)) {
    animator_->DrawModel("shine");
    animator_->DrawModel("stars");
  }
  if (FlagFromText(GetValue("shine_effect"), false)) {
    animator_->DrawModel("shine");
  }
}

void CDrawableEntity::Update(float dt) {
  if (animator_) animator_->Update(dt);
}

void CDrawableEntity::SetValue(const std::string& name, const std::string& value) {
  auto [stored, added] = values_.try_emplace(name);
  // On a replacement the old name and value are taken off before the new ones are added. Storing
  // "state" = "view" counts 5 + 4 = 9 bytes; changing it to "panel" gives 9 - 9 + 10 = 10.
  if (!added) storedBytes_ -= name.size() + stored->second.size();
  storedBytes_ += name.size() + value.size();
  stored->second = value;
}

void CDrawableEntity::EraseValue(const std::string& name) {
  auto stored = values_.find(name);
  if (stored == values_.end()) return;
  // Counted off before the erase, which invalidates the iterator.
  storedBytes_ -= name.size() + stored->second.size();
  values_.erase(stored);
}

void CDrawableEntity::RecountStoredValues() {
  storedBytes_ = 0;
  for (const auto& [name, value] : values_) storedBytes_ += name.size() + value.size();
}

std::string CDrawableEntity::GetValue(const std::string& name) const {
  // A missing name reads as an empty string, so callers cannot tell it from a value stored empty.
  auto found = values_.find(name);
  return found == values_.end() ? std::string() : found->second;
}

void CDrawableEntity::SetModel(const TBatchImage* image, bool keepPlace) {
  // Taken before the model is replaced, since the new size would give another centre. With no
  // model yet it is (0, 0).
  const TPoint oldCentre = ModelCentre();
  if (image) {
    model_ = std::make_unique<TBatchImage>(*image);
    // Only the private copy loses its texture; the layer's record stays as it is.
    if (!FlagFromText(GetValue("draw_main"), true)) model_->textured = false;
    if (!animator_) {
      animator_ = NewAnimator();
      animator_->Models().push_back(new CSpriteAnimModel(animator_.get(), "entity"));
    }
    if (model_->textured) {
      if (CSpriteAnimModel* light = FindSpriteModel(animator_.get(), "light")) model_->ApplyTo(*light);
    }
    if (CSpriteAnimModel* sprite = EntitySprite()) {
      model_->ApplyTo(*sprite);
      const TPoint centre = ModelCentre();
      sprite->pos.SetValue(TVec2(static_cast<float>(centre.x), static_cast<float>(centre.y)));
      sprite->scale.SetValue(1.0f);
      sprite->Update(0.0f);
    }
  }
  // The new picture is centred on the old centre: from x 100 and width 40 the centre is 120, so a
  // new width of 60 puts x at 90. A null image keeps the old model, and this step then leaves it
  // in place.
  if (!keepPlace && model_) {
    model_->x = oldCentre.x - model_->width / 2;
    model_->y = oldCentre.y - model_->height / 2;
    const TPoint centre = ModelCentre();
    const TVec2 at(static_cast<float>(centre.x), static_cast<float>(centre.y));
    // A "pos.h" vector handle, when the animator has one, takes the position in place of the
    // sprite's own "entity.pos".
    if (CVectorHandle* posH = animator_ ? AsVectorHandle(animator_->GetHandle("pos.h")) : nullptr) {
      posH->SetValue(at);
    } else if (CVectorHandle* pos = animator_ ? AsVectorHandle(animator_->GetHandle("entity.pos")) : nullptr) {
      pos->SetValue(at);
    }
  }
}

void CDrawableEntity::SetPos(float x, float y) {
  if (!model_) return;
  // TruncToInt: a huge or NaN position from a script would make a plain cast undefined.
  model_->x = TruncToInt(x);
  model_->y = TruncToInt(y);
  if (CSpriteAnimModel* sprite = EntitySprite()) {
    // The centre comes from the truncated corner, so sprite and hit rectangle agree: x 10.7 with
    // width 5 gives corner 10 and centre 12.
    const TPoint centre = ModelCentre();
    sprite->pos.SetValue(TVec2(static_cast<float>(centre.x), static_cast<float>(centre.y)));
    sprite->Update(0.0f);
  }
}

void CDrawableEntity::SetDraw(bool draw) {
  draw_ = draw;
  SetValue("draw", draw ? "true" : "false");
}

void CDrawableEntity::SetClickMode(bool full) {
  wholeRect_ = full ? 1 : 0;
  SetValue("clickmode", full ? "full" : "alpha");
}

void CDrawableEntity::MakeOwnModel() {
  model_ = std::make_unique<TBatchImage>(nullptr, "", 0, 0, 0, 0);
  // With no size, and the inclusive edges of HitTestAt, a whole-rectangle test hits only the
  // corner point itself.
  model_->width = model_->height = 0;
  model_->textured = false;
  if (animator_) animator_->Clear();
  animator_ = NewAnimator();
  animator_->Models().push_back(new CSpriteAnimModel(animator_.get(), "entity"));
}
