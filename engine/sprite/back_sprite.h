#pragma once
// A wide background made of two atlas pictures side by side across 1280 texels; the
// second picture is stored in its atlas turned a quarter turn clockwise.

#include "engine/sprite/sprite.h"

class TBatchImage;

class TBackSprite : public TSprite {
 public:
  // Two 1024 x 768 quads showing whole textures, 256 texels apart.
  TBackSprite();
  // Quads shaped after the two atlas images (rectangles in texels of 1024 x 1024 pages).
  TBackSprite(const TBatchImage& first, const TBatchImage& second);
  // The alpha is kept as given, without the upper limit of TSprite.
  void SetAlpha(float alpha) override;
  ~TBackSprite() override;

  bool HitTest(int32_t x, int32_t y) const override;
  void Draw() override;
  void UpdateTransform() override;
  void Rebuild() override {}

  // Both textures with their atlas words; nothing else changes.
  void SetTextures(const TSafePointer<TTexture*>& first, const TSafePointer<TTexture*>& second);

 private:
  void BuildQuad(int first, float halfW, float halfH, const float us[4], const float vs[4]);

  TSafePointer<TTexture*> second_;
  bool madeFromImages_ = false;
  // The rectangles of the two images, kept by value: the images may go first, and a
  // pointer into them would then read freed records.
  TRect firstRect_;
  TRect secondRect_;
};
