#pragma once
// A button whose four state pictures (normal, down, move, gray) are swapped on a sprite
// model. A click calls a member function of the owner with the button's name; it fires
// on the release over the button, wherever the press happened.

#include <string>

#include "anim/core/handle.h"
#include "ui/buttons/button_images.h"
#include "ui/buttons/ibutton.h"
#include "ui/model_bridge.h"

template <class T>
class CBaseButton : public IButton {
 public:
  KV_CLASS_TAG(CBaseButton, IButton)
  using Handler = void (T::*)(const std::string& name);

  // State pictures "buttons/" + image (+ "_down", "_move", "_gray") from the pool; an
  // empty image name means the button's name.
  CBaseButton(T* owner, TTexturePool* pool, const std::string& name, const std::string& image)
      : IButton(name), owner_(owner) {
    images_.LoadFromPool(pool, image.empty() ? name : image);
  }
  // State pictures image (+ "_down", ...) of an atlas.
  CBaseButton(T* owner, TBatch* atlas, const std::string& name, const std::string& image)
      : IButton(name), owner_(owner) {
    images_.LoadFromAtlas(atlas, image.empty() ? name : image);
  }

  void SetHandler(Handler handler) { handler_ = handler; }
  // The model that shows the state pictures; it shows the normal one at once.
  void SetModel(CHandle* model) {
    model_ = model;
    Show(images_.normal);
  }
  CHandle* GetModel() const { return model_.Get(); }
  void SetHitRect(const TRect& rect) { hitRect_ = rect; }

  void Disable() {
    disabled_ = true;
    Show(images_.gray);
  }
  void Enable() {
    disabled_ = false;
    // With its part of the texture too: an atlas button's pictures share one page, and
    // the texture alone would leave the gray picture's part shown.
    Show(images_.normal);
  }
  bool IsDisabled() const { return disabled_; }
  bool IsHover() const { return hover_; }

  // The extra hit rectangle, else the picture scaled about the model's position.
  bool HitTest(const TPoint& point) const {
    if (hitRect_.Contains(point)) return true;
    return SpriteModelHit(model_.Get(), images_.width, images_.height, static_cast<float>(point.x),
                          static_cast<float>(point.y));
  }

  bool OnMouseDown(const TPoint& point) override {
    if (disabled_) return false;
    if (!HitTest(point)) {
      hover_ = false;
      return false;
    }
    Show(images_.down);
    hover_ = true;
    return true;
  }
  bool OnMouseMove(const TPoint& point) override {
    if (disabled_) return false;
    if (!HitTest(point)) {
      if (hover_) Show(images_.normal);
      hover_ = false;
      return false;
    }
    if (!hover_) Show(images_.move);
    hover_ = true;
    return true;
  }
  bool OnMouseUp(const TPoint& point) override {
    if (disabled_) return false;
    hover_ = false;
    Show(images_.normal);
    if (!HitTest(point)) return false;
    // An owner that never set a handler gets no call (it would go through a null member
    // pointer). The name is copied: the handler may delete the button.
    const std::string name = name_;
    if (owner_ && handler_) (owner_->*handler_)(name);
    return true;
  }

  const TButtonImages& Images() const { return images_; }
  int32_t GetWidth() const { return images_.width; }
  int32_t GetHeight() const { return images_.height; }

 protected:
  // The model is held by safe pointer and may be missing or gone (its animator freed it):
  // showing and hit-testing then skip it rather than use freed memory or null.
  void Show(const TButtonPicture& picture) { ShowSpritePicture(model_.Get(), picture.texture, &picture.source); }

  bool disabled_ = false;
  Handler handler_ = nullptr;
  T* owner_;
  TButtonImages images_;
  bool hover_ = false;
  TSafePointer<CHandle*> model_;
  TRect hitRect_;
};
