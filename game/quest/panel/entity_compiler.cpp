/*
 * Collects entities into part items and, when the last empty part is filled, swaps all parts for a
 * single result item. The result is built while loading but kept out of the item list until
 * assembly, so the base class's layout, lookup and saving see only parts before it and only the
 * result after. TakeEntity drives the change, and script hooks report readiness and clicks.
 */
#include "game/quest/panel/entity_compiler.h"

#include "anim/models/sprite_anim_model.h"
#include "engine/assets/batch.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/rotable_entity.h"
#include "game/world/view.h"
#include "ui/script/script_holder.h"

CEntityCompiler::CEntityCompiler(ICollectPanel* owner, CQuestHost* quest, const std::string& name)
    : CEntityTask(owner, quest, name, kItemBoxWidth, kItemBoxHeight) {
  // Parts can't be taken back, nor do they grow under the pointer, until assembly turns this on.
  takeBackAllowed_ = false;
}

CEntityCompiler::~CEntityCompiler() {
  // Still set only if assembly never ran; the base destructor clears just the item lists, so this
  // item's models are removed here.
  if (ownResult_) RemoveItemModels(*ownResult_);
  ownResult_.reset();
  // The script was given the address of scriptText_, which is destroyed before script_ in member
  // order, so the script goes first.
  script_.reset();
}

void CEntityCompiler::SetScript(const std::string& text) {
  scriptText_ = text;
  script_ = std::make_unique<TMScript<CQuestHost>>(quest_, &scriptText_, 1, "compiler '" + name_ + "'");
}

void CEntityCompiler::SetResult(TXmlNode& element) {
  const std::string model = element.GetAttribute("model");
  // AddItem appends to items_; the new entry is moved straight out again so it doesn't count as a
  // part.
  AddItem(element.GetAttribute("entity"), model, std::string(), false);
  ownResult_ = std::move(items_.back());
  items_.pop_back();
  result_ = ownResult_.get();
  // The layer is the text before the first dot: "room.cup" gives "room", and a name without a dot
  // is used whole.
  const size_t dot = model.find('.');
  layer_ = dot == std::string::npos ? model : model.substr(0, dot);
}

void CEntityCompiler::Load(TXmlNode& element) {
  LoadItems(element);
  if (FlagFromText(element.GetAttribute("done"), false)) {
    done_ = true;
    takeBackAllowed_ = true;
  }
  for (TXmlNode& child : ChildElements(element)) {
    if (child.IsName("SCRIPT")) {
      SetScript(child.GetAttribute("content"));
    } else if (child.IsName("RESULT")) {
      auto_ = FlagFromText(element.GetAttribute("auto"), false);
      // A finished card saved its result as an ordinary ITEM, already loaded above, so result_
      // just points at it.
      if (done_) {
        result_ = items_.empty() ? nullptr : items_.front().get();
        continue;
      }
      SetResult(child);
      rotable_ = FlagFromText(child.GetAttribute("rotable"), false);
      if (!FlagFromText(child.GetAttribute("done"), false) || !quest_) continue;
      for (TXmlNode& held : ChildElements(child)) {
        auto* entity = new CEntity(held, FindHeldEntityView(quest_, held.GetAttribute("master_view")));
        entity->EraseValue("master_view");
        entity->SetState(kEntityInPanel);
        result_->entity = entity;
      }
    }
  }
  element.ResetChildren();
}

void CEntityCompiler::SaveState(TXmlNode& element) {
  SaveItems(element);
  if (done_) element.SetAttribute("done", "true");
  if (auto_) element.SetAttribute("auto", "true");
  if (result_) {
    TXmlNode* result = element.AddChild("RESULT");
    result->SetAttribute("entity", result_->id);
    result->SetAttribute("model", result_->model);
    if (rotable_) result->SetAttribute("rotable", "true");
  }
  if (!scriptText_.empty()) element.AddChild("SCRIPT")->SetAttribute("content", scriptText_);
}

bool CEntityCompiler::TakeEntity(CEntity* entity) {
  TPanelItem* item = entity ? FindItem(entity->GetId()) : nullptr;
  if (!item) return false;
  FillItem(entity, *item);
  // After assembly the match is the result item itself, so there is nothing more to assemble.
  if (done_) return true;
  for (const auto& part : items_)
    if (part->entity.IsNull()) return true;
  Assemble();
  // A result without a picture makes no entity: an entity needs one to be built on.
  if (auto_ && result_ && result_->normal && quest_) {
    CView* view = quest_->GetView(layer_);
    if (!view) view = quest_->GetCurrentView();
    CEntity* made = rotable_ ? new CRotableEntity(result_->id, *result_->normal, view)
                             : new CEntity(result_->id, *result_->normal, view);
    made->SetState(kEntityInPanel);
    FillItem(made, *result_);
  }
  CallHook("OnReady");
  return true;
}

void CEntityCompiler::Assemble() {
  done_ = true;
  for (auto& part : items_) {
    RemoveItemModels(*part);
    // Moved, not destroyed: the parts and the entities they carry last until the next Update
    // clears removed_.
    removed_.push_back(std::move(part));
  }
  items_.clear();
  hovered_ = nullptr;  // the hovered part is deleted with the others
  if (ownResult_) items_.push_back(std::move(ownResult_));
  takeBackAllowed_ = true;
  // Layout would shrink the card to the result alone; the size it had with its parts is put back.
  const float width = width_, height = height_;
  Layout();
  width_ = width;
  height_ = height;
  // Layout leaves the card's fade at 0, which would hide the result.
  SetHandle("trans.h", 1.0f);
  animator_->Update(0.1f);
  animator_->Update(0.1f);
}

bool CEntityCompiler::OnMouseDown(const TPoint& point) {
  const bool taken = TakeBack(point);
  // TakeBack leaves filled set, so a result already handed out doesn't fire OnClick. The press may
  // land anywhere on the card.
  if (done_ && result_ && !result_->filled && HitTest(point)) CallHook("OnClick");
  return taken;
}

void CEntityCompiler::CallHook(const std::string& name) {
  if (script_ && script_->HasHook(name)) script_->CallHook(name, {});
}
