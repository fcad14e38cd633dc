#pragma once
// A cooking step of an order: the icon of what goes into the appliance, then the
// appliance picture cooking for a fixed time. CProcIcon is that icon: the ingredient
// pictures on an inward spiral, glowing, which the appliance pop-up hangs on the cursor.

#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "engine/safe/safe_pointer.h"
#include "game/level/orders/order_item.h"

class CTemplate_Proc;
class TTexturePool;

class CProcIcon {
 public:
  CProcIcon(TTexturePool* pool, const std::vector<std::string>& types, const std::string& stepName, float px, float py,
            float boxW, float boxH);

  // Shows the icon at the point; the stored position stays.
  void SetPos(float px, float py);
  // Back at the stored position, updated by 0.
  void RestorePos();
  // Moves the stored position, and the icon where it is shown, with its card.
  void MoveBy(float dx, float dy);
  // Where the pop-up hangs the icon from the cursor, added to cursor + 25.
  TVec2 GetHangOffset() const { return offset_; }
  TVec2 GetStoredPos() const { return TVec2(x_, y_); }
  CAnimator& GetAnimator() { return animator_; }
  // Distance of each picture from the icon position, in type order.
  const std::vector<float>& GetRadii() const { return radii_; }

 private:
  CAnimator animator_;
  float x_ = 0.0f, y_ = 0.0f;
  std::string name_;
  TVec2 offset_;
  std::vector<float> radii_;
};

class Proc : public Item {
 public:
  KV_CLASS_TAG(Proc, Item)
  enum : int32_t { kNotStarted = 0, kCooking = 2 };

  Proc(const CTemplate_Proc& source, COrder* owner);
  ~Proc() override;

  void Place(float iconX, float iconY, float px, float py);
  // Starts cooking when the appliance is the step's own; false otherwise.
  bool StartCooking(const std::string& appliance);
  void Hover(bool over);

  void Draw() override;
  void Hide() override { active = false; }
  void Show() override;
  void Update(float dt) override;
  void MoveBy(float dx, float dy) override;

  CAnimator* GetAnimator() const { return animator_.get(); }
  CProcIcon* GetIcon() const { return icon_.get(); }
  TVec2 GetIconPos() const { return iconPos_; }
  bool IsStarted() const { return started; }

  std::vector<std::string> types;
  int32_t phase = kNotStarted;
  int32_t time = 0;
  float total = 0.0f;
  bool started = false;
  bool iconVisible = true;

  TSafePointerInterface<Proc*>& SafePointers() { return watchers_; }

 private:
  std::unique_ptr<CAnimator> animator_;
  std::unique_ptr<CProcIcon> icon_;
  TVec2 iconPos_;
  TSafePointerInterface<Proc*> watchers_;
};
