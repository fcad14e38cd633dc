// The view's mouse and key input: presses offered to the quest's buttons and then to
// the entities from the top down, the held entity following the cursor, the cursor
// over entities and exit arrows, the strokes of a held tool over cleaning spots, the
// right click that sends the held tool home and the developer shortcut.

#include <algorithm>

#include "engine/app/engine_main.h"
#include "engine/settings/developer_profile.h"
#include "engine/strings/flag_text.h"
#include "game/world/buy_entity.h"
#include "game/world/clean_entity.h"
#include "game/world/container.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "ui/buttons/ibutton.h"
#include "ui/cursors.h"

namespace {

constexpr int32_t kKeyF9 = 120;

void SetCursorUnlessCurrent(const std::string& name) {
  if (GetCursor() != name) SetCursor(name);
}

}  // namespace

TPoint CView::ToScreenPoint(const TPoint& local) const {
  TPoint screen = ToScreen(local);
  screen.x += GetAbsRect().left;
  screen.y += GetAbsRect().top;
  return screen;
}

bool CView::Lists(const CBaseEntity* entity) const {
  return std::find(entities_.begin(), entities_.end(), entity) != entities_.end();
}

bool CView::OnMouseDown(const TPoint& point) {
  if (clickedThisFrame_) return true;
  clickedThisFrame_ = true;
  if (quest_ && quest_->OfferToButtons(&IButton::OnMouseDown, ToScreenPoint(point))) return true;
  if (ClickEntities(point)) return true;
  if (quest_ && !quest_->GetHand()) quest_->MultiClickAlert();
  return type_ == "base";
}

bool CView::ClickEntities(const TPoint& point) {
  buttonDown_ = true;
  if (CEntity* held = quest_ ? quest_->GetHand() : nullptr; held && !held->IsAnimating())
    held->CallScriptFunction("Put", "default", true);

  // A hook that adds or takes away entities ends the press: the list below has changed.
  const size_t length = entities_.size();
  for (size_t i = length; i-- > 0;) {
    CBaseEntity* entity = entities_[i];
    if (!entity->HitTest(point)) continue;
    if (entity->OnClick(point) || entities_.size() != length) return true;
  }
  return false;
}

bool CView::OnMouseUp(const TPoint& point) {
  if (quest_) quest_->OfferToButtons(&IButton::OnMouseUp, ToScreenPoint(point));
  buttonDown_ = false;
  return type_ == "base";
}

bool CView::OnMouseMove(const TPoint& point) {
  const TPoint screen = ToScreenPoint(point);
  if (quest_) quest_->OfferToButtons(&IButton::OnMouseMove, screen);
  TSafePointer<CEntity*> held(quest_ ? quest_->GetHand() : nullptr);
  if (held.IsSet()) held->DragCentreTo(screen.x, screen.y);

  // Counted afresh before the cursor walk below: the build view shows its beauty hint
  // once the count is 0, and a count left over would show it too early.
  unplacedCount_ = 0;
  for (const TSafePointer<CEntity*>& entry : mouseOver_) {
    if (CastByTag<CBuyEntity>(entry.Get()) && !FlagFromText(entry->GetValue("placed"), false)) ++unplacedCount_;
  }
  bool cursorChosen = false;
  bool overSpotNow = false;
  // A copy of safe pointers: a cursor hook may add or delete entities, which a walk over
  // the list itself would then read freed.
  const std::vector<TSafePointer<CEntity*>> snapshot(mouseOver_.rbegin(), mouseOver_.rend());
  for (const TSafePointer<CEntity*>& entry : snapshot) {
    if (entry.IsNull()) continue;
    CEntity* entity = entry.Get();
    // A child of a closed container is listed like any entity but lies under the lid:
    // hovered, it would show its cursor and glow through it.
    if (IsBehindClosedLid(entities_, entity)) continue;
    bool hit = false;
    if (auto* spot = CastByTag<CCleanEntity>(entity)) {
      if (point == lastMouse_) continue;
      spot->SetClickMode(true);
      const bool hitBefore = spot->HitTest(lastMouse_);
      if (spot->HitTest(point)) {
        overSpotNow = true;
        hit = true;
      }
      if (hit || hitBefore) {
        if (spot->CleanStroke(lastMouse_, point)) break;
      }
      if (entry.IsSet()) spot->SetClickMode(false);
    } else {
      hit = entity->OnMouseOver(lastMouse_, point);
    }
    if (entry.IsNull() || !hit || (quest_ && quest_->GetHand())) continue;
    const std::string cursor = entity->GetValue("cursor");
    if (cursor.empty()) continue;
    // A container leaves the cursor to its children.
    if (auto* container = CastByTag<CContainer>(entity)) {
      container->OnMouseOver(lastMouse_, point);
    } else {
      SetCursorUnlessCurrent(cursor);
    }
    lastMouse_ = point;
    cursorChosen = true;
  }

  if (held.IsSet() && !held->GetValue("animator").empty()) {
    held->SetValue("left_dir", lastMouse_.x > point.x ? "true" : "false");
    held->SetValue("static", lastMouse_.x == point.x ? "true" : "false");
  }

  if (!cursorChosen) {
    if (held.IsNull()) {
      for (CEntity* arrow : arrows_) {
        if (point == lastMouse_ || !arrow->HitTest(point) || !FlagFromText(arrow->GetValue("pick"), false)) continue;
        const std::string type = arrow->GetValue("type");
        if (GetCursor() != type) {
          SetCursor(type);
          lastMouse_ = point;
        }
        return type_ == "base";
      }
    }
    lastMouse_ = point;
    if (held.IsSet()) {
      const std::string cursor = held->GetValue("cursor");
      if (!cursor.empty() && cursor != "default") {
        SetCursorUnlessCurrent(cursor);
        cursorChosen = true;
      }
    }
    if (!cursorChosen) SetCursorUnlessCurrent("default");
  }

  if (held.IsSet() && !held->GetValue("animator").empty()) {
    if (buttonDown_) {
      held->CallScriptFunction("Bubbles", overSpotNow ? "on" : "off", true);
    } else if (!overSpotNow) {
      held->CallScriptFunction("Bubbles", "off", true);
    }
  }
  return type_ == "base";
}

bool CView::OnRightDown(const TPoint&) {
  if (quest_) quest_->PushFromHand("true", "");
  return true;
}

bool CView::OnKey(int32_t code) {
  // Only with the developer profile set in the settings: a key built into every game
  // would let any player finish the quest.
  if (code == kKeyF9 && quest_ && IsDeveloperProfile(GetSettingsStore())) quest_->DebugApplyAll();
  return true;
}
