/*
 * Shows a group of entities as one card and follows how far they have come. The constructor sizes
 * the card from a layer picture and asks the list for a place; Load turns each ITEM into a line of
 * a check script. Update feeds the averaged progress to the animation, and a press inside the
 * picture points at the entities, with hints on cleaning spots and the "light" animation on others
 * that have one.
 */
#include "game/quest/panel/action_task.h"

#include <algorithm>

#include "anim/models/sprite_anim_model.h"
#include "engine/assets/batch.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/panel/trash_task.h"
#include "game/quest/quest.h"
#include "game/world/clean_entity.h"
#include "game/world/view.h"
#include "platform/runtime/log.h"

namespace {

constexpr char kActionFile[] = "effects/action_task.xml";

// The card's size from the picture the element names: its width plus 20 and its height.
TVec2 CardSize(CQuestHost* quest, const std::string& model) {
  const TBatchImage* picture = quest ? quest->GetLayer(model) : nullptr;
  if (!picture) {
    LogError("Action task: no layer image '%s' for its picture; the card has no size", model.c_str());
    return TVec2(0.0f, 0.0f);
  }
  return TVec2(static_cast<float>(picture->width + 20), static_cast<float>(picture->height));
}

}  // namespace

CActionTask::CActionTask(TXmlNode& element, CStaticPanel& list)
    : IVisualTask(&list, list.GetQuest(), element, "ACTION", 0.0f, 0.0f) {
  animator_->Load(kActionFile, false);
  const std::string model = element.GetAttribute("model");
  const TVec2 size = CardSize(quest_, model);
  width_ = size.x;
  height_ = size.y;
  const TBatchImage* picture = quest_ ? quest_->GetLayer(model) : nullptr;
  if (auto* pic = CastByTag<CSpriteAnimModel>(animator_->GetModel("pic")); pic && picture) {
    // The position is put back after ApplyTo, so the image stays where the animation file places
    // it whatever the layer picture brings along.
    const TVec2 keep = pic->pos.GetValue();
    picture->ApplyTo(*pic);
    pic->pos.SetValue(keep);
    // The veil is one even colour: any part of it covers the picture's size.
    if (auto* veil = CastByTag<CSpriteAnimModel>(animator_->GetModel("veil")))
      veil->SetSourceRect(0, 0, picture->width, picture->height);
  }
  // Needs the width and height set above, since the list is asked for a place that fits them.
  const TPoint at = list.NextTaskPos(width_, height_);
  SetPos(at.x, at.y);
}

void CActionTask::Load(TXmlNode& element) {
  // The two text pieces go around the id: for the entity "spot1" the line reads
  // if(not(GetValue('spot1','done')=='true')) then return 'false' end; so one unfinished entity is
  // enough to fail the check.
  for (TXmlNode& child : ChildElements(element, "ITEM"))
    BuildCheckScript(child.GetAttribute("entity"), "if(not(GetValue('", "','done')=='true')) then return 'false' end;");
  element.ResetChildren();
  FinishCheckScript();
}

// Entities that do not exist are left out of both the sum and the count. Spots at 0.5 and 1.4 with
// a done door give (0.5 + 1 + 1) / 3, about 0.83; the cap keeps an overfull spot from making up
// for one that lags.
float CActionTask::GetProgress() const {
  float sum = 0.0f;
  int existing = 0;
  for (const auto& [id, pointer] : items_) {
    const CBaseEntity* entity = pointer.Get();
    if (!entity) continue;
    ++existing;
    if (const auto* spot = CastByTag<CCleanEntity>(entity)) {
      sum += std::min(spot->GetTotalProgress(), 1.0f);
    } else if (FlagFromText(entity->GetValue("done"), false)) {
      sum += 1.0f;
    }
  }
  return existing > 0 ? sum / static_cast<float>(existing) : 1.0f;
}

void CActionTask::Update(float dt) {
  animator_->Update(dt);
  // The handle takes the remainder: a progress of 0.75 sets 0.25.
  if (auto* progress = CastByTag<CFloatHandle>(animator_->GetHandle("progress.h")))
    progress->SetValue(1.0f - GetProgress());
}

bool CActionTask::HitTest(const TPoint& point) const {
  const TVec2 centre = animator_->GetHandleVector("pos.h");
  auto* pic = CastByTag<CSpriteAnimModel>(animator_->GetModel("pic"));
  if (!pic) return false;
  const float w = static_cast<float>(pic->GetWidth()), h = static_cast<float>(pic->GetHeight());
  const float x = static_cast<float>(point.x), y = static_cast<float>(point.y);
  return centre.x - w / 2 < x && x < centre.x + w / 2 && centre.y - h / 2 < y && y < centre.y + h / 2;
}

bool CActionTask::OnMouseDown(const TPoint& point) {
  if (!HitTest(point)) return false;
  bool firstSpot = true;
  for (const auto& [id, pointer] : items_) {
    CBaseEntity* entity = pointer.Get();
    if (!entity) continue;
    if (auto* spot = CastByTag<CCleanEntity>(entity)) {
      CView* view = spot->GetView();
      if (!view) continue;
      // Done once per press, ahead of the first spot: clearing for each spot would wipe the hints
      // just pushed.
      if (firstSpot) view->ClearCleanHints();
      firstSpot = false;
      view->PushCleanHint(spot);
    } else if (auto* full = CastByTag<CEntity>(entity)) {
      if (full->GetAnimator() && full->GetAnimator()->GetAnimation("light")) full->PlayAnimation("light");
    }
  }
  return false;
}

bool CActionTask::IsItemPending(const std::string& entityId) const {
  return !quest_ || !FlagFromText(quest_->GetValue(entityId, "done"), false);
}

void CActionTask::CollectDone(std::vector<std::string>*, std::vector<std::string>* second, const TPoint*) {
  for (const auto& [id, entity] : items_)
    if (IsItemPending(id)) second->push_back(id);
}

// Has to run before a list meets an ACTION or TRASH element, since CBuildContent::CreateTask
// returns null for them while no factory is set.
void InstallBuildVisualTasks() {
  CBuildContent::SetVisualTaskFactory([](TXmlNode& element, CBuildContent& list) -> std::unique_ptr<IPanelTask> {
    if (element.IsName("TRASH")) return std::make_unique<CTrashTask>(element, list);
    if (element.IsName("ACTION")) return std::make_unique<CActionTask>(element, list);
    return nullptr;
  });
}
