#pragma once
// Buttons are not windows: an owner (screen, panel, dialog) keeps them in a list, draws
// and updates them from its own Draw and Update, and passes its mouse handlers' local
// points on to them. A button that consumed the event answers true.

#include <string>

#include "engine/math/rect.h"
#include "engine/util/class_tag.h"

class IButton {
 public:
  KV_CLASS_TAG_ROOT(IButton)

  virtual ~IButton() = default;
  virtual bool OnMouseDown(const TPoint& point) = 0;
  virtual bool OnMouseMove(const TPoint& point) = 0;
  virtual bool OnMouseUp(const TPoint& point) = 0;
  virtual void Draw() {}
  virtual void Update(float dt) {}

  const std::string& GetName() const { return name_; }

 protected:
  IButton() = default;
  explicit IButton(std::string name) : name_(std::move(name)) {}
  std::string name_;
};
