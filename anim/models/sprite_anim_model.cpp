/*
 * Treats the model's handles as the source for position, scale, angle, pivot and alpha: the
 * loaders fill them, Update copies differences into the sprite and Draw shows it. Texture names
 * are looked up in the owner's atlas first and only then loaded by name. The sprite can be null
 * when a subclass is to provide it, so the methods test for it before use.
 */
#include "anim/models/sprite_anim_model.h"

#include "anim/core/animator.h"
#include "anim/core/binary_fields.h"
#include "engine/assets/batch.h"
#include "engine/binary/binary.h"
#include "engine/render/render_device.h"
#include "engine/sprite/back_sprite.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

CSpriteAnimModel::CSpriteAnimModel(CAnimator* owner, const std::string& name, bool createSprite)
    : CSpriteTransformModel(owner, name) {
  if (createSprite) sprite = std::make_unique<TSprite>();
}

CSpriteAnimModel::~CSpriteAnimModel() = default;

TBatchItem* CSpriteAnimModel::FindAtlasItem(const std::string& name) const {
  TBatch* atlas = GetOwner() != nullptr ? GetOwner()->GetAtlas() : nullptr;
  return atlas != nullptr ? atlas->FindItem(name) : nullptr;
}

void CSpriteAnimModel::ShowAtlasItem(const TBatchItem& item) {
  // The item itself serves as the pointer to its page's texture; the rectangle then narrows the
  // sprite to the item's part of that page.
  SetTexture(static_cast<const TSafePointer<TTexture*>&>(item));
  SetSourceRect(item.rect.left, item.rect.top, item.rect.right, item.rect.bottom);
}

void CSpriteAnimModel::SetPivot(int32_t x, int32_t y) {
  const TVec2 pivot(static_cast<float>(x), static_cast<float>(y));
  // Both copies are set because Update compares them: a pivot given to the sprite alone would be
  // replaced by the handle's at the next update.
  center.SetValue(pivot);
  if (sprite) sprite->SetCentre(pivot.x, pivot.y);
}

void CSpriteAnimModel::Load(TXmlNode& node) {
  // A missing attribute leaves its handle untouched, so a value set by a constructor, such as the
  // background's (512, 384), survives loading.
  const std::string x = node.GetAttribute("x");
  const std::string y = node.GetAttribute("y");
  if (!x.empty()) pos.SetX(StringToFloat(x));
  if (!y.empty()) pos.SetY(StringToFloat(y));
  const std::string scaleText = node.GetAttribute("scale");
  if (!scaleText.empty()) scale.SetValue(StringToFloat(scaleText));
  const std::string angleText = node.GetAttribute("angle");
  if (!angleText.empty()) angle.SetValue(StringToFloat(angleText));
  const std::string transText = node.GetAttribute("trans");
  if (!transText.empty()) trans.SetValue(StringToFloat(transText));
  if (sprite && node.GetAttribute("rend_type") == "add") sprite->SetBlendMode(1);

  const std::string texture = node.GetAttribute("texture");
  if (!texture.empty()) {
    if (TBatchItem* item = FindAtlasItem(texture)) {
      ShowAtlasItem(*item);
    } else {
      SetTexture(texture);
    }
    // The pivot is read only along with a texture, and only when "cent_x" is present; "cent_y"
    // alone has no effect. Unlike in LoadBinary, it applies to atlas items too.
    const std::string cx = node.GetAttribute("cent_x");
    if (!cx.empty()) SetPivot(StringToInt(cx), IntAttribute(node, "cent_y"));
  }
  // This call is virtual: a subclass's Update runs here, before the rest of its own Load has read
  // its attributes.
  Update(0.0f);
}

