#pragma once
// The appliance pop-up: opened beside an order's waiting cooking step, one entry per
// appliance of the day. The step's icon hangs on the cursor while it is open; choosing
// the step's own appliance starts the cooking, a wrong one or a click elsewhere closes it.

#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "engine/math/vec.h"
#include "engine/safe/safe_pointer.h"
#include "game/level/orders/proc_item.h"

class COrderManager;

class CProcPopup {
 public:
  static constexpr size_t kSlots = 4;

  class TEntry {
   public:
    TEntry(CProcPopup* owner, const std::string& appliance);

    bool HitTest(int px, int py) const;
    bool IsCurrentType() const;
    void Play(const std::string& name) { animator.SetAnimation(name); }
    void OnMouseMove(int px, int py);

    std::string type;
    CAnimator animator;
    CProcPopup* owner = nullptr;
    TVec2 slot;
  };

  explicit CProcPopup(COrderManager* owner);
  ~CProcPopup();

  void AddEntry(const std::string& appliance);
  // Opens for the step set before; the pop-up stands 20 pixels above the point.
  void Show(float px, float py);
  void Hide();
  void SetPos(float px, float py);
  void Update(float dt);
  void Draw();
  bool OnMouseDown(float px, float py);
  void OnMouseMove(float px, float py);
  // Open and one of its entries under the point.
  bool HitsEntry(float px, float py) const;

  void SetStep(Proc* step) { step_ = step; }
  Proc* GetStep() const { return step_.Get(); }
  bool IsOpen() const { return open_; }
  bool IsJustToggled() const { return justToggled_; }
  CAnimator& GetAnimator() { return animator_; }
  const std::vector<std::unique_ptr<TEntry>>& GetEntries() const { return entries_; }
  TVec2 GetPos() const { return TVec2(x_, y_); }

 private:
  void Layout();
  // The step's icon while the step lives.
  CProcIcon* Icon() const;

  COrderManager* manager_ = nullptr;
  float x_ = 0.0f, y_ = 0.0f;
  std::vector<std::unique_ptr<TEntry>> entries_;
  bool open_ = false;
  bool justToggled_ = false;
  // The step lives in an order of the cells; both go when that order does.
  TSafePointer<Proc*> step_;
  bool hasIcon_ = false;
  CAnimator animator_;
};
