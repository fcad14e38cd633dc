#pragma once
// An ingredient on the table: the left half of its two-frame atlas picture at natural
// size, fading in and out over two seconds. Its place spawns it and watches it.

#include <string>

#include "engine/assets/texture.h"
#include "engine/math/rect.h"
#include "engine/math/vertex.h"
#include "engine/render/render_device.h"
#include "engine/safe/safe_pointer.h"
#include "game/level/table_object.h"

class CPlace;
class TBatch;

class CIngridient : public IObject {
 public:
  KV_CLASS_TAG(CIngridient, IObject)

  enum TFade : int32_t { kFadingIn = 0, kFadingOut = 1, kSteady = 2 };

  CIngridient(int32_t x, int32_t y, int32_t level, const std::string& type, const std::string& id, CPlace* place);
  // The quad points into the object itself.
  CIngridient(const CIngridient&) = delete;
  CIngridient& operator=(const CIngridient&) = delete;

  // Takes the image's rectangle and page from the table atlas; an image the atlas
  // lacks leaves the ingredient without a picture.
  void SetTexture(const std::string& name, TBatch* atlas);

  // The left half of the picture, blended by its alpha, unfiltered.
  void Draw() override;
  void Update(float dt) override;
  // Inside the drawn left half and on a pixel that is not fully transparent.
  virtual bool HitTest(int32_t px, int32_t py) const;
  virtual const std::string& GetId() const { return id_; }
  virtual const std::string& GetType() const { return type_; }

  const std::string& GetTextureName() const { return textureName_; }
  CPlace* GetPlace() const { return place_; }
  const TRect& GetSource() const { return source_; }
  const TSafePointer<TTexture*>& GetTexture() const { return texture_; }

  // Recoloured at once: drawn before its next update, a fresh ingredient would show one
  // fully opaque frame before fading in.
  void StartFadeIn() {
    alpha = 0.0f, fade = kFadingIn;
    ColourQuad();
  }
  void StartFadeOut() { fade = kFadingOut; }
  bool IsFadingOut() const { return fade == kFadingOut; }
  bool IsRemoved() const { return removed_; }

  TSafePointerInterface<CIngridient*>& SafePointers() { return watchers_; }

  float alpha = 1.0f;
  int32_t fade = kSteady;
  bool hintShown = false;

 private:
  // Places the quad on the left half of the source rectangle; colours from alpha.
  void BuildQuad();
  void ColourQuad();

  TRect source_{0, 0, 0, 0};
  TVertex quad_[4];
  TVertexBuffer buffer_{quad_, 4};
  TSafePointer<TTexture*> texture_;
  std::string textureName_;
  std::string type_;
  std::string id_;
  CPlace* place_ = nullptr;
  bool removed_ = false;
  TSafePointerInterface<CIngridient*> watchers_;
};
