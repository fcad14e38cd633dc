#include "game/world/construct_view.h"

#include <map>
#include <set>
#include <sstream>

#include "engine/math/float_math.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/log.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/rotable_entity.h"
#include "game/world/structure.h"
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

// A saved part: "id,angle,x,y,placed,picture x,picture y" in view coordinates: where it
// answers clicks, and where its picture lies (a frame moves its parts' pictures itself).
struct TSavedPart {
  int32_t angle = 0;
  TPoint at;
  bool placed = false;
  TPoint picture;
  bool hasPicture = false;
};

std::map<std::string, TSavedPart> ReadSavedParts(const std::string& text, const std::string& view) {
  std::map<std::string, TSavedPart> parts;
  std::stringstream records(text);
  std::string record;
  while (std::getline(records, record, ';')) {
    std::stringstream fields(record);
    std::string id, angle, x, y, placed;
    if (!std::getline(fields, id, ',') || !std::getline(fields, angle, ',') || !std::getline(fields, x, ',') ||
        !std::getline(fields, y, ',') || !std::getline(fields, placed, ',') || id.empty()) {
      LogError("Construct view '%s': the saved part '%s' is not understood; it starts afresh", view.c_str(),
               record.c_str());
      continue;
    }
    TSavedPart part{StringToInt(angle), TPoint(StringToInt(x), StringToInt(y)), FlagFromText(placed, false), TPoint(),
                    false};
    std::string pictureX, pictureY;
    if (std::getline(fields, pictureX, ',') && std::getline(fields, pictureY, ',')) {
      part.picture = TPoint(StringToInt(pictureX), StringToInt(pictureY));
      part.hasPicture = true;
    }
    parts[id] = part;
  }
  return parts;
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
  PrepareParts(element.GetAttribute("parts"));
  SortEntities();
  SetRect(TRect(112, 84, 912, 684));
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

void CConstruct::PrepareParts(const std::string& savedText) {
  // A construct saved before keeps its parts where the player left them; only a fresh
  // one turns them at random and lays them on their home marks.
  const std::map<std::string, TSavedPart> saved = ReadSavedParts(savedText, GetName());
  std::vector<std::pair<CEntity*, std::string>> placed;
  const std::vector<CBaseEntity*> listed = entities_;
  for (CBaseEntity* entity : listed) {
    const std::string forId = entity->GetValue("for");
    if (!forId.empty()) glueList_.push_back(forId);
    auto* part = CastByTag<CEntity>(entity);
    if (!part) continue;
    const auto record = part->GetValue("angle").empty() ? saved.end() : saved.find(part->GetId());
    if (!part->GetValue("angle").empty()) {
      partIds_.push_back(part->GetId());
      if (record != saved.end()) {
        SetPartAngle(*part, record->second.angle);
      } else if (FlagFromText(part->GetValue("rotate"), true)) {
        SetPartAngle(*part, 90 * TruncToInt(RandomFloat(0.0f, 3.0f)));
      }
      part->SetScript(kPartPickScript);
    }
    if (record != saved.end()) {
      MovePartTo(*part, record->second.at);
      if (record->second.hasPicture && part->GetModel()) {
        part->GetModel()->x = record->second.picture.x;
        part->GetModel()->y = record->second.picture.y;
      }
      if (record->second.placed) placed.emplace_back(part, part->GetId() + "_dest");
      continue;
    }
    const TBatchImage* model = part->GetModel();
    if (const TBatchImage* home = model ? GetLayer(model->name + "#1") : nullptr)
      part->DragCentreTo(home->x + home->width / 2, home->y + home->height / 2);
  }
  for (const auto& [part, markerId] : placed) PlaceOnMarker(*part, markerId);
}

void CConstruct::MovePartTo(CEntity& part, const TPoint& at) {
  const TBatchImage* model = part.GetModel();
  if (!model) return;
  // Dragged by its centre, which a turning part measures from its own pivot: a second
  // drag makes up what the first missed.
  const TPoint centre(at.x + model->width / 2, at.y + model->height / 2);
  part.DragCentreTo(centre.x, centre.y);
  const TPoint now = part.GetPosition();
  if (now.x != at.x || now.y != at.y) part.DragCentreTo(centre.x + at.x - now.x, centre.y + at.y - now.y);
}

void CConstruct::SetPartAngle(CEntity& part, int32_t angle) {
  if (auto* structure = CastByTag<CStructure>(&part)) {
    structure->SetAngle(angle);
  } else if (auto* rotable = CastByTag<CRotableEntity>(&part)) {
    rotable->SetAngle(angle);
  }
}

void CConstruct::PlaceOnMarker(CEntity& part, const std::string& markerId) {
  // What the marker's Apply does when the player drops the part on it.
  for (CBaseEntity* entity : entities_) {
    auto* structure = CastByTag<CStructure>(entity);
    auto* marker = structure ? CastByTag<CEntity>(structure->FindChild(markerId)) : nullptr;
    if (!marker) continue;
    // Already where it was saved: the frame keeps it at that offset.
    DetachEntity(&part);
    part.SetView(this);
    structure->AddChild(&part);
    part.SetValue("placed", "true");
    return;
  }
  LogError("Construct view '%s': the saved part '%s' has no place; it stays where it lies", GetName().c_str(),
           part.GetId().c_str());
}

std::string CConstruct::DescribeParts() const {
  std::string text;
  for (const std::string& id : partIds_) {
    auto* part = quest_ ? CastByTag<CEntity>(quest_->FindEntity(id)) : nullptr;
    // A part that left the close-up (glued elsewhere, deleted) starts afresh there; one
    // without a picture has no place to keep.
    if (!part || part->GetView() != this || !part->GetModel()) continue;
    const TBatchImage& model = *part->GetModel();
    const TPoint at = part->GetPosition();
    if (!text.empty()) text += ";";
    text += id + "," + std::to_string(StringToInt(part->GetValue("angle"))) + "," + std::to_string(at.x) + "," +
            std::to_string(at.y) + "," + FlagText(FlagFromText(part->GetValue("placed"), false)) + "," +
            std::to_string(model.x) + "," + std::to_string(model.y);
  }
  return text;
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

void CConstruct::SaveView(TXmlNode& element) {
  // The loaded element with the progress in place of its own values: a stored "done"
  // would otherwise mask progress (the first attribute of a name wins) and every save
  // would add another.
  CopyElement(*element_, element, {"done", "name", "type", "resName", "resModel", "parts"});
  element.SetAttribute("done", done_ ? "true" : "false");
  element.SetAttribute("name", GetName());
  element.SetAttribute("type", type_);
  element.SetAttribute("resName", resultName_);
  element.SetAttribute("resModel", resultModel_);
  element.SetAttribute("parts", DescribeParts());
}
