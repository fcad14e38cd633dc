#pragma once
// A state-picture button with an animator of its own: a sprite model "button" shows the
// pictures, a shift model "pos" moves it (and its caption) as one, and a caption text
// can be set on it. Locking shows the gray picture and ignores the mouse.

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "anim/models/common_handle.h"
#include "engine/app/application.h"
#include "ui/buttons/base_button.h"

template <class T>
class CButton : public CBaseButton<T> {
 public:
  KV_CLASS_TAG(CButton, CBaseButton<T>)

  CButton(TTexturePool* pool, T* owner, const std::string& name, const std::string& image)
      : CBaseButton<T>(owner, pool, name, image), animator_(std::make_unique<CAnimator>()) {
    animator_->SetTexturePool(pool);
    if (CHandle* sprite = NewSpriteModel(animator_.get(), "button")) {
      animator_->Models().push_back(sprite);
      this->model_ = sprite;
      const TButtonImages& images = this->images_;
      const TRect whole(0, 0, images.width, images.height);
      ShowSpritePicture(sprite, images.normal.texture, &whole);
    }
    // The shift model goes first, so the sprite sees its position in the same update.
    shift_ = new CCommonVectorShiftModel(animator_.get(), "pos");
    animator_->Models().insert(animator_->Models().begin(), shift_);
    shift_->BindHandle("button.pos");
    animator_->Update(0.0f);
  }

  // The button's top-left corner goes to (x, y).
  void SetPos(float x, float y) {
    x_ = x;
    y_ = y;
    shift_->h.SetValue(TVec2(x + static_cast<float>(this->images_.width / 2),
                             y + static_cast<float>(this->images_.height / 2)));
    animator_->Update(0.0f);
  }
  TVec2 GetPos() const { return TVec2(x_, y_); }
  TVec2 GetSize() const {
    return TVec2(scale_ * static_cast<float>(this->images_.width), scale_ * static_cast<float>(this->images_.height));
  }

  void Lock() {
    locked_ = true;
    this->Show(this->images_.gray);
  }
  void Unlock() {
    locked_ = false;
    this->Show(this->images_.normal);
  }
  bool IsLocked() const { return locked_; }

  // Creates the centred caption on first use; later calls only change its text.
  void SetCaption(const std::string& text, const std::string& font, float scale, int32_t size, uint32_t colour) {
    if (captionModel_.IsNull()) {
      const int32_t boxWidth = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(
                                                        static_cast<float>(this->images_.width) * scale)) *
                                                    0.9f);
      const int32_t boxHeight = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(
                                                         static_cast<float>(this->images_.height) * scale)) *
                                                     0.8f);
      captionModel_ = NewCaptionModel(animator_.get(), "text", boxWidth, boxHeight, text, font, size, colour);
      if (captionModel_.IsSet()) shift_->BindHandle("text.pos");
    } else {
      SetCaptionText(captionModel_.Get(), text);
    }
    caption_ = text;
    animator_->Update(0.0f);
  }
  void SetDefaultCaption(const std::string& textId) {
    SetCaption(Localize(textId), "fonts/buttons_fnt.mvec", 1.0f, 28, 0xFFFFFFFFu);
  }
  const std::string& GetCaption() const { return caption_; }

  bool OnMouseDown(const TPoint& point) override { return !locked_ && CBaseButton<T>::OnMouseDown(point); }
  bool OnMouseMove(const TPoint& point) override { return !locked_ && CBaseButton<T>::OnMouseMove(point); }
  bool OnMouseUp(const TPoint& point) override { return !locked_ && CBaseButton<T>::OnMouseUp(point); }
  void Draw() override { animator_->Draw(); }
  void Update(float dt) override { animator_->Update(dt); }

  CAnimator& GetAnimator() { return *animator_; }

 private:
  std::unique_ptr<CAnimator> animator_;
  CCommonVectorShiftModel* shift_ = nullptr;  // owned by the animator
  float x_ = 0.0f;
  float y_ = 0.0f;
  bool locked_ = false;
  std::string caption_;
  TSafePointer<CHandle*> captionModel_;
  float scale_ = 1.0f;
};