void CSpriteAnimModel::LoadBinary(SBinary& data) {
  std::string texture;
  float value = 0.0f;
  int16_t centX = 0, centY = 0;
  // The fields have a fixed order, so each must be read even when its value goes unused, or the
  // later ones would be taken from the wrong bytes.
  ReadOptionalString(data, texture);
  if (ReadOptionalFloat(data, value)) pos.SetX(value);
  if (ReadOptionalFloat(data, value)) pos.SetY(value);
  if (ReadOptionalFloat(data, value)) scale.SetValue(value);
  if (ReadOptionalFloat(data, value)) angle.SetValue(value);
  if (ReadOptionalFloat(data, value)) trans.SetValue(value);
  data.ReadByte();  // meaning unknown; skipped whatever it holds
  const bool hasCentX = ReadOptionalI16(data, centX);
  const bool hasCentY = ReadOptionalI16(data, centY);
  // After a failed read the handles already set keep their values, but no texture or pivot is
  // applied.
  if (data.Failed()) return;

  if (!texture.empty()) {
    if (TBatchItem* item = FindAtlasItem(texture)) {
      ShowAtlasItem(*item);  // an atlas item keeps its own pivot
    } else {
      SetTexture(texture);
      // One given coordinate is enough, the other counting as 0: only an x of 20 gives the pivot
      // (20, 0).
      if (hasCentX || hasCentY) SetPivot(hasCentX ? centX : 0, hasCentY ? centY : 0);
    }
  }
  if (sprite) sprite->UpdateTransform();
}

void CSpriteAnimModel::Update(float) {
  if (!sprite) return;
  const TVec2 p = pos.GetValue();
  const TVec2 c = center.GetValue();
  const TVec2 s = scale.GetVector();
  const float a = angle.GetValue();
  const float t = trans.GetValue();
  // Exact comparison is enough because these fields are copied straight from the handles; a sprite
  // at rest skips rebuilding its transform.
  if (sprite->position.x != p.x || sprite->position.y != p.y || sprite->angle != a || sprite->scale.x != s.x ||
      sprite->scale.y != s.y) {
    sprite->position.x = p.x;
    sprite->position.y = p.y;
    sprite->scale = s;
    sprite->angle = a;
    sprite->UpdateTransform();
  }
  const TVec2 spriteCentre = sprite->GetCentre();
  if (spriteCentre.x != c.x || spriteCentre.y != c.y) sprite->SetCentre(c.x, c.y);
  // The sprite keeps alpha within [0, 1]: a fade that overshoots below 0 stays
  // transparent instead of wrapping to opaque.
  if (t != sprite->GetAlpha() || t == 0.0f) sprite->SetAlpha(t);
}

void CSpriteAnimModel::Draw() {
  if (sprite) sprite->Draw();
}

int32_t CSpriteAnimModel::GetWidth() const { return sprite ? sprite->GetWidth() : 0; }

// A model without a sprite measures 0, so a caller that divides by this must test it first, as
// CLineSprite::Update does.
int32_t CSpriteAnimModel::GetHeight() const { return sprite ? sprite->GetHeight() : 0; }

void CSpriteAnimModel::SetTexture(const TSafePointer<TTexture*>& texture) {
  if (sprite) sprite->SetTexture(texture);
}

void CSpriteAnimModel::SetTexture(const std::string& name) {
  if (sprite) sprite->SetTextureByName(name);
}

void CSpriteAnimModel::SetSourceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (sprite) sprite->SetSourceRect(left, top, right, bottom);
}

void CSpriteAloner::Draw() {
  TRenderDevice* device = GetRenderDevice();
  // Leaves before the push, so each push has its pop.
  if (device == nullptr || !sprite) return;
  device->PushRenderState();
  sprite->Draw();
  device->PopRenderState();
}

CBackSpriteAnimModel::CBackSpriteAnimModel(CAnimator* owner, const std::string& name)
    : CSpriteAnimModel(owner, name, false) {
  // The base was told not to create a sprite, so this one fills the empty pointer and the
  // inherited methods work on it unchanged.
  sprite = std::make_unique<TBackSprite>();
  pos.SetValue(TVec2(512.0f, 384.0f));
}
