#pragma once
// Bonuses picked on the table fly to an order like an ingredient and apply themselves on
// landing: the order bonus and the money complete the whole order, the prize its
// ingredients, the candy restores the customer's patience. Their burst "expl" is made of
// the bonus's own picture (the right frame of its two-frame strip, centred in a square).

#include <memory>

#include "engine/sound/sound_handle.h"
#include "game/level/effects/pick_effect.h"

class CPickBonusEffect : public CPickEffect {
 public:
  KV_CLASS_TAG(CPickBonusEffect, CPickEffect)

  void Start() override;
  void Update(float dt) override;

  const TSafePointer<TTexture*>& GetExplosionTexture() const { return explosionTexture_; }
  bool noFill = false;

 protected:
  CPickBonusEffect(CIngridient* picked, CGame* owner, const std::string& file, COrder* order, TVec2 target);
  // The order and money kinds end, unapplied, once their order has left the row.
  virtual bool EndsWhenOrderLeaves() const { return true; }
  virtual void ApplyTo(COrder& order);

 private:
  TSafePointer<TTexture*> explosionTexture_;
};

class CPickOrderEffect : public CPickBonusEffect {
 public:
  KV_CLASS_TAG(CPickOrderEffect, CPickBonusEffect)
  // Marks the order as completed by a bonus.
  CPickOrderEffect(CGame* owner, CIngridient* picked, COrder* order);
};

// Flies to the money counter; nothing in the day creates it.
class CPickMoneyEffect : public CPickBonusEffect {
 public:
  KV_CLASS_TAG(CPickMoneyEffect, CPickBonusEffect)
  static constexpr float kTargetX = 838.0f, kTargetY = 57.0f;
  CPickMoneyEffect(CGame* owner, CIngridient* picked);
};

class CPickPrizeEffect : public CPickBonusEffect {
 public:
  KV_CLASS_TAG(CPickPrizeEffect, CPickBonusEffect)
  CPickPrizeEffect(CGame* owner, CIngridient* picked, COrder* order);

 protected:
  bool EndsWhenOrderLeaves() const override { return false; }
  void ApplyTo(COrder& order) override;

 private:
  std::unique_ptr<TSoundHandle> sound_;
};

class CPickCandyEffect : public CPickBonusEffect {
 public:
  KV_CLASS_TAG(CPickCandyEffect, CPickBonusEffect)
  CPickCandyEffect(CGame* owner, CIngridient* picked, COrder* order);

 protected:
  bool EndsWhenOrderLeaves() const override { return false; }
  void ApplyTo(COrder& order) override;

 private:
  std::unique_ptr<TSoundHandle> sound_;
};

// The square a two-frame strip's right frame is centred in: its side and the frame's
// corner inside it.
struct TFrameSquare {
  TRect frame;
  int32_t side = 0;
  int32_t atX = 0, atY = 0;
};
TFrameSquare RightFrameSquare(const TRect& strip);
// That square as a new render texture holding the frame; null without a device.
TSafePointer<TTexture*> RightFrameSquareTexture(const TSafePointer<TTexture*>& texture, const TRect& strip);
