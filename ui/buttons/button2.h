#pragma once
// A button whose states are animations of its own animation file ("idle",
// "on_mouse_move", "on_mouse_down", "on_mouse_up", "show", "hint"); its models
// "button", "button_on_move" and "button_on_down" show the normal, move and down pictures.

#include <string>
#include <utility>

#include "anim/core/animator.h"
#include "anim/core/handle.h"
#include "engine/assets/texture_pool.h"
#include "ui/buttons/button_images.h"
#include "ui/buttons/ibutton.h"
#include "ui/model_bridge.h"

template <class T>
class CButton2 : public IButton {
 public:
  KV_CLASS_TAG(CButton2, IButton)
  using Handler = void (T::*)(const std::string& command);

  CButton2(T* owner, TTexturePool* pool, const std::string& name, const std::string& image,
           const std::string& animationFile)
      : IButton(name), owner_(owner), command_(name) {
    LoadFaces(pool, image.empty() ? name : image);
    animator_.SetTexturePool(pool);
    animator_.Load(animationFile, false);
    ShowSpritePicture(animator_.GetModel("button"), images_.normal.texture, nullptr);
    ShowSpritePicture(animator_.GetModel("button_on_move"), images_.move.texture, nullptr);
    ShowSpritePicture(animator_.GetModel("button_on_down"), images_.down.texture, nullptr);
    position_ = AsVectorHandle(animator_.GetHandle("pos.h"));
  }

  void SetHandler(Handler handler) { handler_ = handler; }
  void SetLocked(bool locked) { locked_ = locked; }
  bool IsLocked() const { return locked_; }

  // The button's top-left corner goes to (x, y).
  void SetPos(float x, float y) {
    // A malformed animation file has no "pos.h": the button stays, nothing is written
    // through a null handle.
    if (position_.IsSet()) {
      position_->SetValue(
          TVec2(static_cast<float>(images_.width) * 0.5f + x, static_cast<float>(images_.height) * 0.5f + y));
    }
    animator_.Update(0.0f);
    x_ = x;
    y_ = y;
  }

  // The top-left corner and the picture's size.
  TVec2 GetPos() const { return TVec2(x_, y_); }
  TVec2 GetSize() const { return TVec2(static_cast<float>(images_.width), static_cast<float>(images_.height)); }

  virtual void Show() { animator_.SetAnimation("show"); }
  virtual void Hint() { animator_.SetAnimation("hint"); }
  // Strictly inside the box at the position.
  virtual bool HitTest(const TPoint& point) const {
    const float px = static_cast<float>(point.x), py = static_cast<float>(point.y);
    return x_ < px && px < x_ + static_cast<float>(images_.width) && y_ < py &&
           py < y_ + static_cast<float>(images_.height);
  }

  bool OnMouseDown(const TPoint& point) override {
    if (!HitTest(point)) {
      pressed_ = false;
      return false;
    }
    animator_.SetAnimation("on_mouse_down");
    pressed_ = true;
    return true;
  }
  bool OnMouseMove(const TPoint& point) override {
    if (!HitTest(point)) {
      if (hover_) animator_.SetAnimation("idle");
      hover_ = false;
      return false;
    }
    if (!hover_) animator_.SetAnimation("on_mouse_move");
    hover_ = true;
    return true;
  }
  bool OnMouseUp(const TPoint& point) override {
    hover_ = false;
    animator_.SetAnimation("on_mouse_up");
    if (!HitTest(point)) return false;
    if (!locked_) Call(command_);
    return true;
  }
  void Draw() override { animator_.Draw(); }
  void Update(float dt) override { animator_.Update(dt); }

  CAnimator& GetAnimator() { return animator_; }
  bool IsPressed() const { return pressed_; }

 protected:
  // Calls the owner's handler when one is set; the command is copied first, since the
  // handler may delete the button.
  void Call(const std::string& command) {
    const std::string copy = command;
    if (owner_ && handler_) (owner_->*handler_)(copy);
  }

  // "buttons/" + image, + "_down" and + "_move" from the pool, a missing one showing the
  // normal picture; the animated button has no gray face.
  void LoadFaces(TTexturePool* pool, const std::string& image) {
    const std::string base = "buttons/" + image;
    images_.normal.texture = pool ? pool->GetTexture(base) : TSafePointer<TTexture*>();
    if (const TRect* item = AtlasRectOf(images_.normal.texture)) {
      images_.width = item->right - item->left;
      images_.height = item->bottom - item->top;
    } else if (images_.normal.texture.IsSet()) {
      images_.width = images_.normal.texture->GetWidth();
      images_.height = images_.normal.texture->GetHeight();
    }
    images_.normal.source = TRect(0, 0, images_.width, images_.height);
    for (auto [face, suffix] : {std::pair(&images_.down, "_down"), std::pair(&images_.move, "_move")}) {
      TSafePointer<TTexture*> texture = pool ? pool->GetTexture(base + suffix) : TSafePointer<TTexture*>();
      face->texture = texture.IsSet() ? texture : images_.normal.texture;
      face->source = images_.normal.source;
    }
  }

  T* owner_;
  Handler handler_ = nullptr;
  std::string command_;
  CAnimator animator_;
  float x_ = 0.0f;
  float y_ = 0.0f;
  TButtonImages images_;
  TSafePointer<CVectorHandle*> position_;
  bool hover_ = false;
  bool pressed_ = false;
  bool locked_ = false;
};
