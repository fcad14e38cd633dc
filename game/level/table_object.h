#pragma once
// The objects on a cooking day's table: pictures and ingredients, kept by the day's
// screen in one list that it sorts, updates and draws.

#include <cstdint>

#include "engine/util/class_tag.h"

class IObject {
 public:
  KV_CLASS_TAG_ROOT(IObject)

  IObject(int32_t x, int32_t y, int32_t level) : x(x), y(y), level(level) {}
  virtual ~IObject() = default;
  IObject(const IObject&) = delete;
  IObject& operator=(const IObject&) = delete;

  virtual void Draw() = 0;
  virtual void Update(float dt) = 0;

  int32_t x = 0;  // top-left corner, screen units
  int32_t y = 0;
  int32_t level = 0;  // drawing layer
};
