#pragma once
// The plain drawable sprite of an animator: one TSprite that follows the model's
// handles. CSpriteAloner draws outside the window's camera transform;
// CBackSpriteAnimModel draws a two-picture background.

#include <cstdint>
#include <memory>
#include <string>

#include "anim/models/sprite_transform_model.h"
#include "engine/sprite/sprite.h"

class TBatchItem;

class CSpriteAnimModel : public CSpriteTransformModel {
 public:
  KV_CLASS_TAG(CSpriteAnimModel, CSpriteTransformModel)

  // With createSprite false the sprite stays empty for the subclass to provide.
  CSpriteAnimModel(CAnimator* owner, const std::string& name, bool createSprite = true);
  ~CSpriteAnimModel() override;

  void LoadBinary(SBinary& data) override;
  void Load(TXmlNode& node) override;
  void Draw() override;
  // Copies the handles into the sprite; dt is not used.
  void Update(float dt) override;
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  virtual void SetTexture(const TSafePointer<TTexture*>& texture);
  virtual void SetTexture(const std::string& name);

  // A region of the texture (texels); the width and height follow it from then on.
  void SetSourceRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  TSprite* GetSprite() const { return sprite.get(); }

  std::unique_ptr<TSprite> sprite;

 protected:
  // The item of the owner's atlas named exactly so, or null.
  TBatchItem* FindAtlasItem(const std::string& name) const;
  // The item's page texture and rectangle.
  void ShowAtlasItem(const TBatchItem& item);
  void SetPivot(int32_t x, int32_t y);
};

class CSpriteAloner : public CSpriteAnimModel {
 public:
  KV_CLASS_TAG(CSpriteAloner, CSpriteAnimModel)

  CSpriteAloner(CAnimator* owner, const std::string& name) : CSpriteAnimModel(owner, name, true) {}
  // Draws with the world transform reset and the clip set to the window being drawn.
  void Draw() override;
};

class CBackSpriteAnimModel : public CSpriteAnimModel {
 public:
  KV_CLASS_TAG(CBackSpriteAnimModel, CSpriteAnimModel)

  // A TBackSprite at the middle of the logical screen, (512, 384).
  CBackSpriteAnimModel(CAnimator* owner, const std::string& name);
};
