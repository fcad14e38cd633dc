#pragma once
// The model that shows a text (MODEL type="text", binary model type 2). The text is
// rendered once per change into a render texture by the font registry and drawn with a
// sprite, which the inherited handles "pos", "scale", "angle" and "trans" move, scale,
// turn and fade.

#include <memory>
#include <string>

#include "anim/models/sprite_transform_model.h"
#include "engine/assets/texture.h"
#include "engine/sprite/sprite.h"
#include "engine/text/text_style.h"

class CText : public CSpriteTransformModel {
 public:
  KV_CLASS_TAG(CText, CSpriteTransformModel)

  CText(CAnimator* owner, const std::string& name);
  ~CText() override;

  // Stores the text as given (tags included) and applies it; always true, also when
  // the text fits the box with no size of the font (the previous picture then stays).
  bool SetText(const std::string& text);
  // "<b>" and "<i>" anywhere set the style's bold and italic for good; the four tags
  // are removed and the rest is rendered into the model's texture.
  void ApplyText(const std::string& text);

  void Load(TXmlNode& node) override;
  void LoadBinary(SBinary& data) override;
  // Renders again when the texture was lost; follows the handles, the position
  // truncated to whole pixels.
  void Update(float dt) override;
  void Draw() override;

  const std::string& GetText() const { return text_; }
  TTextStyle& Style() { return style_; }
  const TTextStyle& Style() const { return style_; }
  const TSprite& Sprite() const { return *sprite_; }
  const TSafePointer<TTexture*>& Texture() const { return texture_; }

 private:
  // The sprite takes the handles as they are (not rounded) and rebuilds.
  void PlaceSprite();

  std::unique_ptr<TSprite> sprite_;
  TSafePointer<TTexture*> texture_;
  std::string text_;
  TTextStyle style_;
};
