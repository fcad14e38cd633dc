#include "game/quest/panel/visual_task.h"

#include "engine/xml/xml_node.h"
#include "game/world/entity_base.h"
#include "game/world/script/quest_host.h"

IVisualTask::IVisualTask(ICollectPanel* owner, CQuestHost* quest, TXmlNode& element, const std::string& kind,
                         float width, float height)
    : IPanelTask(owner, quest, element.GetAttribute("id"), kind),
      width_(width),
      height_(height),
      loaded_(std::make_unique<TXmlNode>()) {
  loaded_->CopyFrom(element);
}

IVisualTask::~IVisualTask() = default;

void IVisualTask::SetPos(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
  if (auto* pos = CastByTag<CVectorHandle>(animator_->GetHandle("pos.h")))
    pos->SetValue(TVec2(static_cast<float>(x) + width_ * 0.5f, static_cast<float>(y) + height_ * 0.5f));
  animator_->Update(0.0f);
}

void IVisualTask::SaveState(TXmlNode& element) { element.CopyFrom(*loaded_); }

void IVisualTask::Show() {
  shown_ = true;
  animator_->SetAnimation("show");
}

void IVisualTask::Hide() {
  hideRequested_ = true;
  animator_->SetAnimation("hide");
}

void IVisualTask::CollectDone(std::vector<std::string>* first, std::vector<std::string>*, const TPoint*) {
  for (const auto& [id, entity] : items_)
    if (IsItemPending(id)) first->push_back(id);
}

void IVisualTask::ListEntity(const std::string& entityId) {
  listed_.push_back(entityId);
  items_[entityId] = quest_ ? quest_->FindEntity(entityId) : nullptr;
}

void IVisualTask::CheckDone() {
  if (hideRequested_) return;
  for (const std::string& id : listed_)
    if (!IsEntityDone(id)) return;
  Hide();
}
