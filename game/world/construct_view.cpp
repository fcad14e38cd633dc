#include "game/world/construct_view.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/math/float_math.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_reads.h"
#include "game/world/container.h"
#include "game/world/entity.h"
#include "game/world/rotable_entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/structure.h"
#include "game/world/turned_picture.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"

namespace {

constexpr char kPartPickScript[] = "function Pick()\tCatchObj(myId);\treturn 'true'\tend";

// The element's attributes (but those skipped), then its children, written into `to`.
void CopyElement(TXmlNode& from, TXmlNode& to, const std::set<std::string>& skipped) {
  std::string name, value;
  from.ResetAttributes();
  while (from.NextAttribute(name, value))
    if (!skipped.count(name)) to.SetAttribute(name, value);
  from.ResetAttributes();
  for (TXmlNode& child : ChildElements(from)) CopyElement(child, *to.AddChild(child.name), {});
  from.ResetChildren();
}

// The entities of the list and, inside the containers that `descend` lets in, their
// children at any depth.
template <typename TDescend>
void CollectLying(const std::vector<CBaseEntity*>& list, TDescend descend, std::vector<CBaseEntity*>& out) {
  for (CBaseEntity* entity : list) {
    out.push_back(entity);
    auto* container = CastByTag<CContainer>(entity);
    if (container && descend(*entity)) CollectLying(container->Children(), descend, out);
  }
}

}  // namespace

CConstruct::CConstruct(TXmlNode& element, CQuestHost* quest) {
  quest_ = quest;
  // Registered like every other view, so lookups find it while its entities load.
  if (quest_) quest_->SetViewUnderConstruction(this);
  element_ = std::make_unique<TXmlNode>(element.name);
  element_->CopyFrom(element);

  SetName(element.GetAttribute("name"));
  type_ = "child";
  kind_ = "CONSTRUCT";
  resultModel_ = element.GetAttribute("resModel");
  resultName_ = element.GetAttribute("resName");
  done_ = FlagFromText(element.GetAttribute("done"), false);
  atlas_ = quest_ ? quest_->GetBatch(GetName()) : nullptr;
  MakeBackground(element.GetAttribute("tex"));

  TBatchImage whole(nullptr, "", 0, 0, 800, 600);
  whole.textured = false;
  whole.width = 800;
  whole.height = 600;
  auto* glue = new CEntity("glue", whole, this);
  glue->SetClickMode(true);
  glue->SetScript("function Apply(id) GlueOn(myId,id);end;");
  entities_.push_back(glue);

  LoadView(element, quest);
  PrepareStructures();
  PrepareParts();
  SortEntities();
  SetRect(TRect(112, 84, 912, 684));
  std::vector<CBaseEntity*> made;
  CollectLying(
      entities_, [](const CBaseEntity&) { return true; }, made);
  for (CBaseEntity* entity : made) madeIds_.push_back(entity->GetId());
}

CConstruct::~CConstruct() = default;

void CConstruct::PrepareStructures() {
  std::vector<CEntity*> parts;
  const std::vector<CBaseEntity*> listed = entities_;
  for (CBaseEntity* entity : listed) {
    auto* structure = CastByTag<CStructure>(entity);
    if (structure && !entity->GetValue("struct").empty()) structure->PreparePlaces(parts);
  }
  for (CEntity* part : parts) AppendEntity(part);
}

void CConstruct::PrepareParts() {
  const std::vector<CBaseEntity*> listed = entities_;
  for (CBaseEntity* entity : listed) {
    const std::string forId = entity->GetValue("for");
    if (!forId.empty()) glueList_.push_back(forId);
    auto* part = CastByTag<CEntity>(entity);
    if (!part) continue;
    if (!part->GetValue("angle").empty()) {
      if (FlagFromText(part->GetValue("rotate"), true)) SetPartAngle(*part, 90 * TruncToInt(RandomFloat(0.0f, 3.0f)));
      part->SetScript(kPartPickScript);
    }
    const TBatchImage* model = part->GetModel();
    if (const TBatchImage* home = model ? GetLayer(model->name + "#1") : nullptr)
      part->DragCentreTo(home->x + home->width / 2, home->y + home->height / 2);
  }
}

void CConstruct::SetPartAngle(CEntity& part, int32_t angle) {
  if (auto* structure = CastByTag<CStructure>(&part)) {
    structure->SetAngle(angle);
  } else if (auto* rotable = CastByTag<CRotableEntity>(&part)) {
    rotable->SetAngle(angle);
  }
}

bool CConstruct::AllStructuresComplete() const {
  for (CBaseEntity* entity : entities_) {
    auto* structure = CastByTag<CStructure>(entity);
    if (structure && !structure->IsComplete()) return false;
  }
  return true;
}

