#pragma once
// An object for sale in the build mode (BUY): hidden until a script offers it; an
// offered object glows, shows its price, fades its picture in under the pointer and
// opens the purchase confirmation when clicked. Buying pays the price from the player's
// money, places the object and tells the build's task list and the object's script.

#include <string>

#include "game/world/entity.h"

class TConfirm;

class CBuyEntity : public CEntity {
 public:
  KV_CLASS_TAG(CBuyEntity, CEntity)

  static constexpr int32_t kDefaultPrice = 100;

  CBuyEntity(TXmlNode& element, CView* view);
  ~CBuyEntity() override;

  // Pays and places the object; money short: the build shows it and nothing changes.
  void Buy();

  bool OnClick(const TPoint& point) override;
  bool OnMouseOver(const TPoint& previous, const TPoint& current) override;
  // The picture grown by one and a half times its size on every side.
  bool IntersectsRect(const TPoint& a, const TPoint& b) const override;
  // The file is always "effects/buy_shine.xml".
  void Glow(const std::string& file) override;

  int32_t GetPrice() const { return price_; }
  TConfirm* GetConfirm() const { return confirm_; }
  void SetConfirm(TConfirm* confirm) { confirm_ = confirm; }

 private:
  // Plays the hover animation from the current "trans.h", at the same speed from
  // wherever the previous fade stopped.
  void FadePicture(const char* animation, const char* function, bool fadeIn);

  int32_t price_ = kDefaultPrice;
  TConfirm* confirm_ = nullptr;  // cleared by the confirmation when it goes
};
