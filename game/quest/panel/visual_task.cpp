#include "game/quest/panel/visual_task.h"

#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/entity_base.h"
#include "game/world/lua_text.h"
#include "game/world/script/quest_host.h"
#include "game/world/task_state.h"
#include "ui/script/script_holder.h"

IVisualTask::IVisualTask(ICollectPanel* owner, CQuestHost* quest, TXmlNode& element, const std::string& kind,
                         float width, float height, bool withCardAnimator)
    : IPanelTask(owner, quest, element.GetAttribute("id"), kind, withCardAnimator),
      width_(width),
      height_(height),
      checkText_("function OnCheck()"),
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

// Written into the element in place: a copy taken over it would leave the saved tree
// (the element is a new child of the panel's save) and the task would not come back.
// The panel sets "type" itself.
void IVisualTask::SaveState(TXmlNode& element) {
  std::string name, value;
  loaded_->ResetAttributes();
  while (loaded_->NextAttribute(name, value))
    if (name != "type") element.SetAttribute(name, value);
  loaded_->ResetAttributes();
  for (TXmlNode& child : ChildElements(*loaded_)) WriteElementCopy(child, *element.AddChild(child.name));
  loaded_->ResetChildren();
}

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

// The id goes into the Lua text escaped: an id from a build file or a save that holds a
// quote would otherwise end the string, break the check or run as code.
CBaseEntity* IVisualTask::BuildCheckScript(const std::string& entityId, const char* lineBeforeId,
                                           const char* lineAfterId) {
  checkText_ += lineBeforeId + EscapeLuaString(entityId) + lineAfterId;
  CBaseEntity* entity = quest_ ? quest_->FindEntity(entityId) : nullptr;
  items_[entityId] = entity;
  return entity;
}

void IVisualTask::FinishCheckScript() {
  checkText_ += "return 'true';end;";
  check_ = std::make_unique<TMScript<CQuestHost>>(quest_, &checkText_, 1, "check of task '" + name_ + "'");
}

void IVisualTask::CheckDone() {
  if (hideRequested_ || !check_ || !check_->Pool()) return;
  if (IsTrueAnswer(check_->Pool()->CallFunction("OnCheck", true))) Hide();
}