void CConstruct::Update(float dt) {
  CView::Update(dt);
  if (done_) return;
  const bool complete = AllStructuresComplete();
  auto* held = quest_ ? CastByTag<CStructure>(quest_->GetHand()) : nullptr;
  if (held && !held->IsComplete()) return;
  if (!complete) return;
  done_ = true;
  CallScriptFunction("OnSkip", "");
}

bool CConstruct::OnRightDown(const TPoint&) {
  CEntity* held = quest_ ? quest_->GetHand() : nullptr;
  if (!held || held->GetValue("angle").empty()) return true;
  if (auto* structure = CastByTag<CStructure>(held)) {
    if (!held->IsFresh() && FlagFromText(held->GetValue("rotate"), true))
      structure->SetAngle(structure->GetAngle() + 90);
  } else if (auto* rotable = CastByTag<CRotableEntity>(held)) {
    rotable->Turn90();
  }
  held->MarkFresh();
  return true;
}

void CConstruct::OnClose() {
  CView::OnClose();
  if (!quest_) return;
  const std::vector<std::string> ids = glueList_;
  for (const std::string& id : ids) quest_->DeleteObj(id);
}

// The close-up is saved as its file made it, so an item the player laid down in it from
// elsewhere (on its glue or into one of its containers) would be gone after a reload,
// missing from the view it was taken from as well. It goes home as a held item does when
// the quest saves; an item no card lists has no home and goes back to its room instead.
void CConstruct::SendHomeWhatItDidNotMake() {
  const auto made = [this](const CBaseEntity& entity) {
    return std::find(madeIds_.begin(), madeIds_.end(), entity.GetId()) != madeIds_.end();
  };
  std::vector<CBaseEntity*> lying;
  CollectLying(entities_, made, lying);
  std::vector<TSafePointer<CEntity*>> strangers;
  for (CBaseEntity* entity : lying)
    if (auto* item = CastByTag<CEntity>(entity); item && !made(*item)) strangers.emplace_back(item);
  for (TSafePointer<CEntity*>& item : strangers) {
    if (item.IsSet()) item->PutBack();
    if (item.IsSet() && item->GetLocation() == kEntityInView && item->GetView() == this) ReturnToItsRoom(*item.Get());
  }
}

// The room an item belongs to is the view its picture comes from.
void CConstruct::ReturnToItsRoom(CEntity& item) {
  const TBatchImage* model = item.GetModel();
  CView* room = model && quest_ ? quest_->GetView(model->master) : nullptr;
  if (!room || CastByTag<CConstruct>(room)) {
    LogError("Close-up '%s': '%s' has no card and no room to go back to; it is not saved", GetName().c_str(),
             item.GetId().c_str());
    return;
  }
  item.PutToView(room->GetName());
}

// A part put down on the bench kept its centre at the click: put down near an edge it
// ran under the close-up's border (and, below it, the quest panel), partly out of sight
// and out of reach of the clicks that take it up again. It is moved in by as little as
// keeps its whole drawn picture, turned as it is, inside the view and clear of the
// border's inner line.
TPoint CConstruct::KeepWholeInside(const CEntity& item, const TPoint& centre) const {
  constexpr float kBorderLine = 4.0f;  // the frame's inner line reaches this far into the view
  const TBatchImage* model = item.GetModel();
  if (!model) return centre;
  const float w = static_cast<float>(model->width), h = static_cast<float>(model->height);
  TVec2 pivot(w * 0.5f, h * 0.5f);
  int32_t turn = 0;
  if (const auto* rotable = CastByTag<CRotableEntity>(&item)) {
    pivot = rotable->GetPivot();
    turn = rotable->GetAngle();
  }
  const TTurnedExtent extent = TurnedPictureExtent(w, h, pivot, turn);
  // Whole pixels inward: a half pixel rounded outward would reach under the border.
  const auto keep = [](int32_t at, float low, float high, float size) {
    const auto from = static_cast<int32_t>(std::ceil(kBorderLine - low));
    const auto to = static_cast<int32_t>(std::floor(size - kBorderLine - high));
    if (from > to) return (from + to) / 2;  // wider than the view: centred on it
    return std::clamp(at, from, to);
  };
  const auto width = static_cast<float>(GetRect().right - GetRect().left);
  const auto height = static_cast<float>(GetRect().bottom - GetRect().top);
  return TPoint(keep(centre.x, extent.minX, extent.maxX, width), keep(centre.y, extent.minY, extent.maxY, height));
}

void CConstruct::SaveView(TXmlNode& element) {
  // The loaded element with the progress in place of its own values: a stored "done"
  // would otherwise mask progress (the first attribute of a name wins) and every save
  // would add another.
  CopyElement(*element_, element, {"done", "name", "type", "resName", "resModel"});
  element.SetAttribute("done", done_ ? "true" : "false");
  element.SetAttribute("name", GetName());
  element.SetAttribute("type", type_);
  element.SetAttribute("resName", resultName_);
  element.SetAttribute("resModel", resultModel_);
}
