#pragma once
// What the orders need of the cook panel: its expert scale, which fills with the hearts
// of paid orders, flashes when there is no one left to please, and glows for a tip.

class IOrderPanel {
 public:
  virtual ~IOrderPanel() = default;
  virtual void AddToScale(float amount) = 0;
  virtual void FlashScale() = 0;
  virtual void GlowScale(float amount) = 0;
};
