#pragma once
// The money a finished order drops on its card; a click picks it up once it is ready.

#include <memory>
#include <string>

#include "anim/core/animator.h"

class COrder;
class TTexturePool;

class COrderMoney {
 public:
  static constexpr float kDrop = 36.0f;  // below the point it is given

  COrderMoney(TTexturePool* pool, COrder* owner, const std::string& file);
  ~COrderMoney() { animator_.Clear(); }

  void SetPos(float px, float py);
  // Follows the card at its "money_rel" point.
  void Update(float dt);
  // Ready to be picked while its own "state" is 0 or 1.
  bool IsReady() const;
  void Pick() { animator_.SetAnimation("pick"); }
  void Draw() { animator_.Draw(); }

  CAnimator& GetAnimator() { return animator_; }

  float x = 0.0f, y = 0.0f;
  float w = 0.0f, h = 0.0f;

 private:
  CAnimator animator_;
  COrder* order_ = nullptr;
};
