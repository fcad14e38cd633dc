/*
 * Lets callers that hold plain CHandle pointers work on sprite and text models without knowing
 * their classes. Functions given a model cast it by class tag first, so one of another kind is
 * left unchanged or measures (0, 0).
 */
#include "ui/model_bridge.h"

#include "anim/core/animator.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "anim/models/text_model_creators.h"

CHandle* NewSpriteModel(CAnimator* owner, const std::string& name) { return new CSpriteAnimModel(owner, name); }

void ShowSpritePicture(CHandle* model, const TSafePointer<TTexture*>& texture, const TRect* source) {
  CSpriteAnimModel* sprite = CastByTag<CSpriteAnimModel>(model);
  if (!sprite) return;
  sprite->SetTexture(texture);
  // With no rectangle, the shown part is whatever SetTexture leaves.
  if (source) sprite->SetSourceRect(source->left, source->top, source->right, source->bottom);
}

TVec2 SpriteModelSize(CHandle* model) {
  const CSpriteTransformModel* sprite = CastByTag<CSpriteTransformModel>(model);
  if (!sprite) return TVec2();
  return TVec2(static_cast<float>(sprite->GetWidth()), static_cast<float>(sprite->GetHeight()));
}

CHandle* NewCaptionModel(CAnimator* owner, const std::string& name, int32_t boxWidth, int32_t boxHeight,
                         const std::string& text, const std::string& font, int32_t size, uint32_t colour) {
  if (!owner) return nullptr;
  // The box arrives already shrunk: for a 101 by 51 picture at scale 1, CButton passes 90 by 40.
  CText* caption = CreateTextModelEx(owner, name, text, font, static_cast<float>(size), colour, "center", "center",
                                     0.0f, static_cast<float>(boxWidth), static_cast<float>(boxHeight));
  // A failed creation adds nothing, so no null enters the list here.
  if (caption) owner->Models().push_back(caption);
  return caption;
}

void SetCaptionText(CHandle* model, const std::string& text) {
  if (CText* caption = CastByTag<CText>(model)) caption->SetText(text);
}
