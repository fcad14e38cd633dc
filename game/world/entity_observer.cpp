/*
 * Cursor events and frame updates share the work through active_. OnMouseOver decides whether the
 * held item is working on the picture, and Update adds frame time for as long as that answer
 * stands, even with the cursor at rest. Once the value "done" is true, both stop.
 */
#include "game/world/entity_observer.h"

#include <algorithm>

#include "engine/strings/flag_text.h"
#include "engine/util/content_range.h"
#include "engine/util/number_in_range.h"
#include "engine/util/string_util.h"
#include "game/world/build_view.h"
#include "game/world/script/quest_host.h"
#include "ui/cursors.h"

CEntityObserver::CEntityObserver(TXmlNode& element, CView* view) : CEntity(element, view) {
  kind_ = "OBSERVER";
  if (view) view->AddEntity(this);
  // Read once here, so changing the value "time" later doesn't move the threshold.
  threshold_ = StringToFloat(GetValue("time"));
  if (animator_) animator_->FinishAnimation();
}

bool CEntityObserver::OnMouseOver(const TPoint&, const TPoint&) {
  CQuestHost* quest = GetQuest();
  CEntity* held = quest ? quest->GetHand() : nullptr;
  if (!held || FlagFromText(GetValue("done"), false)) {
    active_ = false;
    return true;
  }
  if (!CallScriptFunction("Check", held->GetId(), true)) {
    active_ = false;
    return true;
  }
  if (held->GetValue("top").empty()) return true;
  int x = 0, y = 0;
  GetCursorPosition(&x, &y);
  // Held to the pixel range: "nan" or "1e30" in a tool's file would make the truncation
  // undefined and overflow the sums with the cursor.
  const auto offset = [&](const char* name) {
    return ReadWholeNumberInRange(held->GetValue(name), -kMaxContentPixels, kMaxContentPixels, name);
  };
  const int32_t left = std::max(x + offset("left"), model_->x);
  const int32_t top = std::max(y + offset("top"), model_->y);
  const int32_t right = std::min(x + offset("right"), model_->x + model_->width);
  const int32_t bottom = std::min(y + offset("bottom"), model_->y + model_->height);
  // Touching edges don't count. With the cursor at 300 and offsets -20 and 20 the item covers 280
  // to 320: a picture starting at 310 overlaps, one starting at 320 doesn't.
  active_ = left < right && top < bottom;
  return true;
}

void CEntityObserver::Update(float dt) {
  CEntity::Update(dt);
  if (FlagFromText(GetValue("done"), false)) return;
  // Leaving the spot only pauses the count; the time gathered so far is kept.
  if (active_) accumulated_ += dt;
  // Only a held item can be ready: "OnReady" is told which one.
  CQuestHost* quest = GetQuest();
  CEntity* held = quest ? quest->GetHand() : nullptr;
  if (!held || threshold_ > accumulated_) return;
  accumulated_ = 0.0f;
  CallScriptFunction("OnReady", held->GetId(), true);
  if (auto* build = CastByTag<CBuildView>(GetView())) build->BeautyDone(this);
}
