#pragma once
// A strip of things in a panel, each moved by a mover of its own: the mover's animator
// holds a vector "pos" that it writes, truncated, into its thing on every update, so an
// animation of "pos" slides the thing and a still mover keeps it where it was made. The
// strip draws its things shifted by its own offset, which a mover of its own drives.
//
// A thing placed in a strip gives `MoveTo(x, y)`, `GetX()`, `GetY()`, `Draw(shift)`,
// `Update(dt)`, `Hover(point)` and answers true from it when it takes the mouse.

#include <memory>
#include <vector>

#include "anim/core/animation.h"
#include "anim/core/animator.h"
#include "anim/core/handle.h"
#include "engine/math/rect.h"

// The animator and its "pos"; what "pos" moves is the subclass's thing.
template <class T>
class TSimpleMover {
 public:
  TSimpleMover(T* item, const TVec2& start) : item_(item) {
    pos_ = new CVectorAnimModel("pos");
    pos_->SetValue(start);
    animator_.Models().push_back(pos_);
  }
  virtual ~TSimpleMover() = default;
  TSimpleMover(const TSimpleMover&) = delete;
  TSimpleMover& operator=(const TSimpleMover&) = delete;

  // The animator, then "pos" into the thing.
  void UpdateMover(float dt) {
    animator_.Update(dt);
    const TVec2 at = pos_->GetValue();
    item_->MoveTo(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
  }
  bool IsMoving() {
    CAnimator::CAnim* current = animator_.GetCurrentAnimation();
    return current && current->IsPlaying();
  }
  CAnimator& GetAnimator() { return animator_; }
  T* GetItem() const { return item_; }

 protected:
  T* item_;

 private:
  CAnimator animator_;
  CVectorAnimModel* pos_ = nullptr;  // owned by the animator
};

class TPanel {
 public:
  // What the strip asks of every mover in it.
  class IPlaceMover {
   public:
    virtual ~IPlaceMover() = default;
    virtual void Draw(const TPoint& offset) = 0;
    virtual void Update(float dt) = 0;
    virtual bool OnMouseUp(const TPoint& point) = 0;
    virtual bool OnMouseMove(const TPoint& point) = 0;
    virtual bool IsMoving() = 0;
    bool IsHidden() const { return hidden_; }
    void SetHidden(bool hidden) { hidden_ = hidden; }
    // A mover marked for removal goes (with its thing) once it stands still.
    bool IsMarkedForRemoval() const { return remove_; }
    void MarkForRemoval() { remove_ = true; }

   private:
    bool hidden_ = false;
    bool remove_ = false;
  };

  TPanel() : mover_(this, TVec2(0.0f, 0.0f)) {}
  TPanel(const TPanel&) = delete;
  TPanel& operator=(const TPanel&) = delete;

  void Add(std::unique_ptr<IPlaceMover> mover) { movers_.push_back(std::move(mover)); }
  // Movers in list order (reversed when the flag is set), shifted by minus the offset.
  void Draw();
  // The first mover marked for removal and standing still goes, and the walk ends
  // there; every other shown mover is updated. Then the strip's own mover.
  void Update(float dt);
  // Offered, with the offset added, to the movers that stand still; the first that
  // takes it ends the walk. Nothing while the strip itself moves.
  bool OnMouseUp(const TPoint& point);
  // Passed, with the offset added, to every mover; false when any answered false.
  bool OnMouseMove(const TPoint& point);

  void MoveTo(int32_t x, int32_t y) { offset_ = TPoint(x, y); }
  const std::vector<std::unique_ptr<IPlaceMover>>& Movers() const { return movers_; }

 private:
  TPoint offset_;
  std::vector<std::unique_ptr<IPlaceMover>> movers_;
  bool reverse_ = false;
  TSimpleMover<TPanel> mover_;
};

// A thing of the strip in its mover; the mover owns it.
template <class T>
class TPlaceMover : public TSimpleMover<T>, public TPanel::IPlaceMover {
 public:
  explicit TPlaceMover(T* item)
      : TSimpleMover<T>(item, TVec2(static_cast<float>(item->GetX()), static_cast<float>(item->GetY()))),
        owned_(item) {}

  void Draw(const TPoint& offset) override { this->item_->Draw(TPoint(-offset.x, -offset.y)); }
  void Update(float dt) override {
    this->UpdateMover(dt);
    this->item_->Update(dt);
  }
  bool OnMouseUp(const TPoint&) override { return true; }
  bool OnMouseMove(const TPoint& point) override { return this->item_->Hover(point); }
  bool IsMoving() override { return TSimpleMover<T>::IsMoving(); }

 private:
  std::unique_ptr<T> owned_;
};
