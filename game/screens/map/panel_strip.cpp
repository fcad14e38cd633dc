/*
 * Draws, updates and offers the mouse to a strip of movers, adding the strip's offset to pointer
 * positions to undo the shift applied in drawing.
 */
#include "game/screens/map/panel_strip.h"

void TPanel::Draw() {
  auto drawOne = [&](const std::unique_ptr<IPlaceMover>& mover) {
    if (!mover->IsHidden()) mover->Draw(offset_);
  };
  if (reverse_) {
    for (auto it = movers_.rbegin(); it != movers_.rend(); ++it) drawOne(*it);
  } else {
    for (const auto& mover : movers_) drawOne(mover);
  }
}

void TPanel::Update(float dt) {
  for (auto it = movers_.begin(); it != movers_.end(); ++it) {
    IPlaceMover& mover = **it;
    if (mover.IsMarkedForRemoval() && !mover.IsMoving()) {
      // Erasing invalidates the iterator, so the walk has to stop. Movers further on miss this one
      // update, and a second marked mover waits for the next.
      movers_.erase(it);
      break;
    }
    if (!mover.IsHidden()) mover.Update(dt);
  }
  mover_.UpdateMover(dt);
}

bool TPanel::OnMouseUp(const TPoint& point) {
  if (mover_.IsMoving()) return false;
  const TPoint inStrip(point.x + offset_.x, point.y + offset_.y);
  for (const auto& mover : movers_)
    if (!mover->IsMoving() && mover->OnMouseUp(inStrip)) return true;
  return false;
}

bool TPanel::OnMouseMove(const TPoint& point) {
  const TPoint inStrip(point.x + offset_.x, point.y + offset_.y);
  bool all = true;
  // The call stands before && so that every mover hears of the move even after one answered false.
  for (const auto& mover : movers_) all = mover->OnMouseMove(inStrip) && all;
  return all;
}
